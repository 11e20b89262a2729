/*
 * Sets up the list of open instalments on top of JanelaContas and adds the actions for its current
 * row. configuracao() describes the view, the columns and the client search, and the constructor
 * hands the result to the base class. Settling and viewing settlements are passed on to modal
 * windows, which are given what they need before they are shown. Moving the due date is done here,
 * with a direct update followed by a reload of the list.
 */
#include "FrmContasReceber.h"

#include "FrmBaixaContasReceber.h"
#include "FrmMostraBaixaContaPaga.h"
#include "Recebimentos.h"
#include "data/Recordset.h"
#include "forms/MessageBox.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "registrations/FrmConsultaClientes.h"

#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace {

JanelaContas::Configuracao configuracao()
{
    using C = JanelaContas::Coluna;
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    JanelaContas::Configuracao c;
    c.cabecalho = QStringLiteral("Contas a receber");
    c.visao = QStringLiteral("view_contas_a_receber");
    // What is still open of the instalment.
    c.campos = QStringLiteral("v.*, v.valor_parcela - v.valor_pago as aberto");
    c.colunaPeriodo = QStringLiteral("vencimento");
    // The position of a column is its number for linhaAtual(), counted from 0. The handlers below
    // use 0 (key), 2 (due date) and 7 (open amount), and FrmBaixaContasReceber reads 0 and 7, so
    // inserting or moving a column means changing those numbers and colunaTotal as well.
    c.colunas = {
        C{QStringLiteral("Codigo da conta"), 0, esquerda, QStringLiteral("codigo_conta")},
        C{QStringLiteral("Cliente"), 2800, esquerda, QStringLiteral("nome_cliente")},
        C{QStringLiteral("Vencimento"), 1200, Qt::AlignCenter, QStringLiteral("vencimento"), formato_data},
        C{QStringLiteral("Valor original"), 1500, Qt::AlignCenter, QStringLiteral("valor_parcela"), formato_moeda},
        // The instalment's key is its document number.
        C{QStringLiteral("Numero docto"), 1300, Qt::AlignCenter, QStringLiteral("codigo_conta")},
        C{QStringLiteral("Parcela"), 850, Qt::AlignCenter, QStringLiteral("parcela")},
        C{QStringLiteral("Valor pago"), 1500, Qt::AlignCenter, QStringLiteral("valor_pago"), formato_moeda},
        C{QStringLiteral("Total"), 1500, Qt::AlignCenter, QStringLiteral("aberto"), formato_moeda},
    };
    // This is the "aberto" column, not the original value in column 3: an instalment of 100,00
    // with 30,00 paid stands here with 70,00.
    c.colunaTotal = 7;
    c.linhasMinimas = 15;
    c.consultaCliente = [] {
        FrmConsultaClientes &consulta = instance<FrmConsultaClientes>();
        // Set before every showing, because the search window is a shared instance and may still
        // hold the value another caller gave it.
        consulta.bChamadaDoCadastro = false;
        consulta.showModal();
    };
    c.focaListaAoMostrar = true;
    return c;
}

} // namespace

FrmContasReceber::FrmContasReceber() : JanelaContas(QStringLiteral("FrmContasReceber"), configuracao()) {}

void FrmContasReceber::criaBotoesLinha(QWidget *janela)
{
    connect(botaoLinha(janela, QStringLiteral("Command2"), QStringLiteral("Realizar Baixa")), &QPushButton::clicked,
            this, &FrmContasReceber::Command2_Click);
    connect(botaoLinha(janela, QStringLiteral("Command3"), QStringLiteral("Mostrar Baixas")), &QPushButton::clicked,
            this, &FrmContasReceber::Command3_Click);
    connect(botaoLinha(janela, QStringLiteral("Command6"), QStringLiteral("Alterar venc."), true),
            &QPushButton::clicked, this, &FrmContasReceber::Command6_Click);
}

void FrmContasReceber::Command2_Click()
{
    if (!linhaPreenchida())
        return;
    FrmBaixaContasReceber &baixa = instance<FrmBaixaContasReceber>();
    // The text must be in place before showModal(). It is the currency text of the list, which the
    // settlement window reads back with readsAsCurrency, and the name has to match the one given
    // to the box in its build().
    baixa.control<QLineEdit>(QStringLiteral("Text1"))->setText(linhaAtual(7));
    baixa.showModal();
}

void FrmContasReceber::Command3_Click()
{
    if (!linhaPreenchida())
        return;
    FrmMostraBaixaContaPaga &baixas = instance<FrmMostraBaixaContaPaga>();
    // The settlements window also serves the list of received accounts, which sets "pagas" here,
    // so each caller states its kind before showing it.
    baixas.ctipo_conta = QStringLiteral("A receber");
    baixas.showModal();
}

void FrmContasReceber::Command6_Click()
{
    if (!linhaPreenchida())
        return;
    const int conta = linhaAtual(0).toInt();
    // The present due date is offered as the answer, so confirming it unchanged writes the same
    // date again.
    const QString resposta = msg::input(QStringLiteral("Informe a nova data de vencimento dessa parcela:"),
                                        QStringLiteral("Alteração do vencimento"), linhaAtual(2));
    QDate vencimento;
    // Cancel, an empty answer or a text that is no date changes nothing.
    if (!regional::readsAsDate(resposta, &vencimento))
        return;
    try {
        // The number of rows changed tells whether the instalment still exists. A single statement
        // needs no explicit transaction.
        if (conexao.execute(data::SqlStatement(QStringLiteral("update conta_receber set dvencimento = ? where ncodigo = ?"),
                                               {vencimento, conta}))
            == 0)
            // Deleted at another workstation meanwhile: the refreshed list no longer shows it.
            registro_nao_localizado(nullptr);
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    // Reached after a change and also when the row was gone; a database error returns earlier and
    // leaves the list as it was.
    mostra_dados();
}
