/*
 * Lists the services done on one machine and prints them as a report. The code box drives the
 * window: a code that names a machine fills the line beside it and the owner box, and maquina()
 * turns those boxes back into a key for the search and the report. A changed code clears the grid,
 * so that the rows of one machine do not stay under the code of another. The control pointers are
 * set while the window is built and dropped in formUnload.
 */
#include "FrmConsultaServicoMaquina.h"

#include "FrmConsEquipamentoCliente.h"
#include "FrmOrdem.h"
#include "data/Recordset.h"
#include "forms/Grid.h"
#include "frame/CaixaCodigo.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "report/Formula.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

JanelaPesquisa::Configuracao configuracao()
{
    using Coluna = JanelaPesquisa::Coluna;
    JanelaPesquisa::Configuracao c;
    c.cabecalho = QStringLiteral("Serviços por equipamento");
    // The "codigo" field is the number of the order, not of the service: abreCadastro receives it
    // and opens that order. An order with three services for the machine gives three rows with the
    // same number.
    c.colunas = {
        Coluna{QStringLiteral("Número"), 1100, Qt::AlignCenter, QStringLiteral("codigo")},
        // Wide enough for a whole dd/mm/yyyy in the desktop's type, taken from the service's width.
        Coluna{QStringLiteral("Data"), 1250, Qt::AlignCenter, QStringLiteral("data"),
               formato_data},
        Coluna{QStringLiteral("Serviço"), 6850, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("servico")},
        Coluna{QStringLiteral("Valor"), 1300, Qt::AlignCenter, QStringLiteral("valor"),
               formato_moeda},
    };
    c.linhasMinimas = 17;
    c.nomeProcurar = QStringLiteral("Command5");
    c.textoProcurar = QStringLiteral("&Mostrar");
    c.nomeDetalhes = QStringLiteral("Command3");
    c.textoDetalhes = QStringLiteral("&Ver ordem");
    // Closing the order does not list again, so a change made there shows at the next "&Mostrar".
    c.relistaAposDetalhes = false;
    c.temExcluir = false;
    c.nomeSair = QStringLiteral("Command2");
    c.procuraAoAbrir = false;
    c.focaGrade = true;
    c.bloqueiaApostrofo = false; // the code takes digits only
    return c;
}

// The machine's line and its owner, read for the machine's key.
const char *const Maquina =
    "select coalesce(equipamento.cdescricao, '') || ' - ' || coalesce(equipamento_cliente.cidentificacao, ''), "
    "cliente.ncodigo, cliente.cfantasia from equipamento_cliente "
    "join cliente on cliente.ncodigo = equipamento_cliente.ncliente "
    "join equipamento on equipamento.ncodigo = equipamento_cliente.nequipamento "
    "where equipamento_cliente.ncodigo = ?";

// The machine's services, in the saved orders only (the view leaves out those still being entered).
const char *const Servicos = "select codigo, data, servico, valor from servico_equipamento "
                             "where equipamento_cliente = ? order by codigo, data";

} // namespace

FrmConsultaServicoMaquina::FrmConsultaServicoMaquina()
    : JanelaPesquisa(QStringLiteral("FrmConsultaServicoMaquina"), configuracao())
{
}

void FrmConsultaServicoMaquina::criaFiltros(QWidget *janela, QBoxLayout *linha)
{
    CaixaCodigo::Configuracao c;
    c.nomeCodigo = QStringLiteral("Text3");
    c.nomeNome = QStringLiteral("Text4");
    c.nomeBotao = QStringLiteral("Command1");
    // Column order matters in this query: field 0 is the machine's line, and outrosCampos below
    // reads fields 1 and 2 by position. In SQL a null joined with || makes the whole text null,
    // hence the coalesce: a machine with neither description nor identification still gives " - ",
    // which maquina() accepts as a line.
    c.consultaNome = QString::fromLatin1(Maquina);
    c.outrosCampos = [this](const data::Recordset *registro) {
        // A null registro means that no machine was found, and the box is emptied so that the
        // previous owner does not stay. Otherwise client 12 shows as "12 - " and the trade name.
        Text1->setText(registro ? registro->field(1).toString() + QStringLiteral(" - ") + registro->field(2).toString()
                                : QString());
    };
    c.consulta = [] { forms::instance<FrmConsEquipamentoCliente>().showModal(); };
    c.regra = CaixaCodigo::Regra::EsvaziaNome; // no message: the boxes are emptied
    // Digits only as typed; a pasted text that is no whole number stays, naming no machine.
    c.somenteDigitos = false;
    c.tamanho = 50;
    c.dica = QStringLiteral("Código do equipamento: F12 consulta os equipamentos do cliente");
    caixaEquipamento = new CaixaCodigo(*this, janela, c);
    QLineEdit *codigo = caixaEquipamento->codigo();
    // The lambda captures a copy of the pointer, because the local variable ends with this method.
    // The key goes by reference, so that the filter can change it.
    onKeyPress(codigo, [codigo](int &k) { filtra_tecla(codigo, CampoInteiro, k); });
    // Any change of the code empties the list until "&Mostrar" is used again.
    connect(codigo, &QLineEdit::textChanged, this, [this] {
        configura_grid();
        atualiza_botoes();
    });

    // outrosCampos writes to this box, so no code may be looked up before this point.
    Text1 = new QLineEdit(janela);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEnabled(false);

    auto *coluna = new QVBoxLayout;
    coluna->setSpacing(2);
    auto *rotulo = new QLabel(QStringLiteral("Equipamento"), janela);
    rotulo->setBuddy(codigo);
    coluna->addWidget(rotulo);
    coluna->addLayout(caixaEquipamento->linha());
    coluna->addSpacing(4);
    coluna->addWidget(new QLabel(QStringLiteral("Proprietário"), janela));
    coluna->addWidget(Text1);
    linha->addLayout(coluna, 1);
}

// Both parts are needed: text in the line box shows that the code names a machine on file, and
// chave() reads the key. If 45 is typed and no machine 45 exists, the line is empty, chave() is
// not called and codigo keeps the caller's value.
bool FrmConsultaServicoMaquina::maquina(int &codigo) const
{
    return !caixaEquipamento->nome()->text().isEmpty() && caixaEquipamento->chave(codigo);
}

bool FrmConsultaServicoMaquina::confereFiltros()
{
    int codigo = 0;
    if (maquina(codigo))
        return true;
    avisa(QStringLiteral("Informe o equipamento!"));
    return false;
}

data::SqlStatement FrmConsultaServicoMaquina::consulta()
{
    int codigo = 0;
    // The result is left untested because confereFiltros applies the same test before a search.
    maquina(codigo);
    return data::SqlStatement(Servicos, {codigo});
}

void FrmConsultaServicoMaquina::abreCadastro(int codigo)
{
    FrmOrdem &ordem = forms::instance<FrmOrdem>();
    ordem.binclusao = false;
    ordem.nCodigoordem = codigo;
    ordem.showModal();
}

void FrmConsultaServicoMaquina::criaBotoesLinha(QWidget *janela, QBoxLayout *linha)
{
    // Kept in a member because formLoad places it in the tab order.
    Command4 = botaoLinha(janela, linha, QStringLiteral("Command4"), QStringLiteral("&Imprimir"));
    connect(Command4, &QPushButton::clicked, this, &FrmConsultaServicoMaquina::imprime);
}

void FrmConsultaServicoMaquina::formLoad()
{
    JanelaPesquisa::formLoad();
    Grid1->setFocusPolicy(Qt::ClickFocus); // no tab stop; "&Mostrar" leaves the focus there
    // "&Ver ordem", "&Sair", then "&Imprimir", the last control.
    QWidget::setTabOrder(botaoDetalhes, botaoSair);
    // Follows the call above because tab stops are linked in pairs: "&Ver ordem" to "&Sair", then
    // "&Sair" to this button.
    QWidget::setTabOrder(botaoSair, Command4);
}

void FrmConsultaServicoMaquina::formUnload()
{
    JanelaPesquisa::formUnload();
    // The three pointers are dropped after the base has unloaded; criaFiltros and criaBotoesLinha
    // fill them at the next load.
    caixaEquipamento = nullptr;
    Text1 = nullptr;
    Command4 = nullptr;
}

void FrmConsultaServicoMaquina::imprime()
{
    int codigo = 0;
    // The report prints the texts of both boxes, so both must be filled. The grid is not
    // consulted: printing works before "&Mostrar" has been used.
    if (!maquina(codigo) || Text1->text().isEmpty())
        return;
    report::ReportControl &cr = forms::instance<FrmPrincipal>().cr;
    // The report control belongs to the main window and serves other reports too. It is cleared
    // before it is filled, and setAction comes last because it acts on the settings made until
    // then.
    limpa_relatorio();
    cr.reportFileName = arquivo_relatorio(5);
    cr.formulas[0] = report::formula(QStringLiteral("Equipamento="), caixaEquipamento->nome()->text());
    cr.formulas[1] = report::formula(QStringLiteral("Nome_empresa="), nome_empresa);
    cr.formulas[2] = report::formula(QStringLiteral("Proprietario= "), Text1->text());
    cr.formulas[3] = report::formula(QStringLiteral("Rodape="), rodape);
    // Machine 45 gives "{servico_equipamento.equipamento_cliente}=45", the same condition that the
    // list query puts on this view, so list and report cover the same services.
    cr.selectionFormula = QStringLiteral("{servico_equipamento.equipamento_cliente}=") + QString::number(codigo);
    cr.setAction(1);
}
