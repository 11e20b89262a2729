// Concluding a service order: the instalment plan of a payment condition,
// "&Gravar" of the order window with its question, the closing on credit (the
// plan in the grid, cells edited, "&Gravar" and "&Sair") and in cash (its two
// rows, no way out but "&Gravar"), the print question with the order's due
// dates, and the failures: a statement refused in each save leaves the order
// as it was, and an instalment already paid is never deleted.

#include "Parcelas.h"
#include "RoteiroJanelas.h"
#include "TestSupport.h"
#include "data/Decimal.h"
#include "forms/CellEditor.h"
#include "forms/Grid.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "report/Formula.h"
#include "receivables/FrmFechamentoVendaPrazo.h"
#include "receivables/FrmPagamentoDaVenda.h"
#include "receivables/Parcelamento.h"
#include "workflow/FrmOrdem.h"
#include "workflow/ImprimeOrdem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using forms::msg::Answer;
using namespace testing;

namespace {

// Texts queued with BoxScript::expect as the boxes a test awaits. The three questions are queued
// with an answer, Yes or No; the other three only have to appear.
const QString Concluir = QStringLiteral("Deseja realmente concluir esta ordem de serviço?");
const QString Confirma = QStringLiteral("Confirma o fechamento desta ordem?");
const QString Emitir = QStringLiteral("Deseja emitir a ordem de serviço?");
const QString Guarda = QStringLiteral("Verique se os campos foram preenchidos corretamente!");
const QString Incorretos = QStringLiteral("Os dados informados para o parcelamento estão incorretos!");
const QString EmUso =
    QStringLiteral("Este registro já está sendo usado por outros registros e portanto não pode ser excluído!");

// Each call gives the program's own instance of the window, so tests and program act on the same
// object; cleanup() unloads all three before the next test.
FrmOrdem &ordem() { return forms::instance<FrmOrdem>(); }
FrmFechamentoVendaPrazo &prazo() { return forms::instance<FrmFechamentoVendaPrazo>(); }
FrmPagamentoDaVenda &vista() { return forms::instance<FrmPagamentoDaVenda>(); }
// The main window's report control. The print tests read its formulas and selection after the
// program has filled them, so no printed page has to be examined.
report::ReportControl &cr() { return forms::instance<FrmPrincipal>().cr; }

// Dates written the way the grid shows them. Terms such as "Entrada" fall on the current day, so
// their expected dates are worked out at run time: hoje(30) is thirty days from now.
QString hoje(int dias = 0) { return regional::shortDate(QDate::currentDate().addDays(dias)); }

// The rows of an instalment grid from row 1 down, each "label | due date | value",
// up to the last row that holds anything.
QStringList linhas(const forms::Grid *g)
{
    QStringList r;
    // Row 0 is left out as the header.
    for (int linha = 1; linha < g->rows(); ++linha)
        r << QStringLiteral("%1 | %2 | %3").arg(g->textMatrix(linha, 0), g->textMatrix(linha, 1), g->textMatrix(linha, 2));
    // Only trailing empty rows go; an empty row between two filled ones stays in the list and
    // makes a comparison fail. In a grid of 8 rows with three instalments, rows 4 to 7 are dropped
    // and three strings remain.
    while (!r.isEmpty() && r.last() == QLatin1String(" |  | "))
        r.removeLast();
    return r;
}

// The instalments of an order as stored, in the order they were written.
QStringList parcelas(int chave)
{
    QStringList r;
    // Ordering by the key gives the order of writing, as later inserts get higher keys. Date and
    // value go through the same regional formatting as the grid cells, so the first three fields
    // read exactly like a row from linhas(); npago and nreservado follow them.
    const auto t = conexao.query(data::SqlStatement(
        "select cparcela, dvencimento, nvalor_parcela, npago, nreservado from conta_receber where nordem = ? "
        "order by ncodigo",
        {chave}));
    for (const auto &row : t->rows)
        r << QStringLiteral("%1 | %2 | %3 | %4 | %5")
                 .arg(row[0].toString(), regional::shortDate(row[1].toDate()), regional::currency(row[2].toDecimal()))
                 .arg(row[3].toInt())
                 .arg(row[4].toInt());
    return r;
}

// The order's row: client, condition, total, concluded, warranty, observation.
QString linhaDaOrdem(int chave)
{
    // Fetches the fields a save could change, plus the order's date, as one string. A test takes
    // it before and after an action, and one comparison then shows whether the row was touched.
    const auto t = conexao.query(data::SqlStatement(
        "select ncliente, ncondicao, nvalor, nconcluida, ntipo, cobs, ddata from ordem where ncodigo = ?", {chave}));
    // A missing row gives a text of its own, so a deleted order can be compared like any other and
    // first() is not called on an empty list.
    if (t->rows.isEmpty())
        return QStringLiteral("<none>");
    // Observation and date are filled in by one two-argument arg() call, which replaces both
    // places in a single pass; an observation that itself held "%7" would not be mistaken for the
    // place of the date.
    const auto &row = t->rows.first();
    return QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7")
        .arg(row[0].toInt())
        .arg(row[1].toInt())
        .arg(regional::currency(row[2].toDecimal()))
        .arg(row[3].toInt())
        .arg(row[4].toInt())
        .arg(row[5].toString(), regional::shortDate(row[6].toDate()));
}

// A statement made to fail: every `evento` ("insert", "update", "delete") on
// `tabela` raises a database exception with the message `texto`, while `condicao` holds.
void recusa(const QString &tabela, const QString &evento, const QString &texto,
            const QString &condicao = QStringLiteral("1 = 1"))
{
    // The counter lives as long as the process, so each call gets its own exception and trigger
    // names; one test sets up two refusals in the same database.
    static int n = 0;
    ++n;
    conexao.execute(data::SqlStatement(
        QStringLiteral("create exception e_recusa_%1 '{ini}%2{ini}'").arg(n).arg(texto)));
    // The trigger fires before the row is written, so the exception stops the whole statement.
    // `condicao` is pasted in as SQL and may look at the row being written: with "new.cparcela =
    // '3/3'" the first two instalments pass and the third is refused. The default "1 = 1" refuses
    // each row.
    conexao.execute(data::SqlStatement(QStringLiteral("create trigger recusa_%1 for %2 before %3 as begin "
                                                      "if (%4) then exception e_recusa_%1; end")
                                           .arg(n)
                                           .arg(tabela, evento, condicao)));
}

} // namespace

// Drives the real windows against a test database. A test usually stores an order, opens it, ticks
// it as concluded, queues the expected boxes in a BoxScript and the window handlers in a
// RoteiroJanelas, then calls grava() and compares the stored rows. Qt Test runs init() and
// cleanup() around each test and each data row, so nothing is carried from one to the next by way
// of the member keys.
class TestFechamento : public ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Qt Test calls the function ending in _data first and then runs its partner once for each row
    // added there.
    void plan_data();
    void plan();
    void planThatCannotBeBuiltLeavesTheGrid_data();
    void planThatCannotBeBuiltLeavesTheGrid();
    void columnSumStopsAtTheFirstEmptyCell();

    void guardRefusesAndWritesNothing_data();
    void guardRefusesAndWritesNothing();
    void saveNotConcludedDeletesInstalments();
    void conclusionAnsweredNoWritesNothing();
    void creditClosingWritesTheGridAsEdited();
    void creditClosingLeftWithSairStillOffersThePrint_data();
    void creditClosingLeftWithSairStillOffersThePrint();
    void creditClosingPlanThatCannotBeBuilt();
    void cashClosingWritesItsTwoRows();
    void cashClosingHasNoOtherWayOut();

    void refusedOrderSaveKeepsInstalments();
    void orderDeletedElsewhereIsNotClosed();
    void paidInstalmentIsNeverDeleted_data();
    void paidInstalmentIsNeverDeleted();
    void refusedCreditClosingKeepsTheWindow();
    void refusedCashClosingWritesNeither();

    void dueDateList_data();
    void dueDateList();
    void printAnsweredNoPrintsNothing();

private:
    QLineEdit *caixa(const char *nome) { return ctl(ordem(), nome); }
    QCheckBox *marca(const char *nome) { return ctl<QCheckBox>(ordem(), nome); }
    int condicao(const QString &termos)
    {
        return insere("insert into condicao_pagto (cdescricao, nparcela) values (?, 1) returning ncodigo", {termos});
    }
    int insereOrdem(int cond, const char *valor, int concluida = 0)
    {
        // The date is fixed in the past, so a test can see that saving today leaves the order's
        // own date alone. The order has no item yet; insereItem() adds one.
        return insere("insert into ordem (ncliente, ddata, thora, nvalor, cobs, ncondicao, nconcluida, ntipo) "
                      "values (?, '2013-04-26', '14:35:12', ?, 'Deixou o cabo', ?, ?, 0) returning ncodigo",
                      {m_cliente, reais(valor), cond, concluida});
    }
    void insereItem(int chave, const char *valor)
    {
        // Written straight to the table, behind the back of the window. If the order window is
        // already open, carrega_itens() must be called afterwards for the item to count in its
        // total.
        insere("insert into item_ordem (nordem, nequipamento_cliente, cservico, nvalor, ntecnico) "
               "values (?, ?, 'Limpeza', ?, ?) returning ncodigo",
               {chave, m_maquina, reais(valor), m_tecnico});
    }
    // An existing order of the client with one item of `valor`, opened in the order window.
    int abreOrdem(int cond, const char *valor, int concluida = 0)
    {
        // Order and item get the same value, so the total agrees with the sum of the items when
        // the window loads them.
        const int k = insereOrdem(cond, valor, concluida);
        insereItem(k, valor);
        // Both members are set before the window is shown, because they decide whether it opens on
        // this order or starts a new one.
        ordem().binclusao = false;
        ordem().nCodigoordem = k;
        mostra(ordem());
        return k;
    }
    void conclui()
    {
        QCheckBox *c = marca("Check1");
        // An order opened as concluded is already ticked, and a second click would untick it. The
        // click lands 8 pixels from the left edge, on the box itself, since the middle of a wide
        // check box may lie outside the part that reacts.
        if (!c->isChecked())
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
        // A failed QVERIFY returns from this helper only: the failure is recorded, but the calling
        // test goes on.
        QVERIFY(c->isChecked());
    }
    // "&Gravar" of the order window, the windows it opens answered by `roteiro`.
    void grava(RoteiroJanelas &roteiro)
    {
        // The windows open inside this click, so handlers must be registered with quando() and
        // boxes queued before the call. When it returns, the handlers have run and the variables
        // they filled can be checked.
        roteiro.executa([] { QTest::mouseClick(ctl<QPushButton>(ordem(), "Command5"), Qt::LeftButton); });
    }

    // Keys of the rows init() inserts, new for each test; insereOrdem() and insereItem() refer to
    // them.
    int m_cliente = 0, m_maquina = 0, m_tecnico = 0;
};

void TestFechamento::init()
{
    // The base class goes first, since the inserts below need its database and connection.
    ProgramTest::init();
    // The name has an accent and an apostrophe. It is passed as a bound value, so the apostrophe
    // needs no quoting in the SQL.
    m_cliente = insere("insert into cliente (cfantasia, ncidade) values (?, 1) returning ncodigo",
                       {QStringLiteral("Padaria Pão D'Ouro")});
    // The order of the inserts follows the references: a client's machine needs both the client
    // and the kind of equipment, and an order item needs the machine and the technician.
    const int tipo = insere("insert into equipamento (cdescricao) values ('Impressora') returning ncodigo", {});
    m_maquina = insere("insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) values (?, ?, 'HP 1020') "
                       "returning ncodigo",
                       {m_cliente, tipo});
    m_tecnico = insere("insert into tecnico (cfantasia, ncidade) values ('Márcio', 1) returning ncodigo", {});
    // The program folder holds the printed order's report file, as installed.
    define_pasta_programa(banco().folder());
    // QFile::copy does not create folders, so the target folder has to exist first.
    QDir().mkpath(banco().folder() + QStringLiteral("/relatorio"));
    QFile::copy(QStringLiteral(MIRVANTA_SOURCE_DIR "/relatorio/002.rpt"),
                banco().folder() + QStringLiteral("/relatorio/002.rpt"));
    // Loading the main window sets the footer text that a print test later compares with the
    // report's first formula.
    forms::instance<FrmPrincipal>().load(); // the footer line
}

void TestFechamento::cleanup()
{
    // The windows are unloaded before the base class cleans up. Leaving a new order deletes its
    // placeholder row, which still needs the database.
    prazo().unload();
    vista().unload();
    ordem().unload();
    forms::instance<FrmPrincipal>().unload();
    define_pasta_programa(QString());
    ProgramTest::cleanup();
}

// ---------------------------------------------------------------- the plan

void TestFechamento::plan_data()
{
    QTest::addColumn<QString>("termos");
    QTest::addColumn<QString>("total");
    // The base date is what day counts are added to; the word terms "Entrada" and "A vista" give
    // the current day instead.
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<QString>("soma");
    // The terms are days, not months: 10/01 plus 30 is 09/02, plus 60 is 11/03 and plus 90 is
    // 10/04, as February 2013 has 28 days. R$ 300,00 is split into three equal parts.
    QTest::newRow("30 \\ 60 \\ 90") << "30 \\ 60 \\ 90" << "R$ 300,00" << "10/01/2013"
                                   << QStringList{"1/3 | 09/02/2013 | R$ 100,00", "2/3 | 11/03/2013 | R$ 100,00",
                                                  "3/3 | 10/04/2013 | R$ 100,00"}
                                   << "R$ 300,00";
    // The entry falls today and the other half thirty days after the base, which is today as well.
    QTest::newRow("Entrada \\ 30") << "Entrada \\ 30" << "R$ 300,00" << hoje()
                                  << QStringList{"1/2 | " + hoje() + " | R$ 150,00", "2/2 | " + hoje(30) + " | R$ 150,00"}
                                  << "R$ 300,00";
    // A single term takes the whole total, labelled "1/1".
    QTest::newRow("30") << "30" << "R$ 1.234,56" << "10/01/2013" << QStringList{"1/1 | 09/02/2013 | R$ 1.234,56"}
                        << "R$ 1.234,56";
    // A leading zero does not matter: "030" is read as the number 30 and gives the same date as
    // the row above.
    QTest::newRow("030") << "030" << "R$ 1.234,56" << "10/01/2013" << QStringList{"1/1 | 09/02/2013 | R$ 1.234,56"}
                         << "R$ 1.234,56";
    // The base date of 2013 is ignored here; the instalment is due on the current day.
    QTest::newRow("A vista") << "A vista" << "R$ 80,00" << "10/01/2013" << QStringList{"1/1 | " + hoje() + " | R$ 80,00"}
                             << "R$ 80,00";
    // Each part is 100 / 3 cut to 33,33, and the missing cent is added to none of them: the column
    // sums to R$ 99,99, not to the total.
    QTest::newRow("R$ 100,00 over three") << "30 \\ 60 \\ 90" << "R$ 100,00" << "10/01/2013"
                                          << QStringList{"1/3 | 09/02/2013 | R$ 33,33", "2/3 | 11/03/2013 | R$ 33,33",
                                                         "3/3 | 10/04/2013 | R$ 33,33"}
                                          << "R$ 99,99";
    // A total without the currency sign is accepted and comes out formatted in the grid. Fifteen
    // days from 10/01 is 25/01.
    QTest::newRow("a plain total") << "15" << "50" << "10/01/2013" << QStringList{"1/1 | 25/01/2013 | R$ 50,00"}
                                   << "R$ 50,00";
}

void TestFechamento::plan()
{
    QFETCH(QString, termos);
    QFETCH(QString, total);
    QFETCH(QString, base);
    QFETCH(QStringList, esperado);
    QFETCH(QString, soma);
    // The plan is built into a bare grid with no window around it. It starts with 8 rows, more
    // than any of the plans needs, so the test can see it shrink.
    forms::Grid g;
    g.setCols(3);
    g.setRows(8);
    // No box is queued, so QVERIFY_BOXES below fails if the plan shows one.
    BoxScript boxes;
    monta_parcelas(termos, total, base, &g);
    QVERIFY_BOXES(boxes);
    // The grid is cut to the header plus one row per instalment, for example 4 rows for three
    // instalments.
    QCOMPARE(g.rows(), int(esperado.size()) + 1);
    QCOMPARE(linhas(&g), esperado);
    // The sum is read back from the formatted cells, so this also checks that the texts written by
    // the plan can be parsed as amounts again.
    QCOMPARE(regional::currency(soma_coluna_grid(&g, 2)), soma);
}

// Each row spoils one argument and keeps the other two valid, so the refusal can only come from
// the spoilt one.
void TestFechamento::planThatCannotBeBuiltLeavesTheGrid_data()
{
    QTest::addColumn<QString>("termos");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("base");
    QTest::newRow("no terms") << "" << "R$ 300,00" << "10/01/2013";
    QTest::newRow("no total") << "30 \\ 60" << "" << "10/01/2013";
    QTest::newRow("a total that is no amount") << "30 \\ 60" << "trezentos" << "10/01/2013";
    // Well formed, but February has no 31st day.
    QTest::newRow("a base date that is no date") << "30 \\ 60" << "R$ 300,00" << "31/02/2013";
    // The word for the entry is matched with its capital: "Entrada" is accepted in plan_data,
    // while "entrada" is taken for a term that should have been a number.
    QTest::newRow("a term that is no number") << "entrada \\ 30" << "R$ 300,00" << "10/01/2013";
    // Only blanks stand between the two separators. Such a term is refused, not skipped.
    QTest::newRow("an empty term") << "30 \\  \\ 60" << "R$ 300,00" << "10/01/2013";
}

void TestFechamento::planThatCannotBeBuiltLeavesTheGrid()
{
    QFETCH(QString, termos);
    QFETCH(QString, total);
    QFETCH(QString, base);
    forms::Grid g;
    g.setCols(3);
    g.setRows(8);
    // A mark in the first row: if the plan cleared or filled the grid before refusing, this cell
    // would change.
    g.setTextMatrix(1, 0, QStringLiteral("antes"));
    BoxScript boxes;
    boxes.expect(Incorretos);
    monta_parcelas(termos, total, base, &g);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().title, QStringLiteral("Dovi"));
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    // Neither the row count nor the mark has changed, so all the arguments are checked before the
    // grid is touched.
    QCOMPARE(g.rows(), 8);
    QCOMPARE(linhas(&g), QStringList{QStringLiteral("antes |  | ")});
}

void TestFechamento::columnSumStopsAtTheFirstEmptyCell()
{
    forms::Grid g;
    g.setCols(3);
    g.setRows(6);
    // The gap comes third. Rows 1 and 2 add up to 30, and the R$ 5,00 below the empty cell must
    // not be counted.
    const QStringList valores = {"R$ 10,00", "R$ 20,00", "", "R$ 5,00"};
    for (int i = 0; i < valores.size(); ++i)
        g.setTextMatrix(i + 1, 2, valores[i]);
    QCOMPARE(soma_coluna_grid(&g, 2), data::Decimal::fromInt(30));
    // With the first cell empty the sum ends at once and is zero, although row 2 still holds R$
    // 20,00.
    g.setTextMatrix(1, 2, QString());
    QCOMPARE(soma_coluna_grid(&g, 2), data::Decimal());
}

// ---------------------------------------------------------------- saving the order

void TestFechamento::guardRefusesAndWritesNothing_data()
{
    // The value picks the branch that prepares the order in the test; these strings must match the
    // ones compared there.
    QTest::addColumn<QString>("caso");
    QTest::newRow("no item") << "item";
    QTest::newRow("no client") << "cliente";
    QTest::newRow("empty condition") << "vazia";
}

void TestFechamento::guardRefusesAndWritesNothing()
{
    QFETCH(QString, caso);
    int k = 0;
    if (caso == QLatin1String("cliente")) {
        // A new order with an item and no client yet.
        ordem().binclusao = true;
        mostra(ordem());
        // A new order already has a row and a number when the window appears; the number is read
        // from the window so that an item can be attached to it.
        k = caixa("Text1")->text().toInt();
        insereItem(k, "80");
        ordem().carrega_itens();
    } else if (caso == QLatin1String("item")) {
        // Concluded and valid except that it has no item, so the missing item alone causes the
        // refusal.
        k = insereOrdem(1, "0", 1);
        ordem().binclusao = false;
        ordem().nCodigoordem = k;
        mostra(ordem());
    } else {
        k = abreOrdem(1, "80", 1);
    }
    // (A new order's placeholder has no instalments: it is deleted when the window is left.)
    const bool novo = caso == QLatin1String("cliente");
    // An existing instalment acts as a witness: a save that deleted the old plan before checking
    // the fields would lose it.
    if (!novo)
        insereParcela(k, QStringLiteral("1/1"), "80", QDate(2013, 5, 1));
    // Taken before the tick and the emptied condition, so it shows the row as stored and not as
    // edited in the window.
    const QString antes = linhaDaOrdem(k);
    conclui();
    if (caso == QLatin1String("vazia"))
        cola(caixa("Text10"), QString());
    BoxScript boxes;
    // Only the guard's message is queued and not the question about concluding, so the fields must
    // be checked before the user is asked.
    boxes.expect(Guarda);
    RoteiroJanelas roteiro;
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    QVERIFY(roteiro.abertas().isEmpty());
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QCOMPARE(linhaDaOrdem(k), antes);
    QCOMPARE(parcelas(k).size(), novo ? 0 : 1);
    QVERIFY(ordem().window()->isVisible());
}

void TestFechamento::saveNotConcludedDeletesInstalments()
{
    // The order starts concluded with two instalments of 60, the state that an earlier closing on
    // credit leaves behind.
    const int cond = condicao(QStringLiteral("30 \\ 60"));
    const int k = abreOrdem(cond, "120", 1);
    insereParcela(k, QStringLiteral("1/2"), "60", QDate(2013, 5, 26));
    insereParcela(k, QStringLiteral("2/2"), "60", QDate(2013, 6, 25));
    QCheckBox *c = marca("Check1");
    QVERIFY(c->isChecked());
    // The click takes the tick away, so this save reopens the order.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
    marca("Check2")->setChecked(false);
    ctl<QPlainTextEdit>(ordem(), "Text3")->setPlainText(QStringLiteral("Cliente volta às 17h"));
    BoxScript boxes;
    RoteiroJanelas roteiro;
    grava(roteiro);
    QVERIFY_BOXES(boxes); // no question, no print
    QVERIFY(roteiro.abertas().isEmpty());
    QVERIFY(parcelas(k).isEmpty());
    // The new observation and the cleared conclusion are stored, while the order keeps its date of
    // 26/04/2013 although it is saved today.
    QCOMPARE(linhaDaOrdem(k), QStringLiteral("%1 | %2 | R$ 120,00 | 0 | 0 | Cliente volta às 17h | 26/04/2013")
                                  .arg(m_cliente)
                                  .arg(cond));
    // An existing order: the window is closed.
    QTRY_VERIFY(!ordem().isLoaded());
}

void TestFechamento::conclusionAnsweredNoWritesNothing()
{
    const int k = abreOrdem(1, "80");
    // An instalment left from before shows that deleting the old plan also waits for the answer.
    insereParcela(k, QStringLiteral("1/1"), "80", QDate(2013, 5, 1));
    const QString antes = linhaDaOrdem(k);
    conclui();
    BoxScript boxes;
    boxes.expect(Concluir, Answer::No);
    RoteiroJanelas roteiro;
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    // The question carries no icon, unlike the guard's message, and has the application's title.
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::None);
    QCOMPARE(boxes.shown().first().title, QString::fromUtf8(TituloAplicacao));
    QVERIFY(roteiro.abertas().isEmpty());
    QCOMPARE(linhaDaOrdem(k), antes);
    QCOMPARE(parcelas(k).size(), 1);
    QVERIFY(ordem().window()->isVisible());
    // The tick stays as the user set it; "No" cancels the save, not the edit.
    QVERIFY(marca("Check1")->isChecked());
}

// The main road: a new order on "Entrada \ 30 \ 60", concluded, its plan
// proposed, a due date and a value changed, saved; the window is ready for the
// next order, and the print question comes last.
void TestFechamento::creditClosingWritesTheGridAsEdited()
{
    const int cond = condicao(QStringLiteral("Entrada \\ 30 \\ 60"));
    // Opened as a new order: the number in Text1 belongs to a placeholder row that this test fills
    // in and concludes.
    ordem().binclusao = true;
    mostra(ordem());
    const int k = caixa("Text1")->text().toInt();
    preenche(ordem(), "Text4", QString::number(m_cliente));
    // Leaving the field with Tab makes the window look the code up; for the condition, the
    // description then appears in Text11.
    QTest::keyClick(caixa("Text4"), Qt::Key_Tab);
    preenche(ordem(), "Text10", QString::number(cond));
    QTest::keyClick(caixa("Text10"), Qt::Key_Tab);
    QCOMPARE(caixa("Text11")->text(), QStringLiteral("Entrada \\ 30 \\ 60"));
    insereItem(k, "300");
    ordem().carrega_itens();
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 300,00"));
    conclui();

    BoxScript boxes;
    // The boxes in the order they come: the question of the order window, the confirmation of the
    // closing window and, after that window is gone, the print question.
    boxes.expect(Concluir, Answer::Yes).expect(Confirma, Answer::Yes).expect(Emitir, Answer::No);
    // Filled by the handler while the closing window is open and compared after grava(), where a
    // failed check ends the test itself and not just the handler.
    QStringList proposto, editado;
    QString qtde, original, totalAntes, totalDepois, titulo;
    int linhasDaGrade = 0;
    bool gravadaAntes = false;
    RoteiroJanelas roteiro;
    roteiro.quando(QStringLiteral("FrmFechamentoVendaPrazo"), [&](QWidget *janela) {
        titulo = janela->windowTitle();
        auto *g = ctl<forms::Grid>(prazo(), "Grid1");
        proposto = linhas(g);
        linhasDaGrade = g->rows();
        qtde = ctl(prazo(), "Text4")->text();
        original = ctl(prazo(), "Text8")->text();
        totalAntes = ctl(prazo(), "Text6")->text();
        // The order was stored as concluded before the window opened, with no instalments yet.
        gravadaAntes = valor("select nconcluida from ordem where ncodigo = ?", {k}).toInt() == 1
                       && parcelas(k).isEmpty();
        QCOMPARE(foco(), ctl<QPushButton>(prazo(), "CmdOk"));
        // A label and an empty row cannot be edited.
        QLineEdit *editor = ctl(prazo(), "Text1");
        // The last argument asks for a double click. Column 0 holds the label "1/3", which never
        // opens the editor.
        clicaCelula(g, 1, 0, true);
        QVERIFY(!editor->isVisible());
        // The plan fills rows 1 to 3, so row 5 is empty and has no instalment to edit.
        clicaCelula(g, 5, 2, true);
        QVERIFY(!editor->isVisible());
        // The second value, by a double click: 50.
        clicaCelula(g, 2, 2, true);
        QTRY_VERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("R$ 100,00"));
        digita(editor, QStringLiteral("50"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        // The typed "50" is formatted as currency when Enter takes it over.
        QCOMPARE(g->textMatrix(2, 2), QStringLiteral("R$ 50,00"));
        // The total follows the edited cells: 100 + 50 + 100 gives R$ 250,00.
        totalDepois = ctl(prazo(), "Text6")->text();
        // The third due date, by Enter in the grid: a date that is no date keeps the cell.
        clicaCelula(g, 3, 1, false);
        QTest::keyClick(g, Qt::Key_Return);
        QTRY_VERIFY(editor->isVisible());
        // Only digits are typed; the slashes come from the editor. 31/02/2013 does not exist, so
        // Enter closes the editor and the cell keeps the date sixty days from now.
        digita(editor, QStringLiteral("31022013"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g->textMatrix(3, 1), hoje(60));
        // The selection is still on the same cell, so Enter alone opens it again.
        QTest::keyClick(g, Qt::Key_Return);
        QTRY_VERIFY(editor->isVisible());
        digita(editor, QStringLiteral("15082031"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g->textMatrix(3, 1), QStringLiteral("15/08/2031"));
        // Clicking elsewhere while editing drops what was typed.
        clicaCelula(g, 1, 2, true);
        QTRY_VERIFY(editor->isVisible());
        digita(editor, QStringLiteral("7"));
        // Row 6 exists only because the window's grid keeps its empty rows; the click there ends
        // the edit, and the "7" must not reach row 1.
        clicaCelula(g, 6, 1, false);
        QVERIFY(!editor->isVisible());
        QCOMPARE(g->textMatrix(1, 2), QStringLiteral("R$ 100,00"));
        // Taken right before "&Gravar", so the stored instalments can be compared with what the
        // grid showed at that moment.
        editado = linhas(g);
        QTest::mouseClick(ctl<QPushButton>(prazo(), "CmdOk"), Qt::LeftButton);
    });
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    QCOMPARE(roteiro.abertas(), QStringList{QStringLiteral("FrmFechamentoVendaPrazo")});
    QCOMPARE(titulo, QStringLiteral("Mirvanta"));
    QVERIFY(gravadaAntes);
    QCOMPARE(proposto, (QStringList{"1/3 | " + hoje() + " | R$ 100,00", "2/3 | " + hoje(30) + " | R$ 100,00",
                                    "3/3 | " + hoje(60) + " | R$ 100,00"}));
    // Unlike the bare grid in plan(), the one in this window still has 8 rows although the plan
    // fills only three.
    QCOMPARE(linhasDaGrade, 8);
    QCOMPARE(qtde, QStringLiteral("3"));
    QCOMPARE(original, QStringLiteral("R$ 300,00"));
    QCOMPARE(totalAntes, QStringLiteral("R$ 300,00"));
    QCOMPARE(totalDepois, QStringLiteral("R$ 250,00"));
    QCOMPARE(editado, (QStringList{"1/3 | " + hoje() + " | R$ 100,00", "2/3 | " + hoje(30) + " | R$ 50,00",
                                   "3/3 | 15/08/2031 | R$ 100,00"}));
    // The instalments as the grid showed them, open; the order as the order window had it.
    QCOMPARE(parcelas(k), (QStringList{"1/3 | " + hoje() + " | R$ 100,00 | 0 | 0",
                                       "2/3 | " + hoje(30) + " | R$ 50,00 | 0 | 0",
                                       "3/3 | 15/08/2031 | R$ 100,00 | 0 | 0"}));
    // The instalments add up to R$ 250,00, yet the order keeps its own total of R$ 300,00: editing
    // the plan does not change the order.
    QCOMPARE(linhaDaOrdem(k), QStringLiteral("%1 | %2 | R$ 300,00 | 1 | 0 |  | %3").arg(m_cliente).arg(cond).arg(hoje()));
    // The window already shows the next new order.
    QVERIFY(ordem().window()->isVisible());
    const int proxima = caixa("Text1")->text().toInt();
    // The next number was drawn after the save, so it must be higher than that of the order just
    // closed.
    QVERIFY(proxima > k);
    QCOMPARE(caixa("Text4")->text(), QString());
    // The fresh order starts on condition 1, with no client and no tick, and the focus waits in
    // the client field.
    QCOMPARE(caixa("Text10")->text(), QStringLiteral("1"));
    QVERIFY(!marca("Check1")->isChecked());
    QCOMPARE(ordem().window()->focusWidget(), caixa("Text4"));
}

void TestFechamento::creditClosingLeftWithSairStillOffersThePrint_data()
{
    QTest::addColumn<bool>("escEditando");
    QTest::newRow("Sair") << false;
    QTest::newRow("Esc while a cell is edited") << true;
}

void TestFechamento::creditClosingLeftWithSairStillOffersThePrint()
{
    QFETCH(bool, escEditando);
    const int k = abreOrdem(condicao(QStringLiteral("30 \\ 60")), "200");
    // From an earlier plan. Saving the order deletes it, and as the closing window is left without
    // saving, nothing takes its place.
    insereParcela(k, QStringLiteral("1/2"), "100", QDate(2013, 5, 26));
    conclui();
    BoxScript boxes;
    // No confirmation is queued: leaving the window asks nothing, but the print question still
    // follows.
    boxes.expect(Concluir, Answer::Yes).expect(Emitir, Answer::Yes);
    bool fechadaAntesDaPergunta = false;
    QString vencimentos, selecao;
    RoteiroJanelas roteiro;
    roteiro.quando(QStringLiteral("FrmFechamentoVendaPrazo"), [escEditando](QWidget *) {
        if (!escEditando) {
            QTest::mouseClick(ctl<QPushButton>(prazo(), "CmdSair"), Qt::LeftButton);
            return;
        }
        clicaCelula(ctl<forms::Grid>(prazo(), "Grid1"), 1, 2, true);
        QLineEdit *editor = ctl(prazo(), "Text1");
        QTRY_VERIFY(editor->isVisible());
        digita(editor, QStringLiteral("5"));
        // Esc is the last thing the handler does, so it has to close the whole window and not
        // merely the cell editor; the typed "5" is lost with it.
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    roteiro.quando(QStringLiteral("ModuloRelatorios"), [&](QWidget *janela) {
        // For an existing order the window must already be closed when the report opens.
        fechadaAntesDaPergunta = !ordem().isLoaded();
        // The report control is read while the report window is up, the moment at which its values
        // are those of this print.
        vencimentos = cr().formulas[2];
        selecao = cr().selectionFormula;
        janela->close();
    });
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    QCOMPARE(roteiro.abertas(), (QStringList{"FrmFechamentoVendaPrazo", "ModuloRelatorios"}));
    // Concluded, without instalments; the printed list of due dates is empty.
    QCOMPARE(valor("select nconcluida from ordem where ncodigo = ?", {k}).toInt(), 1);
    QVERIFY(parcelas(k).isEmpty());
    QVERIFY(fechadaAntesDaPergunta);
    QCOMPARE(vencimentos, QStringLiteral("Vencimentos=''"));
    QCOMPARE(selecao, QStringLiteral("{view_ordem.codigo_ordem}=%1").arg(k));
    // Formula 1 carries the footer loaded with the main window in init().
    QCOMPARE(cr().formulas[1], report::formula(QStringLiteral("Rodape="), rodape));
}

void TestFechamento::creditClosingPlanThatCannotBeBuilt()
{
    // A condition delivered with a term the plan cannot read.
    const int k = abreOrdem(condicao(QStringLiteral("30 \\ trinta")), "200");
    conclui();
    BoxScript boxes;
    // The refusal appears after the order has been saved and before the window can be used.
    // Confirming is still possible and closes the order with no instalments at all.
    boxes.expect(Concluir, Answer::Yes).expect(Incorretos).expect(Confirma, Answer::Yes).expect(Emitir, Answer::No);
    QString qtde;
    QStringList grade;
    RoteiroJanelas roteiro;
    roteiro.quando(QStringLiteral("FrmFechamentoVendaPrazo"), [&](QWidget *) {
        qtde = ctl(prazo(), "Text4")->text();
        grade = linhas(ctl<forms::Grid>(prazo(), "Grid1"));
        QTest::mouseClick(ctl<QPushButton>(prazo(), "CmdOk"), Qt::LeftButton);
    });
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    // With no plan in the grid the count shows zero rather than the number of terms in the text.
    QCOMPARE(qtde, QStringLiteral("0"));
    QVERIFY(grade.isEmpty());
    QVERIFY(parcelas(k).isEmpty());
    QCOMPARE(valor("select nconcluida from ordem where ncodigo = ?", {k}).toInt(), 1);
}

void TestFechamento::cashClosingWritesItsTwoRows()
{
    // Condition 1 leads to the cash window; the conditions created by condicao() lead to the
    // credit window.
    const int k = abreOrdem(1, "100");
    // Instalments of an earlier closing are replaced.
    insereParcela(k, QStringLiteral("1/1"), "90", QDate(2013, 5, 1));
    conclui();
    BoxScript boxes;
    // Cash closing asks no confirmation of its own, so the print question comes directly after the
    // first one.
    boxes.expect(Concluir, Answer::Yes).expect(Emitir, Answer::No);
    QString pagoAntes, formaAntes, cabecalho;
    RoteiroJanelas roteiro;
    roteiro.quando(QStringLiteral("FrmPagamentoDaVenda"), [&](QWidget *janela) {
        pagoAntes = ctl(vista(), "Text2")->text();
        formaAntes = ctl<QComboBox>(vista(), "Combo1")->currentText();
        cabecalho = janela->windowTitle();
        auto *forma = ctl<QComboBox>(vista(), "Combo1");
        forma->setFocus();
        // One step down from the "Dinheiro" it opened on; the settlement is expected to hold 1 as
        // its form of payment.
        QTest::keyClick(forma, Qt::Key_Down); // "Cheque"
        preenche(vista(), "Text3", QStringLiteral("000123"));
        // Enter walks through the fields: from Text3 to the observation, and from there to the
        // amount paid. In the observation it therefore moves on instead of starting a new line.
        QTest::keyClick(ctl(vista(), "Text3"), Qt::Key_Return);
        QCOMPARE(foco(), ctl<QPlainTextEdit>(vista(), "Text4"));
        digita(ctl<QPlainTextEdit>(vista(), "Text4"), QStringLiteral("Pagou D'Ávila"));
        QTest::keyClick(ctl<QPlainTextEdit>(vista(), "Text4"), Qt::Key_Return);
        QCOMPARE(foco(), ctl(vista(), "Text2"));
        digita(ctl(vista(), "Text2"), QStringLiteral("80"));
        QTest::keyClick(ctl(vista(), "Text2"), Qt::Key_Return);
        // Leaving the amount with Enter formats it, and the window accepts less than the total of
        // R$ 100,00.
        QCOMPARE(ctl(vista(), "Text2")->text(), QStringLiteral("R$ 80,00"));
        QTest::mouseClick(ctl<QPushButton>(vista(), "Command6"), Qt::LeftButton);
    });
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    QCOMPARE(roteiro.abertas(), QStringList{QStringLiteral("FrmPagamentoDaVenda")});
    QCOMPARE(cabecalho, QStringLiteral("Mirvanta"));
    QCOMPARE(pagoAntes, QStringLiteral("R$ 100,00"));
    QCOMPARE(formaAntes, QStringLiteral("Dinheiro"));
    // One instalment of the whole total, settled; one full settlement of what was paid.
    QCOMPARE(parcelas(k), QStringList{"1/1 | " + hoje() + " | R$ 100,00 | 1 | 0"});
    const auto t = conexao.query(data::SqlStatement(
        "select b.nvalor_baixa, b.nforma_pagto, b.ndesconto, b.nacrescimo, b.ctipo_baixa, b.cobs, b.ddata_baixa "
        "from baixa_conta_receber b join conta_receber c on c.ncodigo = b.nconta_receber where c.nordem = ?",
        {k}));
    QCOMPARE(t->rows.size(), 1);
    const auto &b = t->rows.first();
    // The settlement keeps the 80 actually paid. The missing 20 appears neither as a discount nor
    // as a surcharge, and the type is still that of a full settlement.
    QCOMPARE(b[0].toDecimal(), data::Decimal::fromInt(80));
    QCOMPARE(b[1].toInt(), 1);
    QCOMPARE(b[2].toDecimal(), data::Decimal());
    QCOMPARE(b[3].toDecimal(), data::Decimal());
    QCOMPARE(b[4].toString(), QStringLiteral("I"));
    QCOMPARE(b[5].toString(), QStringLiteral("Pagou DÁvila")); // the apostrophe cannot be typed
    // The date of the settlement is stored with the time at midnight, not with the time of the
    // click.
    QCOMPARE(b[6].toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // Counted over the whole tables: the earlier instalment of 90 is gone and nothing else was
    // written.
    QCOMPARE(conta(QStringLiteral("select count(*) from conta_receber")), 1);
    QCOMPARE(conta(QStringLiteral("select count(*) from baixa_conta_receber")), 1);
    QTRY_VERIFY(!ordem().isLoaded());
}

void TestFechamento::cashClosingHasNoOtherWayOut()
{
    const int k = abreOrdem(1, "100");
    conclui();
    BoxScript boxes;
    boxes.expect(Concluir, Answer::Yes).expect(Emitir, Answer::No);
    bool abertaAposFechar = false, abertaAposEsc = false, semBotaoFechar = false;
    RoteiroJanelas roteiro;
    roteiro.quando(QStringLiteral("FrmPagamentoDaVenda"), [&](QWidget *janela) {
        // The title bar offers no close button. The handler then also tries close() and Esc, which
        // do not depend on that button.
        semBotaoFechar = !(janela->windowFlags() & Qt::WindowCloseButtonHint);
        janela->close();
        abertaAposFechar = janela->isVisible();
        QTest::keyClick(janela, Qt::Key_Escape);
        // Gives a window that closes with a delay the time to do so, so that a late close is
        // noticed.
        QTest::qWait(200);
        abertaAposEsc = janela->isVisible();
        // The one way that ends the window; without it the click in grava() would not return.
        QTest::mouseClick(ctl<QPushButton>(vista(), "Command6"), Qt::LeftButton);
    });
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    QVERIFY(semBotaoFechar);
    QVERIFY(abertaAposFechar);
    QVERIFY(abertaAposEsc);
    QCOMPARE(parcelas(k), QStringList{"1/1 | " + hoje() + " | R$ 100,00 | 1 | 0"});
}

// ---------------------------------------------------------------- failures

void TestFechamento::refusedOrderSaveKeepsInstalments()
{
    const int k = abreOrdem(condicao(QStringLiteral("30 \\ 60")), "120", 1);
    insereParcela(k, QStringLiteral("1/2"), "60", QDate(2013, 5, 26));
    insereParcela(k, QStringLiteral("2/2"), "60", QDate(2013, 6, 25));
    const QStringList antes = parcelas(k);
    const QString ordemAntes = linhaDaOrdem(k);
    // Each update of an order now fails in the database, and the text of the exception is expected
    // in the box the user sees.
    recusa(QStringLiteral("ordem"), QStringLiteral("update"), QStringLiteral("Ordem bloqueada pelo caixa"));
    BoxScript boxes;
    boxes.expect(Concluir, Answer::Yes).expect(QStringLiteral("Ordem bloqueada pelo caixa"));
    RoteiroJanelas roteiro;
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    QVERIFY(roteiro.abertas().isEmpty());
    // The old instalments are still there after the failure, so their deletion and the order's
    // update stand or fall together.
    QCOMPARE(parcelas(k), antes);
    QCOMPARE(linhaDaOrdem(k), ordemAntes);
    QVERIFY(ordem().window()->isVisible());
    // The window stays on the same order, which lets the user try again without loading it anew.
    QCOMPARE(caixa("Text1")->text(), QString::number(k));
}

void TestFechamento::orderDeletedElsewhereIsNotClosed()
{
    const int k = abreOrdem(condicao(QStringLiteral("30 \\ 60")), "120");
    // A second connection plays another workstation that deletes the order while it is open here.
    data::Connection outra;
    banco().connectWorkstation(outra);
    outra.execute(data::SqlStatement("delete from ordem where ncodigo = ?", {k}));
    outra.close();
    conclui();
    BoxScript boxes;
    // An update that finds no row is reported as an error and not taken for success; neither
    // closing window opens.
    boxes.expect(Concluir, Answer::Yes).expect(QStringLiteral("Registro não localizado!"));
    RoteiroJanelas roteiro;
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    QVERIFY(roteiro.abertas().isEmpty());
    // The save does not bring the deleted order back.
    QCOMPARE(linhaDaOrdem(k), QStringLiteral("<none>"));
    QVERIFY(ordem().window()->isVisible());
}

void TestFechamento::paidInstalmentIsNeverDeleted_data()
{
    // "concluida" tells whether the order is saved with its tick or unticked first; both ways
    // delete the old instalments and must meet the same refusal.
    QTest::addColumn<bool>("concluida");
    QTest::addColumn<QString>("tipo");
    QTest::newRow("saved concluded, settled in part") << true << "P";
    QTest::newRow("saved not concluded, settled in full") << false << "I";
}

void TestFechamento::paidInstalmentIsNeverDeleted()
{
    QFETCH(bool, concluida);
    QFETCH(QString, tipo);
    const int k = abreOrdem(condicao(QStringLiteral("30 \\ 60")), "120", 1);
    // This one has no settlement and could be deleted by itself. It has to survive too, because
    // the refusal keeps the plan as a whole.
    insereParcela(k, QStringLiteral("1/2"), "60", QDate(2013, 5, 26));
    const int paga = insereParcela(k, QStringLiteral("2/2"), "60", QDate(2013, 6, 25));
    // Having a settlement is what protects the instalment: both kinds, in part and in full, lead
    // to the same message.
    insereBaixa(paga, "20", tipo.toLatin1().constData(), QDateTime(QDate(2013, 5, 2), QTime(10, 0)));
    const QStringList antes = parcelas(k);
    const QString ordemAntes = linhaDaOrdem(k);
    if (!concluida)
        QTest::mouseClick(marca("Check1"), Qt::LeftButton, {}, QPoint(8, marca("Check1")->height() / 2));
    BoxScript boxes;
    // The question belongs to a concluded save only; without the tick the message is the first and
    // only box.
    if (concluida)
        boxes.expect(Concluir, Answer::Yes);
    boxes.expect(EmUso);
    RoteiroJanelas roteiro;
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    QVERIFY(roteiro.abertas().isEmpty());
    QCOMPARE(parcelas(k), antes);
    QCOMPARE(conta(QStringLiteral("select count(*) from baixa_conta_receber where nconta_receber = ?"), {paga}), 1);
    QCOMPARE(linhaDaOrdem(k), ordemAntes);
    QVERIFY(ordem().window()->isVisible());
}

void TestFechamento::refusedCreditClosingKeepsTheWindow()
{
    const int cond = condicao(QStringLiteral("30 \\ 60 \\ 90"));
    const int k = abreOrdem(cond, "300");
    // The third instalment is refused: neither the first two nor the order's rewrite stay.
    recusa(QStringLiteral("conta_receber"), QStringLiteral("insert"), QStringLiteral("Parcela recusada"),
           QStringLiteral("new.cparcela = '3/3'"));
    recusa(QStringLiteral("ordem"), QStringLiteral("update"), QStringLiteral("Não deve chegar aqui"),
           QStringLiteral("new.cobs = 'reescrita'"));
    conclui();
    BoxScript boxes;
    boxes.expect(Concluir, Answer::Yes).expect(Confirma, Answer::Yes).expect(QStringLiteral("Parcela recusada"))
        .expect(Emitir, Answer::No);
    bool abertaAposRecusa = false;
    QString ordemDuranteJanela, ordemAposRecusa;
    RoteiroJanelas roteiro;
    roteiro.quando(QStringLiteral("FrmFechamentoVendaPrazo"), [&](QWidget *janela) {
        // Read before "&Gravar" and again after the refusal, so the comparison covers the closing
        // window's save alone and not the earlier one by the order window.
        ordemDuranteJanela = linhaDaOrdem(k);
        QTest::mouseClick(ctl<QPushButton>(prazo(), "CmdOk"), Qt::LeftButton);
        abertaAposRecusa = janela->isVisible();
        ordemAposRecusa = linhaDaOrdem(k);
        // The window survives the refusal and has to be left by hand, after which the print
        // question comes as usual.
        QTest::mouseClick(ctl<QPushButton>(prazo(), "CmdSair"), Qt::LeftButton);
    });
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    QVERIFY(abertaAposRecusa);
    QVERIFY(parcelas(k).isEmpty());
    QCOMPARE(ordemAposRecusa, ordemDuranteJanela);
    // The order window had saved the conclusion before the closing window opened, so a refused
    // plan does not undo it: the order stays concluded without instalments.
    QCOMPARE(valor("select nconcluida from ordem where ncodigo = ?", {k}).toInt(), 1);
}

void TestFechamento::refusedCashClosingWritesNeither()
{
    const int k = abreOrdem(1, "100");
    // A settlement of 80 is refused; once "Valor pago" is the whole total, it goes through.
    recusa(QStringLiteral("baixa_conta_receber"), QStringLiteral("insert"), QStringLiteral("Baixa recusada"),
           QStringLiteral("new.nvalor_baixa = 80"));
    conclui();
    BoxScript boxes;
    boxes.expect(Concluir, Answer::Yes).expect(QStringLiteral("Baixa recusada")).expect(Emitir, Answer::No);
    bool abertaAposRecusa = false;
    // Starts at a value no count can give; if the handler never ran, the comparison with 0 would
    // fail.
    int parcelasAposRecusa = -1;
    RoteiroJanelas roteiro;
    roteiro.quando(QStringLiteral("FrmPagamentoDaVenda"), [&](QWidget *janela) {
        preenche(vista(), "Text2", QStringLiteral("80"));
        QTest::mouseClick(ctl<QPushButton>(vista(), "Command6"), Qt::LeftButton);
        abertaAposRecusa = janela->isVisible();
        // The instalment is written in the same save as its settlement, so when the settlement is
        // refused no instalment may remain either.
        parcelasAposRecusa = conta(QStringLiteral("select count(*) from conta_receber"));
        preenche(vista(), "Text2", QStringLiteral("100"));
        QTest::mouseClick(ctl<QPushButton>(vista(), "Command6"), Qt::LeftButton);
    });
    grava(roteiro);
    QVERIFY_BOXES(boxes);
    QVERIFY(abertaAposRecusa);
    QCOMPARE(parcelasAposRecusa, 0);
    QCOMPARE(parcelas(k), QStringList{"1/1 | " + hoje() + " | R$ 100,00 | 1 | 0"});
    // The second try leaves exactly one instalment and one settlement, with no remains of the
    // first.
    QCOMPARE(conta(QStringLiteral("select count(*) from baixa_conta_receber")), 1);
}

// ---------------------------------------------------------------- the printed order

void TestFechamento::dueDateList_data()
{
    QTest::addColumn<int>("quantas");
    QTest::addColumn<QString>("esperado");
    // Without instalments the formula is still set, to an empty text, so nothing from an earlier
    // print can stay in it.
    QTest::newRow("none") << 0 << "Vencimentos=''";
    QTest::newRow("one") << 1 << "Vencimentos='Vencimento: 26/05/2013 Valor: R$ 1.234,50'";
    // Entries are joined by " ||  ", with none after the last. The amounts cover a thousands
    // separator, a whole number and a value below one.
    QTest::newRow("three")
        << 3
        << "Vencimentos='Vencimento: 26/05/2013 Valor: R$ 1.234,50 ||  Vencimento: 25/06/2013 Valor: R$ 50,00 ||  "
           "Vencimento: 25/07/2013 Valor: R$ 0,33'";
}

void TestFechamento::dueDateList()
{
    QFETCH(int, quantas);
    QFETCH(QString, esperado);
    // No item and no open window are needed: the due dates come from the stored instalments of the
    // order.
    const int k = insereOrdem(1, "100", 1);
    const QList<QPair<const char *, QDate>> todas = {
        {"1234.5", QDate(2013, 5, 26)}, {"50", QDate(2013, 6, 25)}, {"0.33", QDate(2013, 7, 25)}};
    // The label "x" must not show up in the result, which holds only dates and values.
    for (int i = 0; i < quantas; ++i)
        insereParcela(k, QStringLiteral("x"), todas[i].first, todas[i].second);
    BoxScript boxes;
    // Fills the report control without asking anything or opening a window, so its values can be
    // read directly afterwards.
    QVERIFY(prepara_ordem(k));
    QVERIFY_BOXES(boxes);
    QCOMPARE(cr().formulas[2], esperado);
    QCOMPARE(cr().reportFileName, arquivo_relatorio(2));
    QCOMPARE(cr().selectionFormula, QStringLiteral("{view_ordem.codigo_ordem}=%1").arg(k));
}

void TestFechamento::printAnsweredNoPrintsNothing()
{
    const int k = insereOrdem(1, "100", 1);
    // The report control outlives a single print, so it is emptied first; otherwise values from
    // before could pass for a print that was not wanted, or hide one.
    limpa_relatorio();
    BoxScript boxes;
    boxes.expect(Emitir, Answer::No);
    RoteiroJanelas roteiro;
    // Here the function is called directly, without the order window, and asks the print question
    // itself.
    roteiro.executa([k] { imprime_ordem(k); });
    QVERIFY_BOXES(boxes);
    QVERIFY(roteiro.abertas().isEmpty());
    // After "No" the control is still empty, so the question comes before anything of the report
    // is prepared.
    QCOMPARE(cr().selectionFormula, QString());
    QCOMPARE(cr().formulas[2], QString());
}

// Supplies main() with the application object the windows need. The moc include below is required
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestFechamento)
#include "tst_fechamento.moc"
