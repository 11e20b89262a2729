#include "FrmCadEquipamentoCliente.h"

#include "FrmCadCliente.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "forms/CellEditor.h"
#include "forms/Grid.h"
#include "forms/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace forms;

namespace {

constexpr int LinhasMinimas = 14;  // the heading row and 13 rows of properties
constexpr int ColunaValor = 2;
constexpr int TamanhoValor = 1000; // the width of a stored value

JanelaCadastro::Configuracao configuracao()
{
    using C = JanelaCadastro::Campo;
    JanelaCadastro::Configuracao c;
    c.cabecalho = QStringLiteral("Propriedades do equipamento");
    c.icone = QStringLiteral("computer");
    c.reserva = QStyle::SP_ComputerIcon;
    c.tabela = QStringLiteral("equipamento_cliente");
    // Inserted at "&Gravar", its key coming back from the insert; no key is shown.
    c.novaChave = JanelaCadastro::NovaChave::Previa;
    c.gerador.clear();
    c.campoChave.clear();
    c.teclaF5 = false;
    // The identification is marked as required, yet an empty one is saved as it is.
    c.verificaObrigatorios = false;
    c.proximoAposGravar = false;
    c.campos = {
        C{.nome = QStringLiteral("Combo1"), .rotulo = QStringLiteral("Equipamento"),
          .tipo = JanelaCadastro::Tipo::Lista, .largura = 320},
        C{.nome = QStringLiteral("Text2"), .rotulo = QStringLiteral("Identificação"), .tamanho = 50,
          .obrigatorio = true, .coluna = QStringLiteral("cidentificacao"), .largura = 320},
    };
    return c;
}

} // namespace

FrmCadEquipamentoCliente::FrmCadEquipamentoCliente()
    : JanelaCadastro(QStringLiteral("FrmCadEquipamentoCliente"), configuracao())
{
}

void FrmCadEquipamentoCliente::criaExtras(QWidget *janela, QVBoxLayout *corpo)
{
    Grid1 = new Grid(janela);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setCols(3);
    Grid1->setFixedCols(1);
    Grid1->setMinimumRows(LinhasMinimas);
    configura_grid();
    Grid1->setFixedSize(twips(5500 + 3100) + 2 * Grid1->frameWidth() + Grid1->verticalScrollBar()->sizeHint().width(),
                        Grid1->horizontalHeader()->sizeHint().height()
                            + (LinhasMinimas - 1) * Grid1->verticalHeader()->defaultSectionSize()
                            + 2 * Grid1->frameWidth());
    corpo->addWidget(Grid1);
    // Esc in the cell editor only puts it away; elsewhere it is "&Sair".
    Text1 = new CellEditor(*this, Grid1, QStringLiteral("Text1"));
    Text1->setKeepsEscape(true);
    Text1->edit()->setMaxLength(TamanhoValor);
}

void FrmCadEquipamentoCliente::montado()
{
    connect(lista(QStringLiteral("Combo1")), &QComboBox::currentIndexChanged, this,
            &FrmCadEquipamentoCliente::Combo1_Click);
    connect(Grid1, &Grid::doubleClicked, this, &FrmCadEquipamentoCliente::editaCelula);
}

void FrmCadEquipamentoCliente::formUnload()
{
    JanelaCadastro::formUnload();
    Grid1 = nullptr;
    Text1 = nullptr;
}

void FrmCadEquipamentoCliente::configura_grid()
{
    Grid1->clear();
    Grid1->setTextMatrix(0, 0, QStringLiteral("Codigo da propriedade"));
    Grid1->setTextMatrix(0, 1, QStringLiteral("Propriedade"));
    Grid1->setTextMatrix(0, ColunaValor, QStringLiteral("Descrição/Valor"));
    Grid1->setColWidth(0, 0);
    Grid1->setColWidth(1, 5500);
    Grid1->setColWidth(ColunaValor, 3100);
    Grid1->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    Grid1->setColAlignment(ColunaValor, Qt::AlignLeft | Qt::AlignVCenter);
}

// The types a machine can have, each holding its key. A type that another
// workstation is still creating has no name yet and is not offered.
void FrmCadEquipamentoCliente::carrega_tipos()
{
    QComboBox *Combo1 = lista(QStringLiteral("Combo1"));
    const QSignalBlocker calado(Combo1);
    Combo1->clear();
    if (!abre_registro(rs, data::SqlStatement("select ncodigo, cdescricao from equipamento where cdescricao <> '' "
                                              "order by cdescricao collate unicode, ncodigo")))
        return;
    for (; !rs.eof(); rs.moveNext())
        Combo1->addItem(rs.field(1).toString(), int(rs.field(0).toInt()));
    rs.close();
    Combo1->setCurrentIndex(-1);
}

int FrmCadEquipamentoCliente::tipoEscolhido() const
{
    const QComboBox *Combo1 = lista(QStringLiteral("Combo1"));
    return Combo1->currentIndex() < 0 ? 0 : Combo1->currentData().toInt();
}

void FrmCadEquipamentoCliente::carregado()
{
    carrega_tipos();
    configura_grid();
    QComboBox *Combo1 = lista(QStringLiteral("Combo1"));
    if (novoRegistro()) {
        // The first type, with its properties.
        if (Combo1->count() > 0)
            Combo1->setCurrentIndex(0);
        return;
    }
    if (!abre_registro(rs, data::SqlStatement("select nequipamento from equipamento_cliente where ncodigo = ?",
                                              {nCodigoEquipamentoCliente})))
        return;
    if (rs.eof()) {
        rs.close();
        // The machine is gone (deleted at another workstation): there is nothing to edit.
        registro_nao_localizado(nullptr);
        close();
        return;
    }
    const int tipo = int(rs.field(0).toInt());
    rs.close();
    Combo1->setCurrentIndex(Combo1->findData(tipo));
    Combo1->setEnabled(false);
    carrega_valores();
}

void FrmCadEquipamentoCliente::carrega_propriedades(int tipo)
{
    if (tipo == 0)
        return;
    configura_grid();
    if (!abre_registro(rs2, data::SqlStatement("select ncodigo, cdescricao from propriedade where nequipamento = ? "
                                               "order by ncodigo",
                                               {tipo})))
        return;
    Grid1->beginUpdate();
    Grid1->setRows(rs2.recordCount() + 1);
    for (int linha = 1; !rs2.eof(); ++linha, rs2.moveNext()) {
        Grid1->setTextMatrix(linha, 0, rs2.field(0).toString());
        Grid1->setTextMatrix(linha, 1, rs2.field(1).toString());
    }
    rs2.close();
    Grid1->endUpdate();
}

// Only the properties that have a stored value are listed: one added to the
// type after the machine was last saved is not.
void FrmCadEquipamentoCliente::carrega_valores()
{
    if (!abre_registro(rs, data::SqlStatement("select propriedade.ncodigo, propriedade.cdescricao, "
                                              "propriedade_equipamento_cliente.cvalor "
                                              "from propriedade_equipamento_cliente join propriedade "
                                              "on propriedade_equipamento_cliente.npropriedade = propriedade.ncodigo "
                                              "where propriedade_equipamento_cliente.nequipamento_cliente = ? "
                                              "order by propriedade.ncodigo",
                                              {nCodigoEquipamentoCliente})))
        return;
    Grid1->beginUpdate();
    Grid1->setRows(rs.recordCount() + 1);
    for (int linha = 1; !rs.eof(); ++linha, rs.moveNext())
        for (int c = 0; c < 3; ++c)
            Grid1->setTextMatrix(linha, c, rs.field(c).toString());
    rs.close();
    Grid1->endUpdate();
}

// Choosing another type for a new machine lists that type's properties; what
// was typed for the former type goes.
void FrmCadEquipamentoCliente::Combo1_Click()
{
    if (!novoRegistro() || !Grid1)
        return;
    carrega_propriedades(tipoEscolhido());
}

void FrmCadEquipamentoCliente::editaCelula()
{
    if (Grid1->row() < 1 || Grid1->col() != ColunaValor || Grid1->textMatrix(Grid1->row(), 0).isEmpty())
        return;
    Text1->open();
}

void FrmCadEquipamentoCliente::keyPress(int &keyAscii)
{
    if (keyAscii == key::Return && QApplication::focusWidget() == Grid1) {
        keyAscii = 0;
        editaCelula();
        return;
    }
    JanelaCadastro::keyPress(keyAscii);
}

bool FrmCadEquipamentoCliente::preparaGravacao(bool inclusao, QStringList &colunas, QList<data::Value> &valores)
{
    if (lista(QStringLiteral("Combo1"))->currentText().isEmpty()) {
        msg::box(QStringLiteral("Antes de cadastrar o equipamento para o cliente é necessário que você faça o "
                                "cadastro do equipamento!"),
                 msg::Buttons::Ok, msg::Icon::Information, QString::fromUtf8(TituloAplicacao));
        return false;
    }
    if (inclusao) {
        // A new machine belongs to the client in the client window, and keeps its type.
        colunas << QStringLiteral("ncliente") << QStringLiteral("nequipamento");
        valores << forms::instance<FrmCadCliente>().chaveDoRegistro() << tipoEscolhido();
    }
    return true;
}

// The machine's values are written again as a whole: one row per listed
// property, an empty value as an empty text.
void FrmCadEquipamentoCliente::gravaJunto(int chave)
{
    if (!novoRegistro())
        conexao.execute(data::SqlStatement("delete from propriedade_equipamento_cliente where nequipamento_cliente = ?",
                                           {chave}));
    for (int linha = 1; linha < Grid1->rows() && !Grid1->textMatrix(linha, 1).isEmpty(); ++linha)
        conexao.execute(data::SqlStatement("insert into propriedade_equipamento_cliente "
                                           "(npropriedade, nequipamento_cliente, cvalor) values (?, ?, ?)",
                                           {Grid1->textMatrix(linha, 0).toInt(), chave,
                                            Grid1->textMatrix(linha, ColunaValor)}));
}
