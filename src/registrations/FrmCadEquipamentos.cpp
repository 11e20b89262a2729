#include "FrmCadEquipamentos.h"

#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "forms/Grid.h"
#include "forms/MessageBox.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace forms;

namespace {

// The list shows no heading; rows() counts its hidden heading row.
constexpr int LinhasAoAbrir = 5;   // a type just opened, before its properties are read
constexpr int LinhasMinimas = 3;   // after every reading of the properties
constexpr int TamanhoPropriedade = 100;

JanelaCadastro::Configuracao configuracao()
{
    using C = JanelaCadastro::Campo;
    JanelaCadastro::Configuracao c;
    c.cabecalho = QStringLiteral("Cadastro de equipamentos");
    c.icone = QStringLiteral("computer");
    c.reserva = QStyle::SP_ComputerIcon;
    c.tabela = QStringLiteral("equipamento");
    c.novaChave = JanelaCadastro::NovaChave::Provisoria;
    // A type with no name yet; the key comes back from the insert.
    c.insereProvisorio = QStringLiteral("insert into equipamento (cdescricao) values ('') returning ncodigo");
    c.quadro = QStringLiteral("Identificação");
    c.largura = 420;
    c.teclaF5 = false;
    c.campos = {
        C{.nome = QStringLiteral("Text11"), .rotulo = QStringLiteral("Código"), .coluna = QStringLiteral("ncodigo"),
          .largura = 90, .somenteLeitura = true},
        C{.nome = QStringLiteral("Text1"), .rotulo = QStringLiteral("Descrição"), .tamanho = 50, .obrigatorio = true,
          .coluna = QStringLiteral("cdescricao"), .conversao = JanelaCadastro::Conversao::Proper},
    };
    return c;
}

// An input box's answer that names a property: 1 to 100 characters, as the column holds them.
bool respostaAceita(const QString &resposta)
{
    return !resposta.isEmpty() && resposta.toUcs4().size() <= TamanhoPropriedade;
}

} // namespace

FrmCadEquipamentos::FrmCadEquipamentos() : JanelaCadastro(QStringLiteral("FrmCadEquipamentos"), configuracao()) {}

void FrmCadEquipamentos::criaExtras(QWidget *janela, QVBoxLayout *corpo)
{
    auto *quadro = new QGroupBox(QStringLiteral("Propriedades"), janela);
    quadro->setObjectName(QStringLiteral("Frame2"));
    auto *layout = new QVBoxLayout(quadro);

    grid1 = new Grid(quadro);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->horizontalHeader()->hide();
    grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Reached by the mouse; Tab and Enter pass it by.
    grid1->setFocusPolicy(Qt::ClickFocus);
    grid1->setCols(2);
    grid1->setColWidth(0, 0);
    grid1->setColWidth(1, 6000);
    grid1->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    grid1->setMinimumRows(LinhasMinimas + 1);
    grid1->setFixedSize(twips(6000) + 2 * grid1->frameWidth() + grid1->verticalScrollBar()->sizeHint().width(),
                        (LinhasAoAbrir + 2) * grid1->verticalHeader()->defaultSectionSize() + 2 * grid1->frameWidth());
    layout->addWidget(grid1);

    Toolbar1 = new QToolBar(quadro);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *inserir = Toolbar1->addAction(icone_tema(QStringLiteral("list-add"), QStyle::SP_FileDialogNewFolder),
                                           QStringLiteral("Inserir"));
    inserir->setObjectName(QStringLiteral("Toolbar1_Button1"));
    QAction *excluir = Toolbar1->addAction(icone_tema(QStringLiteral("list-remove"), QStyle::SP_TrashIcon),
                                           QStringLiteral("Excluir"));
    excluir->setObjectName(QStringLiteral("Toolbar1_Button2"));
    for (QToolButton *b : Toolbar1->findChildren<QToolButton *>())
        b->setFocusPolicy(Qt::NoFocus);
    connect(inserir, &QAction::triggered, this, &FrmCadEquipamentos::Toolbar1_Inserir);
    connect(excluir, &QAction::triggered, this, &FrmCadEquipamentos::Toolbar1_Excluir);
    layout->addWidget(Toolbar1);
    corpo->addWidget(quadro);
}

void FrmCadEquipamentos::montado()
{
    connect(grid1, &Grid::doubleClicked, this, &FrmCadEquipamentos::grid1_DblClick);
}

void FrmCadEquipamentos::carregado()
{
    grid1->clear();
    grid1->setRows(LinhasAoAbrir + 1);
    if (novoRegistro())
        return;
    if (caixa(QStringLiteral("Text11"))->text().isEmpty()) {
        // The type is gone (deleted at another workstation): there is nothing to edit.
        registro_nao_localizado(nullptr);
        close();
        return;
    }
    carrega_propriedades();
}

void FrmCadEquipamentos::formUnload()
{
    JanelaCadastro::formUnload();
    grid1 = nullptr;
    Toolbar1 = nullptr;
}

void FrmCadEquipamentos::carrega_propriedades()
{
    if (!isLoaded())
        return;
    if (!abre_registro(rs, data::SqlStatement("select ncodigo, cdescricao from propriedade where nequipamento = ? "
                                              "order by ncodigo",
                                              {chaveDoRegistro()})))
        return;
    grid1->beginUpdate();
    grid1->clear();
    grid1->setRows(rs.recordCount() + 1);
    for (int linha = 1; !rs.eof(); ++linha, rs.moveNext()) {
        grid1->setTextMatrix(linha, 0, rs.field(0).toString());
        grid1->setTextMatrix(linha, 1, rs.field(1).toString());
    }
    rs.close();
    grid1->endUpdate();
}

QString FrmCadEquipamentos::propriedadeAtual() const
{
    return grid1->row() > 0 ? grid1->textMatrix(grid1->row(), 0) : QString();
}

// A change to the properties, written at once; refused, the list stays as it was.
void FrmCadEquipamentos::altera(const data::SqlStatement &comando, bool novaPropriedade)
{
    try {
        conexao.execute(comando);
    } catch (const data::DbError &e) {
        // A new property refers to its type, which another workstation may have deleted.
        if (novaPropriedade && e.sqlCode() == -530)
            referenciaAusente();
        else
            trata_erro(e);
        return;
    }
    carrega_propriedades();
}

void FrmCadEquipamentos::Toolbar1_Inserir()
{
    const QString resposta =
        msg::input(QStringLiteral("Digite a propriedade no campo abaixo:"), QStringLiteral("Inclusão de propriedade"));
    if (!respostaAceita(resposta))
        return;
    int ultima = 0; // the last property before the insert
    while (ultima + 1 < grid1->rows() && !grid1->textMatrix(ultima + 1, 0).isEmpty())
        ++ultima;
    altera(data::SqlStatement("insert into propriedade (nequipamento, cdescricao) values (?, ?)",
                              {chaveDoRegistro(), resposta}),
           true);
    // The new property, last in key order, comes into view under the one that was last.
    if (ultima > 0 && ultima < grid1->rows())
        grid1->scrollTo(grid1->model()->index(ultima - 1, 1), QAbstractItemView::PositionAtTop);
}

void FrmCadEquipamentos::grid1_DblClick()
{
    const QString chave = propriedadeAtual();
    if (chave.isEmpty())
        return;
    const QString resposta = msg::input(QStringLiteral("Informe a nova descrição da propriedade:"),
                                        QStringLiteral("Alteração de propriedade"),
                                        grid1->textMatrix(grid1->row(), 1));
    if (!respostaAceita(resposta))
        return;
    altera(data::SqlStatement("update propriedade set cdescricao = ? where ncodigo = ?", {resposta, chave.toInt()}));
}

// Deleted without a question: a property is only a name until machines hold values for it.
void FrmCadEquipamentos::Toolbar1_Excluir()
{
    const QString chave = propriedadeAtual();
    if (chave.isEmpty())
        return;
    altera(data::SqlStatement("delete from propriedade where ncodigo = ?", {chave.toInt()}));
}
