/*
 * Edits a quote with its priced items and, once an approved quote is saved, can turn it into a
 * service order. Saving updates the row that the window already holds, then offers the order, and
 * only then moves on to the next quote or closes. The order is made from the values just saved,
 * and its items are copied inside the database from the stored quote items.
 */
#include "FrmOrcamento.h"

#include "forms/MessageBox.h"
#include "frame/CaixaCodigo.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char *const GravaOrcamento =
    "update orcamento set ncliente = ?, cobs = ?, nvalor = ?, naprovado = ?, ncondicao = ? where ncodigo = ?";

// The order made from a quote: open, not a warranty order, dated the day it is made.
const char *const InsereOrdem =
    "insert into ordem (ncliente, ddata, thora, nvalor, cobs, ncondicao, nconcluida, ntipo) "
    "values (?, ?, ?, ?, ?, ?, 0, 0) returning ncodigo";

// Every item of the quote, in one statement, with the technician chosen.
const char *const CopiaItens =
    "insert into item_ordem (ncodigo, nordem, nequipamento_cliente, cservico, nvalor, ntecnico) "
    "select 0, ?, nequipamento_cliente, cservico, nvalor, ? from item_orcamento where norcamento = ?";

JanelaDocumento::Configuracao configuracao()
{
    using Coluna = JanelaPesquisa::Coluna;
    const auto esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    JanelaDocumento::Configuracao c;
    c.cabecalho = QStringLiteral("Orçamentos");
    c.icone = QStringLiteral("accessories-calculator");
    c.reserva = QStyle::SP_FileDialogDetailedView;
    c.tabela = QStringLiteral("orcamento");
    // The parameters are the date and the time. The total starts at 0, the notes empty and the
    // approval off, and client 1 and condition 1 hold the place until the quote is saved.
    c.insereProvisorio = QStringLiteral(
        "insert into orcamento (ncliente, ddata, thora, nvalor, cobs, naprovado, ncondicao) "
        "values (1, ?, ?, 0, '', 0, 1) returning ncodigo");
    // The total is not listed: it is worked out from the items through colunaTotal, and
    // Command5_Click writes it from Text9.
    c.colunas = {
        {QStringLiteral("Text1"), QStringLiteral("ncodigo")},
        {QStringLiteral("Text3"), QStringLiteral("cobs")},
        {QStringLiteral("Text4"), QStringLiteral("ncliente")},
        {QStringLiteral("Check1"), QStringLiteral("naprovado")},
        {QStringLiteral("Text10"), QStringLiteral("ncondicao")},
    };
    c.tamanhoObs = 1000; // orcamento.cobs

    c.tabelaItens = QStringLiteral("item_orcamento");
    c.colunaDocumento = QStringLiteral("norcamento");
    // The numbers are grid columns, counted from 0: 4 is the hidden machine key, 2 the service and
    // 3 the price. Moving a column in colunasGrade means changing them here too.
    c.campos = {
        JanelaDocumento::campoMaquina(4, QStringLiteral("Text6")),
        // No longer than an order item's service, so that every item can become one.
        JanelaDocumento::campoServico(2),
        JanelaDocumento::campoPreco(3),
    };
    c.confirmaComEnter = QStringLiteral("Text7");
    c.focoItem = QStringLiteral("Command4");
    c.focoEscolha = QStringLiteral("Text6");
    // The machine appears twice: as readable text for column 1 and as its key for column 4.
    c.consultaItens = QStringLiteral(
        "select item_orcamento.ncodigo, "
        "equipamento.cdescricao || '-' || equipamento_cliente.cidentificacao as cequipamento, "
        "item_orcamento.cservico, item_orcamento.nvalor, item_orcamento.nequipamento_cliente "
        "from item_orcamento "
        "join equipamento_cliente on equipamento_cliente.ncodigo = item_orcamento.nequipamento_cliente "
        "join equipamento on equipamento.ncodigo = equipamento_cliente.nequipamento "
        "where item_orcamento.norcamento = ? order by item_orcamento.ncodigo");
    c.colunasGrade = {
        Coluna{QStringLiteral("Código do equipamento cliente"), 0, esquerda, QStringLiteral("ncodigo")},
        Coluna{QStringLiteral("Equipamento"), 4600, esquerda, QStringLiteral("cequipamento")},
        Coluna{QStringLiteral("Serviço"), 4000, esquerda, QStringLiteral("cservico")},
        Coluna{QStringLiteral("Preço"), 1900, Qt::AlignCenter, QStringLiteral("nvalor"), formato_moeda},
        Coluna{QStringLiteral("Codigo do equipamento"), 0, esquerda, QStringLiteral("nequipamento_cliente")},
    };
    c.linhasMinimas = 12;
    c.colunaTotal = QStringLiteral("nvalor");
    c.rotuloMarca = QStringLiteral("Aprovado");
    c.ordemTab = {
        QStringLiteral("Text4"), QStringLiteral("Text10"), QStringLiteral("Text3"), QStringLiteral("Command4"),
        QStringLiteral("Text6"), QStringLiteral("Text7"), QStringLiteral("Command5"), QStringLiteral("Command7"),
        QStringLiteral("Text9"), QStringLiteral("Check1"), QStringLiteral("Toolbar1_Button1"),
        QStringLiteral("Toolbar1_Button2"), QStringLiteral("Toolbar1_Button3"),
    };
    return c;
}

} // namespace

FrmOrcamento::FrmOrcamento() : JanelaDocumento(QStringLiteral("FrmOrcamento"), configuracao()) {}

void FrmOrcamento::formLoad()
{
    connect(Command5, &QPushButton::clicked, this, &FrmOrcamento::Command5_Click);
    JanelaDocumento::formLoad();
}

// A quote prices work: every item costs something.
bool FrmOrcamento::confereItem()
{
    // The general item checks run first, and the price rule is added to them. A price of 0 is
    // refused with a message, while 0.01 passes.
    if (!JanelaDocumento::confereItem())
        return false;
    data::Decimal preco;
    lePreco(preco);
    if (preco <= data::Decimal()) {
        avisaValorDoServico();
        return false;
    }
    return true;
}

void FrmOrcamento::Command5_Click()
{
    if (!confereGravacao())
        return;
    int cliente = 0;
    int condicao = 0;
    // Neither result is tested here; the save relies on confereGravacao having accepted the
    // window. this-> reaches the methods that the local variables hide.
    this->cliente()->chave(cliente);
    this->condicao()->chave(condicao);
    data::Decimal total;
    // The total is read back from the box, so the amount stored is the one the user sees.
    regional::readsAsCurrency(caixa(QStringLiteral("Text9"))->text(), &total);
    const QString obs = observacao();
    const bool aprovado = control<QCheckBox>(QStringLiteral("Check1"))->isChecked();
    try {
        // The values follow the question marks of GravaOrcamento, with the key last. A count of 0
        // means that no row has this key any more.
        const qint64 gravados = conexao.execute(data::SqlStatement(
            GravaOrcamento, {cliente, obs, total, aprovado ? 1 : 0, condicao, chaveDocumento()}));
        if (gravados == 0) {
            // Deleted at another workstation meanwhile: nothing was saved.
            registro_nao_localizado(nullptr);
            return;
        }
    } catch (const data::DbError &e) {
        trata_erro(e);
        return;
    }
    avisa(QStringLiteral("Ok! Orçamento gravado com sucesso!"));
    // Must run before carrega() or close(): gera_ordem copies the items by chaveDocumento(), which
    // has to be this quote still.
    if (aprovado)
        gera_ordem(cliente, condicao, obs, total);
    // The messages and the technician picker let other events run, so the window may have been
    // unloaded meanwhile; then there is nothing left to reload or close.
    if (!isLoaded())
        return;
    if (binclusao) {
        carrega();
    } else {
        close();
    }
}

// Answering no or choosing no technician ends here without an order, and the quote stays saved in
// either case.
void FrmOrcamento::gera_ordem(int cliente, int condicao, const QString &obs, const data::Decimal &total)
{
    if (forms::msg::box(QStringLiteral("Deseja gerar a ordem de serviço?"), forms::msg::Buttons::YesNo,
                        forms::msg::Icon::None, QString::fromUtf8(TituloAplicacao))
        != forms::msg::Answer::Yes)
        return;
    // consultaGenerica returns a function, and the second pair of brackets runs it. The choice
    // comes back in codigo_consulta, which other pickers use as well, so it is copied right away;
    // 0 means nothing was chosen.
    CaixaCodigo::consultaGenerica(QStringLiteral("Tecnicos"))();
    const int tecnico = codigo_consulta;
    if (tecnico == 0)
        return;
    // The clock is read once for both values, so an order made at midnight cannot get the date of
    // one day and the time of another.
    const QDateTime agora = QDateTime::currentDateTime();
    // Rebuilt from hour, minute and second to drop the milliseconds: 14:05:09.730 becomes
    // 14:05:09.
    const QTime hora(agora.time().hour(), agora.time().minute(), agora.time().second());
    // The order and its items stand or fall together: a refused copy leaves no order behind.
    try {
        data::Transaction transacao(conexao);
        // The insert returns the new order's key, which the item copy below needs, so the two
        // statements cannot change places.
        const int ordem = conexao
                              .executeReturning(data::SqlStatement(
                                  InsereOrdem, {cliente, agora.date(), hora, total, obs, condicao}))
                              .toInt();
        // A quote with three items gives three order items, all with the chosen technician. The
        // quote's own items stay as they are.
        conexao.execute(data::SqlStatement(CopiaItens, {ordem, tecnico, chaveDocumento()}));
        transacao.commit();
    } catch (const data::DbError &e) {
        // The quote was saved before this transaction began, so a failure here costs only the
        // order, and Command5_Click carries on as usual.
        trata_erro(e);
    }
}
