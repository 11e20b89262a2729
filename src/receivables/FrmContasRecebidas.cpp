/*
 * Sets up the list of settled instalments on top of JanelaContas and adds two actions for its
 * current row. One shows the settlements with deletion switched off; the other makes the
 * instalment pending again. Reopening touches two tables, removing the full settlement and
 * clearing the paid flag, and is committed only if the instalment was found. The outcome is
 * reported once the transaction is over, and the list is then reloaded.
 */
#include "FrmContasRecebidas.h"

#include "FrmMostraBaixaContaPaga.h"
#include "Recebimentos.h"
#include "data/Recordset.h"
#include "forms/MessageBox.h"
#include "frame/CaixaCodigo.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"

#include <QPushButton>

using namespace forms;

namespace {

JanelaContas::Configuracao configuracao()
{
    using C = JanelaContas::Coluna;
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    JanelaContas::Configuracao c;
    c.cabecalho = QStringLiteral("Contas recebidas");
    c.visao = QStringLiteral("view_contas_recebidas");
    // The period runs over the settlement date here, whereas the list of open instalments uses the
    // due date.
    c.colunaPeriodo = QStringLiteral("data_baixa");
    // Column 0 has no width and exists so that Command2_Click can read the key from it; the same
    // field appears again as the visible document number. It must stay first, and colunaTotal must
    // follow if columns move.
    c.colunas = {
        C{QStringLiteral("Codigo da conta"), 0, esquerda, QStringLiteral("codigo_conta")},
        C{QStringLiteral("Codigo do cliente"), 0, esquerda, QStringLiteral("codigo_cliente")},
        C{QStringLiteral("Cliente"), 3200, esquerda, QStringLiteral("nome_cliente")},
        // Wide enough for a whole date in the program's font, as in the open list.
        C{QStringLiteral("Vencimento"), 1200, Qt::AlignCenter, QStringLiteral("vencimento"), formato_data},
        C{QStringLiteral("Valor original"), 1230, Qt::AlignCenter, QStringLiteral("valor_parcela"), formato_moeda},
        C{QStringLiteral("Numero docto"), 1330, Qt::AlignCenter, QStringLiteral("codigo_conta")},
        C{QStringLiteral("Parcela"), 800, Qt::AlignCenter, QStringLiteral("parcela")},
        C{QStringLiteral("Valor pago"), 1500, Qt::AlignCenter, QStringLiteral("total"), formato_moeda},
        C{QStringLiteral("Liquidação"), 1500, Qt::AlignCenter, QStringLiteral("data_baixa"),
          formato_data},
        C{QStringLiteral("Codigo da compra ou da entrada"), 0, esquerda, QStringLiteral("codigo_entrada")},
    };
    // Column 7 shows the view's "total" field under the heading "Valor pago".
    c.colunaTotal = 7;
    c.linhasMinimas = 18;
    c.consultaCliente = CaixaCodigo::consultaGenerica(QStringLiteral("Clientes"));
    c.focaListaAoMostrar = false;
    return c;
}

} // namespace

FrmContasRecebidas::FrmContasRecebidas() : JanelaContas(QStringLiteral("FrmContasRecebidas"), configuracao()) {}

void FrmContasRecebidas::criaBotoesLinha(QWidget *janela)
{
    connect(botaoLinha(janela, QStringLiteral("Command2"), QStringLiteral("&Abrir conta")), &QPushButton::clicked,
            this, &FrmContasRecebidas::Command2_Click);
    connect(botaoLinha(janela, QStringLiteral("Command3"), QStringLiteral("&Mostrar Baixas")), &QPushButton::clicked,
            this, &FrmContasRecebidas::Command3_Click);
}

void FrmContasRecebidas::Command3_Click()
{
    if (!linhaPreenchida())
        return;
    FrmMostraBaixaContaPaga &baixas = instance<FrmMostraBaixaContaPaga>();
    baixas.ctipo_conta = QStringLiteral("pagas");
    // Has to come before showModal(), so that the button is already disabled when the window
    // appears.
    baixas.control<QPushButton>(QStringLiteral("CmdExcluir"))->setEnabled(false);
    baixas.showModal();
}

void FrmContasRecebidas::Command2_Click()
{
    if (!linhaPreenchida())
        return;
    // Any answer other than Yes leaves before the database is touched.
    if (msg::box(QStringLiteral("Deseja tornar essa parcela pendente novamente?"), msg::Buttons::YesNo,
                 msg::Icon::None, QString::fromUtf8(TituloAplicacao))
        != msg::Answer::Yes)
        return;
    const int conta = linhaAtual(0).toInt();
    // Declared outside the try block because the message and the reload come after the transaction
    // object has gone out of scope.
    bool aberta = false;
    try {
        // Its full settlements go and the instalment is pending again, both or neither;
        // its partial settlements stay.
        data::Transaction transacao(conexao);
        // The type condition spares the partial settlements: with 30,00 received in part and 70,00
        // in full, only the 70,00 row is deleted and the 30,00 still counts as paid. How many rows
        // go is not checked; the update below decides the outcome.
        conexao.execute(data::SqlStatement(
            QStringLiteral("delete from baixa_conta_receber where nconta_receber = ? and ctipo_baixa = ?"),
            {conta, QString(BaixaIntegral)}));
        aberta = conexao.execute(data::SqlStatement(
                     QStringLiteral("update conta_receber set npago = 0 where ncodigo = ?"), {conta}))
                 > 0;
        // If no instalment matched, the commit is skipped, so the delete above is not kept either.
        if (aberta)
            transacao.commit();
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    if (aberta)
        avisa(QStringLiteral("O processo de abertura foi concluído com sucesso!"));
    else
        // Deleted at another workstation meanwhile: nothing was opened, and the list no longer shows it.
        registro_nao_localizado(nullptr);
    // Runs for both outcomes, since in either case the row on screen is out of date; after a
    // database error the list is left alone.
    mostra_dados();
}
