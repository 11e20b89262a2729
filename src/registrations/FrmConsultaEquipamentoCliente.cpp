/*
 * Lists the machines of the client held in ncodigoCliente and opens the machine window to edit or
 * add one. That key must be set before the list is read, since consulta binds its current value
 * into the query. An existing machine is opened through abreCadastro, a new one through the extra
 * button Command1.
 */
#include "FrmConsultaEquipamentoCliente.h"

#include "FrmCadEquipamentoCliente.h"
#include "forms/Grid.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

JanelaPesquisa::Configuracao configuracao()
{
    JanelaPesquisa::Configuracao c;
    c.cabecalho = QStringLiteral("Equipamentos do cliente");
    c.colunas = {
        {QStringLiteral("Código"), 1500, Qt::AlignCenter, QStringLiteral("ncodigo")},
        {QStringLiteral("Descrição"), 3600, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cdescricao")},
        {QStringLiteral("Identificação"), 2000, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("cidentificacao")},
    };
    c.linhasMinimas = 12;
    c.tabela = QStringLiteral("equipamento_cliente");
    c.listaFixa = true;
    c.perguntaExclusao = QStringLiteral("Deseja excluir esse equipamento?");
    return c;
}

} // namespace

FrmConsultaEquipamentoCliente::FrmConsultaEquipamentoCliente()
    : JanelaPesquisa(QStringLiteral("FrmConsultaEquipamentoCliente"), configuracao())
{
}

data::SqlStatement FrmConsultaEquipamentoCliente::consulta()
{
    // The inner join supplies the type's description, so a machine whose nequipamento matches no
    // type is left out.
    return data::SqlStatement("select equipamento_cliente.ncodigo, equipamento.cdescricao, "
                              "equipamento_cliente.cidentificacao from equipamento_cliente "
                              "join equipamento on equipamento_cliente.nequipamento = equipamento.ncodigo "
                              "where equipamento_cliente.ncliente = ? order by equipamento_cliente.ncodigo",
                              {ncodigoCliente});
}

void FrmConsultaEquipamentoCliente::abreCadastro(int codigo)
{
    FrmCadEquipamentoCliente &maquina = forms::instance<FrmCadEquipamentoCliente>();
    maquina.binclusao = false;
    maquina.nCodigoEquipamentoCliente = codigo;
    maquina.showModal();
}

void FrmConsultaEquipamentoCliente::criaBotoesLinha(QWidget *janela, QBoxLayout *linha)
{
    // The button must exist before formLoad runs, which places it in the tab order.
    Command1 = botaoLinha(janela, linha, QStringLiteral("Command1"), QStringLiteral("&Inclur"));
    connect(Command1, &QPushButton::clicked, this, &FrmConsultaEquipamentoCliente::Command1_Click);
}

void FrmConsultaEquipamentoCliente::formLoad()
{
    JanelaPesquisa::formLoad();
    // "&Excluir" first (it has the focus when the window opens on a machine), "&Inclur" last.
    QWidget::setTabOrder(botaoExcluir, botaoDetalhes);
    // Each pair starts with the widget that ended the previous one, giving delete, details, exit,
    // grid, add.
    QWidget::setTabOrder(botaoDetalhes, botaoSair);
    QWidget::setTabOrder(botaoSair, Grid1);
    QWidget::setTabOrder(Grid1, Command1);
}

void FrmConsultaEquipamentoCliente::Command1_Click()
{
    FrmCadEquipamentoCliente &maquina = forms::instance<FrmCadEquipamentoCliente>();
    maquina.binclusao = true;
    maquina.showModal();
    // This window may have been closed while the modal one was open, so the list is read again
    // only if it is still loaded, whether or not a machine was saved.
    if (isLoaded())
        procura();
}
