/*
 * Records one equipment intake, a header and its items, on top of JanelaDocumento. The header row
 * already exists while the window is open, so saving is an update, after which the window either
 * takes up the next new intake or closes. The requester and date boxes are added in
 * completaCabecalho, and the date is filled by mostra_data, apart from the columns the base
 * handles. The receipt is a free function so that the intake list can print it without this
 * window.
 */
#include "FrmEntradaEquipamento.h"

#include "forms/MessageBox.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "report/Formula.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Titulo = QString::fromUtf8(TituloAplicacao);

// The columns of the intake's free texts hold 1000 characters each.
constexpr int TamanhoTexto = 1000;

// ddata and thora are left out on purpose: the intake keeps the moment at which its row was
// inserted.
const char *const GravaEntrada =
    "update entrada_equipamento set ncliente = ?, csolicitante = ?, cobs = ? where ncodigo = ?";
const char *const DataDaEntrada = "select ddata, thora from entrada_equipamento where ncodigo = ?";

JanelaDocumento::Configuracao configuracao()
{
    using C = JanelaDocumento::CampoItem;
    using Coluna = JanelaPesquisa::Coluna;
    const auto esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    JanelaDocumento::Configuracao c;
    c.cabecalho = QStringLiteral("Entrada de equipamentos para orçamento");
    c.icone = QStringLiteral("document-open");
    c.reserva = QStyle::SP_DialogOpenButton;
    c.tabela = QStringLiteral("entrada_equipamento");
    // The two parameters are the date and the time. The key that comes back is needed at once,
    // since items are stored against it before the header is saved.
    c.insereProvisorio = QStringLiteral(
        "insert into entrada_equipamento (ncliente, ddata, thora) values (1, ?, ?) returning ncodigo");
    // Ties each box to its column. Text3 is absent because its text is made of two columns, which
    // mostra_data joins.
    c.colunas = {
        {QStringLiteral("Text1"), QStringLiteral("ncodigo")},
        {QStringLiteral("Text4"), QStringLiteral("ncliente")},
        {QStringLiteral("Text2"), QStringLiteral("csolicitante")},
        {QStringLiteral("Text7"), QStringLiteral("cobs")},
    };
    c.temCondicao = false;
    c.nomeObs = QStringLiteral("Text7");
    c.tamanhoObs = TamanhoTexto;

    c.tabelaItens = QStringLiteral("item_da_entrada");
    c.colunaDocumento = QStringLiteral("nentrada_equipamento");
    // Both texts are checked by the window's own item rule, not by the required fields of the save.
    c.campos = {
        C{.nome = QStringLiteral("Text5"), .rotulo = QStringLiteral("Equipamento"),
          .coluna = QStringLiteral("cequipamento"), .colunaGrade = 1, .tamanho = TamanhoTexto,
          .obrigatorio = false},
        C{.nome = QStringLiteral("Text6"), .rotulo = QStringLiteral("Problema relatado"),
          .coluna = QStringLiteral("cproblema"), .colunaGrade = 2, .tamanho = TamanhoTexto,
          .obrigatorio = false},
    };
    c.confirmaComEnter = QStringLiteral("Text6");
    c.focoItem = QStringLiteral("Text5");
    c.focoEscolha = QStringLiteral("Text5");
    c.consultaItens = QStringLiteral(
        "select ncodigo, cequipamento, cproblema from item_da_entrada where nentrada_equipamento = ?");
    // Width 0 hides the first column, which carries the item's key along with the row. It still
    // counts as column 0, so colunaGrade 1 and 2 above point to the equipment and the problem.
    c.colunasGrade = {
        Coluna{QStringLiteral("Código"), 0, esquerda, QStringLiteral("ncodigo")},
        Coluna{QStringLiteral("Equipamento"), 5500, esquerda, QStringLiteral("cequipamento")},
        Coluna{QStringLiteral("Problema Relatado"), 5100, esquerda, QStringLiteral("cproblema")},
    };
    c.linhasMinimas = 10;
    c.rolaAteOUltimo = true;
    c.nomeCancelar = QStringLiteral("Command4");
    // Text3 has no place here, in keeping with its click-only focus.
    c.ordemTab = {
        QStringLiteral("Text4"), QStringLiteral("Text7"), QStringLiteral("Text2"), QStringLiteral("Text5"),
        QStringLiteral("Text6"), QStringLiteral("Command5"), QStringLiteral("Command4"),
        QStringLiteral("Toolbar1_Button1"), QStringLiteral("Toolbar1_Button2"), QStringLiteral("Toolbar1_Button3"),
    };
    return c;
}

} // namespace

FrmEntradaEquipamento::FrmEntradaEquipamento()
    : JanelaDocumento(QStringLiteral("FrmEntradaEquipamento"), configuracao())
{
}

void FrmEntradaEquipamento::completaCabecalho(QWidget *pai, QGridLayout *grade, int linha)
{
    Text2 = new QLineEdit(pai);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(TamanhoTexto);
    auto *solicitante = new QLabel(QStringLiteral("Solicitante"), pai);
    solicitante->setBuddy(Text2);
    grade->addWidget(solicitante, linha, 0);
    // The increment takes effect after the row is used: if linha arrives as 3, the requester goes
    // to row 3 and the date to row 4.
    grade->addWidget(Text2, linha++, 1);

    Text3 = new QLineEdit(pai);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    Text3->setFocusPolicy(Qt::ClickFocus);
    Text3->setFixedWidth(170);
    define_tag(Text3, QStringLiteral("*"));
    auto *data = new QLabel(QStringLiteral("Data"), pai);
    data->setBuddy(Text3);
    grade->addWidget(data, linha, 0);
    grade->addWidget(Text3, linha, 1, Qt::AlignLeft);
}

void FrmEntradaEquipamento::formLoad()
{
    connect(Command5, &QPushButton::clicked, this, &FrmEntradaEquipamento::Command5_Click);
    JanelaDocumento::formLoad();
    // Comes after the base load because a saved intake is looked up by chaveDocumento().
    mostra_data();
}

void FrmEntradaEquipamento::formUnload()
{
    JanelaDocumento::formUnload();
    Text2 = nullptr;
    Text3 = nullptr;
}

void FrmEntradaEquipamento::mostra_data()
{
    if (binclusao) {
        // The placeholder was stamped with this moment.
        const QDateTime agora = QDateTime::currentDateTime();
        // Command5_Click cuts this text at its first space to get the receipt's date, so the date
        // must come first and hold no space.
        Text3->setText(regional::shortDate(agora.date()) + u' ' + regional::longTime(agora.time()));
        return;
    }
    // Key 0 means there is no document to look up, and it is tested first so that no query runs.
    // If the query cannot be opened, the box keeps its text.
    if (chaveDocumento() == 0 || !abre_registro(rs, data::SqlStatement(DataDaEntrada, {chaveDocumento()})))
        return;
    if (!rs.eof())
        Text3->setText(regional::shortDate(rs.field(0).toDate()) + u' '
                       + rs.field(1).toTime().toString(QStringLiteral("HH:mm")));
    // Reached with or without a row, so rs does not stay open.
    rs.close();
}

// An item is its equipment and the problem reported, both typed.
bool FrmEntradaEquipamento::confereItem()
{
    // Stands in for the base rule instead of adding to it; both fields are declared with
    // obrigatorio false, so this is where they are required.
    if (!caixa(QStringLiteral("Text5"))->text().isEmpty() && !caixa(QStringLiteral("Text6"))->text().isEmpty())
        return true;
    forms::msg::box(QStringLiteral("Informe o equipamento e o problema relatado pelo cliente!"),
                    forms::msg::Buttons::Ok, forms::msg::Icon::Information, Titulo);
    // The focus goes to the equipment box whichever of the two texts is missing.
    caixa(QStringLiteral("Text5"))->setFocus(Qt::OtherFocusReason);
    return false;
}

// The question and the checks come before the update, so a "no" or a missing client leaves the
// stored row and the window as they were. The receipt is offered only once the row has been
// written.
void FrmEntradaEquipamento::Command5_Click()
{
    if (forms::msg::box(QStringLiteral("Deseja gravar essa entrada?"), forms::msg::Buttons::YesNo,
                        forms::msg::Icon::None, Titulo)
        != forms::msg::Answer::Yes)
        return;
    if (!verifica_obrigatorios(window()))
        return;
    int cliente = 0;
    // The local variable hides the method of the same name, hence this->.
    if (!this->cliente()->chave(cliente))
        return;
    // Number and date are copied now because the receipt comes last: by then carrega() may have
    // put another intake in the window, or close() may have unloaded it and cleared Text3.
    const int numero = chaveDocumento();
    // The date part of "Data", for the receipt.
    const QString data = Text3->text().section(u' ', 0, 0);
    try {
        // The count returned tells a saved row (1) from a key that no longer exists (0), which the
        // database does not report as an error.
        const qint64 gravados = conexao.execute(
            data::SqlStatement(GravaEntrada, {cliente, Text2->text(), observacao(), numero}));
        if (gravados == 0) {
            // Deleted at another workstation meanwhile: nothing was saved.
            registro_nao_localizado(nullptr);
            return;
        }
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    if (binclusao) {
        carrega();
        // The date box is not among the configured columns, so it has to be refreshed separately
        // after carrega().
        mostra_data();
    } else {
        close();
    }
    imprime_comprovante_entrada(QString::number(numero), data);
}

// numero goes into the selection formula without quotes and must therefore be a plain number: "45"
// selects "{entrada_equipamento.ncodigo}=45" and prints as the date followed by " - N.º 45".
// Answering no leaves the report control untouched.
void imprime_comprovante_entrada(const QString &numero, const QString &data)
{
    if (forms::msg::box(QStringLiteral("Deseja emitir o comprovante de entrada de equipamentos?"),
                        forms::msg::Buttons::YesNo, forms::msg::Icon::None, Titulo)
        != forms::msg::Answer::Yes)
        return;
    report::ReportControl &cr = forms::instance<FrmPrincipal>().cr;
    // Clears the main window's shared report control before this receipt's settings go in;
    // formulas set for an earlier report would otherwise mix with these two.
    limpa_relatorio();
    cr.reportFileName = arquivo_relatorio(1);
    cr.selectionFormula = QStringLiteral("{entrada_equipamento.ncodigo}=") + numero;
    cr.formulas[0] = report::formula(QStringLiteral("Numero="), data + QStringLiteral(" - N.º ") + numero);
    cr.formulas[1] = report::formula(QStringLiteral("Rodape="), rodape);
    cr.setAction(1);
}
