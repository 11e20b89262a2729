/*
 * Lists the machines of one client so that one of them can be picked. The client filter built in
 * criaFiltros is read twice: confereFiltros refuses a search without a client, and consulta reads
 * the same filter again to bind the client's key into the query. The grid takes its columns by
 * field name, so the names in configuracao() must stay in step with those the query selects.
 */
#include "FrmConsEquipamentoCliente.h"

#include "FiltroCliente.h"
#include "forms/Grid.h"
#include "frame/Rotinas.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

JanelaPesquisa::Configuracao configuracao()
{
    JanelaPesquisa::Configuracao c;
    c.cabecalho = QStringLiteral("Consulta equipamentos do cliente");
    c.colunas = {
        {QStringLiteral("Código"), 1500, Qt::AlignCenter, QStringLiteral("ncodigo")},
        {QStringLiteral("Descrição"), 3600, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cdescricao")},
        {QStringLiteral("Identificação"), 2300, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cidentificacao")},
    };
    c.linhasMinimas = 12;
    c.nomeProcurar = QStringLiteral("Command1");
    c.textoProcurar = QStringLiteral("Mostrar");
    c.nomeAceitar = QStringLiteral("Command4");
    c.nomeSair = QStringLiteral("Command2");
    // Without a client confereFiltros turns the search down, so listing waits for the button.
    c.procuraAoAbrir = false;
    c.focaGrade = true;
    c.bloqueiaApostrofo = false; // the client code takes digits only
    c.devolveCodigo = true;
    c.temDetalhes = false;
    c.temExcluir = false;
    return c;
}

const char *const MaquinasDoCliente =
    "select equipamento.cdescricao, equipamento_cliente.ncodigo, equipamento_cliente.cidentificacao "
    "from equipamento_cliente join equipamento on equipamento_cliente.nequipamento = equipamento.ncodigo "
    "where equipamento_cliente.ncliente = ? order by equipamento.cdescricao";

} // namespace

FrmConsEquipamentoCliente::FrmConsEquipamentoCliente()
    : JanelaPesquisa(QStringLiteral("FrmConsEquipamentoCliente"), configuracao())
{
}

void FrmConsEquipamentoCliente::criaFiltros(QWidget *janela, QBoxLayout *linha)
{
    // Any change of the client empties the list until "Mostrar" is used again.
    const auto esvaziaLista = [this] {
        configura_grid();
        atualiza_botoes();
    };
    filtroCliente = new FiltroCliente(*this, janela, {.aoMudar = esvaziaLista, .cadastro = true});
    linha->addLayout(filtroCliente->coluna(), 1);
}

bool FrmConsEquipamentoCliente::confereFiltros()
{
    int cliente = 0;
    if (filtroCliente->cliente(cliente))
        return true;
    avisa(QStringLiteral("Informe o cliente!"));
    return false;
}

data::SqlStatement FrmConsEquipamentoCliente::consulta()
{
    int cliente = 0;
    // The result is not tested here: confereFiltros makes the same read and refuses when it fails.
    filtroCliente->cliente(cliente);
    return data::SqlStatement(MaquinasDoCliente, {cliente});
}

void FrmConsEquipamentoCliente::formLoad()
{
    JanelaPesquisa::formLoad();
    // "&Sair" before "&Aceitar", the last control.
    QWidget::setTabOrder(Grid1, botaoSair);
    // Qt links tab stops in pairs, so this call must follow the one above to give grid, "&Sair",
    // "&Aceitar".
    QWidget::setTabOrder(botaoSair, botaoAceitar);
}

void FrmConsEquipamentoCliente::formUnload()
{
    JanelaPesquisa::formUnload();
    // Forgotten once the base has unloaded, so that no pointer to the closed window's filter
    // remains; criaFiltros sets it again.
    filtroCliente = nullptr;
}
