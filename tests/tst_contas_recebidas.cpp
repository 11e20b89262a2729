// The received-instalments list: the settlement period over whole days, the
// client filters, the settlements shown without deletion, and the reopening
// that makes an instalment pending again, its full settlements deleted and
// its partial ones kept, as one change.

#include "Parcelas.h"
#include "forms/DatePicker.h"
#include "forms/Grid.h"
#include "frame/FrmConsulta.h"
#include "frame/Inicio.h"
#include "receivables/FrmContasReceber.h"
#include "receivables/FrmContasRecebidas.h"
#include "receivables/FrmMostraBaixaContaPaga.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using forms::msg::Answer;
using namespace testing;

namespace {

const QString Pergunta = QStringLiteral("Deseja tornar essa parcela pendente novamente?");
const QString Sucesso = QStringLiteral("O processo de abertura foi concluído com sucesso!");

// The order is that of the entries in Combo1: escolhe() uses the number as a count of Down
// presses, and filters_data() passes it on as an int. PorClienteEPeriodo is 3, so it must stay the
// fourth entry of the combo.
enum Filtro { Todas, PorPeriodo, PorCliente, PorClienteEPeriodo };

FrmContasRecebidas &form() { return forms::instance<FrmContasRecebidas>(); }
FrmMostraBaixaContaPaga &baixas() { return forms::instance<FrmMostraBaixaContaPaga>(); }

forms::Grid *grade() { return ctl<forms::Grid>(form(), "Grid1"); }
QPushButton *botao(const char *name) { return ctl<QPushButton>(form(), name); }

// Picks a filter by keyboard, as a user does. Home first goes back to entry 0, so the result does
// not depend on the filter chosen before; then each Down moves one entry on. A failed QCOMPARE
// leaves this helper alone, not the test that called it, though the test is still marked as
// failed.
void escolhe(int indice)
{
    QComboBox *c = ctl<QComboBox>(form(), "Combo1");
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < indice; ++i)
        QTest::keyClick(c, Qt::Key_Down);
    QCOMPARE(c->currentIndex(), indice);
}

void mostrar() { QTest::mouseClick(botao("Command1"), Qt::LeftButton); }

// The list with every received instalment, the row `linha` current.
void listaTodas(int linha)
{
    mostra(form());
    escolhe(Todas);
    mostrar();
    clicaLinha(grade(), linha);
}

// Sets both ends of the period, each one a whole day that counts. It does not list: mostrar() has
// to follow before the grid shows the new period.
void periodo(QDate de, QDate ate)
{
    ctl<forms::DatePicker>(form(), "DTPicker1")->setValue(de);
    ctl<forms::DatePicker>(form(), "DTPicker2")->setValue(ate);
}

// Shares its name with the form accessor above, but asks the database how many settlements of one
// type an instalment has: "I" for full ones, "P" for partial ones. This checks the effect of a
// reopening without going through the list under test.
int baixas(int parcela, const char *tipo)
{
    return conta(QStringLiteral("select count(*) from baixa_conta_receber where nconta_receber = ? and ctipo_baixa = ?"),
                 {parcela, QString::fromLatin1(tipo)});
}

// The settled mark as stored: 1 for a received instalment, 0 for a pending one.
int pago(int parcela)
{
    return conta(QStringLiteral("select npago from conta_receber where ncodigo = ?"), {parcela});
}

} // namespace

// All tests share the six instalments that init() inserts, and Qt Test runs init() and cleanup()
// around each test function and each data row, so a reopening in one row leaves nothing for the
// next. Expected totals, positions and orders are worked out from those six, so a change to one of
// them touches several tests.
class TestContasRecebidas : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    // The base class goes first, as the inserts need its database. By time of settlement the five
    // received instalments run janeiro, vista, partes, tarde, marco, and this is the order the
    // lists are checked against; grid row 3 is therefore m_partes.
    void init()
    {
        ProgramTest::init();
        m_ana = insereCliente(QStringLiteral("Ana Lúcia"));
        m_beto = insereCliente(QStringLiteral("Beto Peças"));
        const int ordemAna = insereOrdem(m_ana);
        const int ordemBeto = insereOrdem(m_beto);
        // A cash closing: settled at midnight of the day it was closed.
        m_vista = insereParcela(ordemAna, QStringLiteral("1/1"), "80", QDate(2013, 2, 1), 1);
        // Midnight is the lower edge of the first day: a period from 1 February has to include
        // this very moment, so a strict "later than" would lose it.
        insereBaixa(m_vista, "80", "I", QDateTime(QDate(2013, 2, 1), QTime(0, 0)));
        // Two partial settlements and a full one.
        m_partes = insereParcela(ordemBeto, QStringLiteral("1/2"), "100", QDate(2013, 2, 10), 1);
        insereBaixa(m_partes, "20", "P", QDateTime(QDate(2013, 2, 5), QTime(10, 0)));
        insereBaixa(m_partes, "30", "P", QDateTime(QDate(2013, 2, 8), QTime(11, 0)), 1);
        // 20 + 30 + 50 settle the 100 in full. The last argument is the form of payment: none
        // given shows as "Dinheiro", 1 as "Cheque" and 2 as "Cartão de crédito" in the settlements
        // dialog.
        insereBaixa(m_partes, "50", "I", QDateTime(QDate(2013, 2, 28), QTime(23, 59, 0)), 2);
        // Settled in the last half-minute of the month.
        m_tarde = insereParcela(ordemBeto, QStringLiteral("2/2"), "100", QDate(2013, 3, 10), 1);
        // Half a minute after the last settlement of m_partes: it fixes the order of the two
        // within one day, and it would be missed by a period that ends at 23:59:00.
        insereBaixa(m_tarde, "100", "I", QDateTime(QDate(2013, 2, 28), QTime(23, 59, 30)));
        // Outside February on either side.
        m_janeiro = insereParcela(ordemAna, QStringLiteral("1/1"), "10", QDate(2013, 1, 31), 1);
        // One second before February begins; its counterpart m_marco is settled at the first
        // moment after February ends. A period of 1 to 28 February must leave out both.
        insereBaixa(m_janeiro, "10", "I", QDateTime(QDate(2013, 1, 31), QTime(23, 59, 59)));
        m_marco = insereParcela(ordemAna, QStringLiteral("1/1"), "12", QDate(2013, 3, 1), 1);
        insereBaixa(m_marco, "12", "I", QDateTime(QDate(2013, 3, 1), QTime(0, 0)));
        // Still open: never listed here.
        m_aberta = insereParcela(ordemAna, QStringLiteral("1/1"), "70", QDate(2013, 2, 15));
        // The partial settlement falls inside February, so a list that looked at settlements
        // without asking whether the instalment is received would wrongly show this one.
        insereBaixa(m_aberta, "5", "P", QDateTime(QDate(2013, 2, 15), QTime(8, 0)));
    }
    // The forms come from forms::instance() and do not belong to a test, so they are unloaded here
    // whichever of them the test showed: the dialogs and the open list first, then the list
    // itself, and the base class's own cleanup last.
    void cleanup()
    {
        baixas().unload();
        forms::instance<FrmConsulta>().unload();
        forms::instance<FrmContasReceber>().unload();
        form().unload();
        ProgramTest::cleanup();
    }

    void openingShowsAnEmptyListForToday();
    void allListsByTheTimeOfSettlement();
    void filters_data();
    void filters();
    void clientFilterWithoutClientAsksForOne();
    void clientLookupIsTheGenericOne();
    void settlementsCannotBeDeletedFromHere_data();
    void settlementsCannotBeDeletedFromHere();
    void reopening_data();
    void reopening();
    void reopeningNotConfirmedChangesNothing();
    void reopeningAnInstalmentDeletedElsewhere();
    void refusedReopeningKeepsTheFullSettlement();

private:
    // Keys given by the database, set anew by init() before each test; the zeros are no valid
    // keys.
    int m_ana = 0, m_beto = 0, m_vista = 0, m_partes = 0, m_tarde = 0, m_janeiro = 0, m_marco = 0, m_aberta = 0;
};

// Opening the form must not run a query: the grid stays empty, the totals are zero and the buttons
// that act on an instalment are disabled until "Mostrar" is clicked.
void TestContasRecebidas::openingShowsAnEmptyListForToday()
{
    testing::BoxScript boxes;
    mostra(form());
    QCOMPARE(form().window()->findChild<QLabel *>(QStringLiteral("CabecalhoTexto"))->text(),
             QStringLiteral("Contas recebidas"));
    QCOMPARE(ctl<QComboBox>(form(), "Combo1")->currentText(), QStringLiteral("Por período"));
    QCOMPARE(ctl<forms::DatePicker>(form(), "DTPicker1")->value(), QDate::currentDate());
    QCOMPARE(ctl<forms::DatePicker>(form(), "DTPicker2")->value(), QDate::currentDate());
    // Eighteen rows with nothing listed: the header and blank filler rows are counted too. The
    // number of grid rows says nothing about the number of instalments, which is why the tests use
    // listados() and Text2.
    QCOMPARE(grade()->rows(), 18);
    QCOMPARE(grade()->cols(), 10);
    QCOMPARE(listados(grade()), QList<int>());
    QCOMPARE(grade()->textMatrix(0, 8), QStringLiteral("Liquidação"));
    QCOMPARE(grade()->textMatrix(0, 9), QStringLiteral("Codigo da compra ou da entrada"));
    // Columns of width 0 still hold data: column 0 has the instalment's key and column 1 the
    // client's, which allListsByTheTimeOfSettlement() reads back.
    for (int c : {0, 1, 9})
        QCOMPARE(grade()->colWidth(c), 0);
    QCOMPARE(grade()->colWidth(2), 3200);
    QVERIFY(!botao("Command2")->isEnabled());
    QVERIFY(!botao("Command3")->isEnabled());
    QVERIFY(!form().window()->findChild<QPushButton *>(QStringLiteral("Command6")));
    QCOMPARE(ctl(form(), "Text1")->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(ctl(form(), "Text2")->text(), QStringLiteral("0"));
    QVERIFY_BOXES(boxes);
}

void TestContasRecebidas::allListsByTheTimeOfSettlement()
{
    testing::BoxScript boxes;
    mostra(form());
    escolhe(Todas);
    mostrar();
    // m_partes and m_tarde are both settled on 28 February, at 23:59:00 and 23:59:30, so ordering
    // by the day alone would not guarantee this sequence.
    QCOMPARE(listados(grade()), (QList<int>{m_janeiro, m_vista, m_partes, m_tarde, m_marco}));
    // The amount received is every settlement's; the settlement date the latest one's.
    QStringList partes;
    for (int c = 0; c < 10; ++c)
        partes << grade()->textMatrix(3, c);
    // Column 7 is 20 + 30 + 50 and column 8 the latest of 5, 8 and 28 February. Column 9 is
    // compared with itself, which keeps the list at ten entries; its real check is the one below,
    // that it is not empty.
    QCOMPARE(partes, (QStringList{QString::number(m_partes), QString::number(m_beto), QStringLiteral("Beto Peças"),
                                  QStringLiteral("10/02/2013"), QStringLiteral("R$ 100,00"), QString::number(m_partes),
                                  QStringLiteral("1/2"), QStringLiteral("R$ 100,00"), QStringLiteral("28/02/2013"),
                                  grade()->textMatrix(3, 9)}));
    QVERIFY(!grade()->textMatrix(3, 9).isEmpty());
    QCOMPARE(ctl(form(), "Text2")->text(), QStringLiteral("5"));
    // 10 + 80 + 100 + 100 + 12 = 302. The 5 already paid on the open instalment is not part of it.
    QCOMPARE(ctl(form(), "Text1")->text(), QStringLiteral("R$ 302,00"));
    // The focus stays on "Mostrar".
    QCOMPARE(foco(), botao("Command1"));
    QVERIFY(botao("Command2")->isEnabled());
    QVERIFY_BOXES(boxes);
}

// Qt Test calls this before init(), when the keys of the coming row do not exist yet. The rows
// therefore name clients and instalments by words, which filters() turns into keys.
void TestContasRecebidas::filters_data()
{
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QDate>("de");
    QTest::addColumn<QDate>("ate");
    QTest::addColumn<QString>("esperadas");
    const QDate fev1(2013, 2, 1), fev28(2013, 2, 28);
    // Every settlement of the last day counts, to its last second.
    QTest::newRow("February, whole days") << int(PorPeriodo) << "" << fev1 << fev28 << "vista partes tarde";
    // Both settlements lie in the last minute of this day, so an upper limit taken as midnight at
    // its start would give an empty list.
    QTest::newRow("the last day alone") << int(PorPeriodo) << "" << fev28 << fev28 << "partes tarde";
    QTest::newRow("the first day alone") << int(PorPeriodo) << "" << fev1 << fev1 << "vista";
    // These are the days of the two partial settlements of m_partes. Its last settlement is on the
    // 28th, and that one decides the period it belongs to.
    QTest::newRow("a partial settlement's day does not count") << int(PorPeriodo) << "" << QDate(2013, 2, 5)
                                                               << QDate(2013, 2, 8) << "";
    // The period is set to 28 February although the filter is by client alone. None of the three
    // was settled that day, so their being listed shows that the dates are ignored.
    QTest::newRow("client") << int(PorCliente) << "ana" << fev28 << fev28 << "janeiro vista marco";
    QTest::newRow("client and period") << int(PorClienteEPeriodo) << "beto" << fev28 << fev28 << "partes tarde";
    QTest::newRow("client and period, nothing") << int(PorClienteEPeriodo) << "ana" << fev28 << fev28 << "";
}

void TestContasRecebidas::filters()
{
    QFETCH(int, filtro);
    QFETCH(QString, cliente);
    QFETCH(QDate, de);
    QFETCH(QDate, ate);
    QFETCH(QString, esperadas);
    const QHash<QString, int> contas = {{QStringLiteral("vista"), m_vista}, {QStringLiteral("partes"), m_partes},
                                        {QStringLiteral("tarde"), m_tarde}, {QStringLiteral("janeiro"), m_janeiro},
                                        {QStringLiteral("marco"), m_marco}};
    QList<int> esperado;
    // Without SkipEmptyParts an empty expectation would split into one empty word, look up as 0
    // and ask for an instalment with key 0 where none is meant.
    for (const QString &n : esperadas.split(u' ', Qt::SkipEmptyParts))
        esperado << contas.value(n);
    testing::BoxScript boxes;
    mostra(form());
    escolhe(filtro);
    if (!cliente.isEmpty())
        preenche(form(), "Text10", QString::number(cliente == QLatin1String("ana") ? m_ana : m_beto));
    periodo(de, ate);
    mostrar();
    // The lists are compared in order, so the words of each data row must stand in order of
    // settlement.
    QCOMPARE(listados(grade()), esperado);
    QCOMPARE(ctl(form(), "Text2")->text(), QString::number(esperado.size()));
    QVERIFY_BOXES(boxes);
}

void TestContasRecebidas::clientFilterWithoutClientAsksForOne()
{
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Informe o cliente!"));
    mostra(form());
    escolhe(PorClienteEPeriodo);
    mostrar();
    QVERIFY_BOXES(boxes);
    // With no client given, the form must not fall back to listing every client: the grid stays as
    // empty as it was on opening.
    QCOMPARE(listados(grade()), QList<int>());
}

void TestContasRecebidas::clientLookupIsTheGenericOne()
{
    testing::BoxScript boxes;
    mostra(form());
    escolhe(PorCliente);
    QString tipo;
    // The click on Command5 does not return while the lookup is open, so the steps inside it are
    // queued beforehand and run from the dialog's own event loop. A failed check in the lambda
    // leaves just the lambda; the comparisons after the click then catch it, as tipo is still
    // empty.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        QVERIFY(modal && modal->objectName() == QLatin1String("FrmConsulta"));
        FrmConsulta &consulta = forms::instance<FrmConsulta>();
        tipo = consulta.cTipoConsula;
        auto *g = consulta.control<forms::Grid>(QStringLiteral("Grid1"));
        // Row 0 is the header. The row is found by its key, not its position, and the third
        // argument makes the click a double one, which takes the client over into Text10 and
        // Text15.
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 0) == QString::number(m_beto))
                clicaLinha(g, r, true);
    });
    QTest::mouseClick(botao("Command5"), Qt::LeftButton);
    QCOMPARE(tipo, QStringLiteral("Clientes"));
    QCOMPARE(ctl(form(), "Text10")->text(), QString::number(m_beto));
    QCOMPARE(ctl(form(), "Text15")->text(), QStringLiteral("Beto Peças"));
    mostrar();
    QCOMPARE(listados(grade()), (QList<int>{m_partes, m_tarde}));
    QVERIFY_BOXES(boxes);
}

void TestContasRecebidas::settlementsCannotBeDeletedFromHere_data()
{
    QTest::addColumn<bool>("duplo");
    QTest::newRow("Mostrar Baixas") << false;
    QTest::newRow("double click") << true;
}

void TestContasRecebidas::settlementsCannotBeDeletedFromHere()
{
    QFETCH(bool, duplo);
    testing::BoxScript boxes;
    listaTodas(3);
    // Starts as true so that the test fails if the queued steps never get to read the button.
    bool excluir = true;
    QStringList tipos;
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        QVERIFY(modal && modal == baixas().window());
        excluir = ctl<QPushButton>(baixas(), "CmdExcluir")->isEnabled();
        auto *g = ctl<forms::Grid>(baixas(), "Grid1");
        for (int r = 1; r < g->rows() && !g->textMatrix(r, 0).isEmpty(); ++r)
            tipos << g->textMatrix(r, 5) + u' ' + g->textMatrix(r, 6);
        // The dialog has to be closed from inside: the click or double click that opened it is
        // still waiting for it.
        QTest::keyClick(foco(), Qt::Key_Escape);
    });
    if (duplo) {
        // The model does not count the header, so its row 2 is grid row 3, the row of m_partes.
        // Column 2 is used because columns 0 and 1 have width 0 and offer no place to click.
        const QModelIndex i = grade()->model()->index(2, 2);
        QTest::mouseDClick(grade()->viewport(), Qt::LeftButton, {}, grade()->visualRect(i).center());
    } else {
        QTest::mouseClick(botao("Command3"), Qt::LeftButton);
    }
    QTRY_VERIFY(!baixas().isLoaded());
    QVERIFY(!excluir);
    QCOMPARE(baixas().ctipo_conta, QStringLiteral("pagas"));
    QCOMPARE(tipos, (QStringList{QStringLiteral("Parcial Dinheiro"), QStringLiteral("Parcial Cheque"),
                                 QStringLiteral("Integral Cartão de crédito")}));
    // A double click on an empty row opens nothing.
    clicaLinha(grade(), 12, true);
    // Row 12 lies within the grid's 18 rows but below the five instalments listed, so there is no
    // key to open the dialog with.
    QVERIFY(!baixas().isLoaded());
    QVERIFY_BOXES(boxes);
}

void TestContasRecebidas::reopening_data()
{
    QTest::addColumn<QString>("qual");
    QTest::addColumn<int>("parciais");
    QTest::addColumn<QString>("pagoDepois"); // "Valor pago" in the open list afterwards
    // Once the full settlement of 50 is deleted, 20 + 30 remain as paid. The cash closing has a
    // single full settlement, so nothing remains.
    QTest::newRow("two partial and a full settlement") << "partes" << 2 << "R$ 50,00";
    QTest::newRow("a cash closing") << "vista" << 0 << "R$ 0,00";
}

void TestContasRecebidas::reopening()
{
    QFETCH(QString, qual);
    QFETCH(int, parciais);
    QFETCH(QString, pagoDepois);
    const int parcela = qual == QLatin1String("partes") ? m_partes : m_vista;
    testing::BoxScript boxes;
    boxes.expect(Pergunta, Answer::Yes);
    boxes.expect(Sucesso);
    mostra(form());
    // A filter other than "all" is used so that the second listing can be told apart: if the
    // period were dropped, janeiro and marco would appear.
    escolhe(PorPeriodo);
    periodo(QDate(2013, 2, 1), QDate(2013, 2, 28));
    mostrar();
    const QList<int> antes = listados(grade());
    // listados() counts from 0 and the grid's data rows from 1: vista at index 0 is row 1, partes
    // at index 1 is row 2.
    clicaLinha(grade(), int(antes.indexOf(parcela)) + 1);
    QTest::mouseClick(botao("Command2"), Qt::LeftButton);
    // Comes before shown() is indexed, as at(1) is valid only if both boxes appeared.
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().at(0).buttons, forms::msg::Buttons::YesNo);
    QCOMPARE(boxes.shown().at(0).icon, forms::msg::Icon::None);
    QCOMPARE(boxes.shown().at(1).icon, forms::msg::Icon::Information);
    QCOMPARE(pago(parcela), 0);
    QCOMPARE(baixas(parcela, "I"), 0);
    QCOMPARE(baixas(parcela, "P"), parciais);
    // Listed again with the same filter, without the reopened instalment.
    QList<int> depois = antes;
    depois.removeAll(parcela);
    QCOMPARE(listados(grade()), depois);
    QCOMPARE(grade()->rows(), 18);
    // Nothing else changed.
    QCOMPARE(baixas(m_tarde, "I"), 1);
    QCOMPARE(pago(m_tarde), 1);
    form().unload();

    // The instalment is pending again, with its partial settlements as paid.
    FrmContasReceber &abertas = forms::instance<FrmContasReceber>();
    mostra(abertas);
    auto *filtro = ctl<QComboBox>(abertas, "Combo1");
    filtro->setFocus();
    QTest::keyClick(filtro, Qt::Key_Home);
    QTest::mouseClick(ctl<QPushButton>(abertas, "Command1"), Qt::LeftButton);
    auto *g = ctl<forms::Grid>(abertas, "Grid1");
    QVERIFY(listados(g).contains(parcela));
    const int r = int(listados(g).indexOf(parcela)) + 1;
    QCOMPARE(g->textMatrix(r, 6), pagoDepois);
}

// The script holds the question alone: a success box after "No" would be one box too many.
void TestContasRecebidas::reopeningNotConfirmedChangesNothing()
{
    testing::BoxScript boxes;
    boxes.expect(Pergunta, Answer::No);
    listaTodas(3);
    QTest::mouseClick(botao("Command2"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(pago(m_partes), 1);
    QCOMPARE(baixas(m_partes, "I"), 1);
    QCOMPARE(listados(grade()).size(), 5);
}

// The list is loaded before the deletion, so the grid still offers a row the database no longer
// has. The reopening then finds no instalment to change, and must say so instead of reporting
// success.
void TestContasRecebidas::reopeningAnInstalmentDeletedElsewhere()
{
    testing::BoxScript boxes;
    boxes.expect(Pergunta, Answer::Yes);
    boxes.expect(QStringLiteral("Registro não localizado!"));
    listaTodas(3);
    data::Connection outra;
    banco().connectWorkstation(outra);
    // An instalment with settlements goes only once they have gone.
    outra.execute(data::SqlStatement("delete from baixa_conta_receber where nconta_receber = ?", {m_partes}));
    outra.execute(data::SqlStatement("delete from conta_receber where ncodigo = ?", {m_partes}));
    outra.close();
    QTest::mouseClick(botao("Command2"), Qt::LeftButton);
    // No success is claimed, and the list no longer shows it.
    QVERIFY_BOXES(boxes);
    QCOMPARE(listados(grade()), (QList<int>{m_janeiro, m_vista, m_tarde, m_marco}));
}

void TestContasRecebidas::refusedReopeningKeepsTheFullSettlement()
{
    // The database refuses to mark the instalment pending, after its full settlement was deleted.
    conexao.execute(data::SqlStatement("create exception e_teste '{ini}Parcela bloqueada.{ini}'"));
    // The exception has to exist before a trigger can name it. The trigger fires on update alone,
    // so deleting the full settlement succeeds and the refusal comes at the later step, when the
    // instalment is marked pending.
    conexao.execute(data::SqlStatement("create trigger bloqueia for conta_receber before update as "
                                       "begin exception e_teste; end"));
    testing::BoxScript boxes;
    boxes.expect(Pergunta, Answer::Yes);
    // The box shows the text between the two {ini} marks of the database's message, without the
    // marks or the error code.
    boxes.expect(QStringLiteral("Parcela bloqueada."));
    listaTodas(3);
    QTest::mouseClick(botao("Command2"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(form().isLoaded() && form().window()->isVisible());
    QCOMPARE(pago(m_partes), 1);
    // The full settlement is there again because its deletion was in the same transaction as the
    // refused update and was rolled back with it. Two separate commits would leave the instalment
    // marked as received with 50 of its 100 missing.
    QCOMPARE(baixas(m_partes, "I"), 1);
    QCOMPARE(baixas(m_partes, "P"), 2);
    QCOMPARE(listados(grade()).size(), 5);
}

// The forms are widgets, so the main function made here creates a QApplication. The .moc include
// below is needed because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestContasRecebidas)
#include "tst_contas_recebidas.moc"
