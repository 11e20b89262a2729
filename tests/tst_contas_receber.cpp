// The open-instalments list, driven as a clerk drives it: the filters with
// their period and client, the list from the view with what is still open of
// each instalment and the total, the events that empty it, the client code
// (the reserved client 1 included) and its lookup, and the moving of a due
// date through the input box.

#include "Parcelas.h"
#include "forms/DatePicker.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "locale/Regional.h"
#include "receivables/FrmBaixaContasReceber.h"
#include "receivables/FrmContasReceber.h"
#include "registrations/FrmConsultaClientes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using forms::msg::Answer;
using namespace testing;

namespace {

const QString Titulo = QString::fromUtf8(TituloAplicacao);
const QString NaoLocalizado = QStringLiteral("Registro não localizado!");
const QString InformeCliente = QStringLiteral("Informe o cliente!");
const QString Pergunta = QStringLiteral("Informe a nova data de vencimento dessa parcela:");

// The values are the positions of the entries in Combo1, since escolhe() turns them into key
// presses and compares them with currentIndex(). Reordering the combo's entries means reordering
// this enum.
enum Filtro { Todas, PorPeriodo, PorCliente, PorClienteEPeriodo };

FrmContasReceber &form() { return forms::instance<FrmContasReceber>(); }

template<class T = QLineEdit>
T *ctl(const char *name)
{
    // The qualification is needed: inside this template the plain name finds the template itself,
    // which hides the two-argument helper of the testing namespace.
    return testing::ctl<T>(form(), name);
}

forms::Grid *grade() { return ctl<forms::Grid>("Grid1"); }
QComboBox *filtro() { return ctl<QComboBox>("Combo1"); }
forms::DatePicker *inicio() { return ctl<forms::DatePicker>("DTPicker1"); }
forms::DatePicker *fim() { return ctl<forms::DatePicker>("DTPicker2"); }
QPushButton *botao(const char *name) { return ctl<QPushButton>(name); }

// Chooses the filter from the keyboard, as a clerk picks it in the closed list.
void escolhe(int indice)
{
    // Picks by position: Home goes to the first entry and each Down moves one further, so
    // PorCliente (2) takes Home and two Downs. Passing over other entries counts as choosing a
    // filter, and choosing one empties the client boxes, so tests call this before they fill in
    // Text10.
    QComboBox *c = filtro();
    QTest::mouseClick(c, Qt::LeftButton);
    // The click may leave the list dropped down. It is closed first so that Home and Down go to
    // the closed combo and not to the popup.
    if (QApplication::activePopupWidget())
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < indice; ++i)
        QTest::keyClick(c, Qt::Key_Down);
    // A failed QCOMPARE returns only from this helper. The test that called it is marked as failed
    // but runs on with its next statement.
    QCOMPARE(c->currentIndex(), indice);
}

void mostrar() { QTest::mouseClick(botao("Command1"), Qt::LeftButton); }

// The row buttons: "Realizar Baixa", "Mostrar Baixas", "Alterar venc.".
bool botoesLinha()
{
    const bool a = botao("Command2")->isEnabled();
    const bool b = botao("Command3")->isEnabled();
    const bool c = botao("Command6")->isEnabled();
    // Two comparisons cover all three buttons, because a == b and b == c give a == c. A mixed
    // state such as on, on, off is logged and then reported as false, so true means that all three
    // are enabled.
    if (a != b || b != c)
        qWarning("the row buttons disagree");
    return a && b && c;
}

// Gives the row's cells as displayed text, hidden columns included. Row 0 holds the headings, so
// the first instalment is linha(1).
QStringList linha(int r)
{
    QStringList cells;
    for (int c = 0; c < grade()->cols(); ++c)
        cells << grade()->textMatrix(r, c);
    return cells;
}

// Closes the period's calendar, as a clerk does who opened it and changed nothing.
void abreEFechaCalendario(forms::DatePicker *p)
{
    // F4 acts on the focused picker, so the focus is set first. Both waits are needed because the
    // popup may appear or vanish only after further events have been processed.
    p->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(p, Qt::Key_F4);
    QTRY_VERIFY(p->isDroppedDown());
    QWidget *calendario = QApplication::activePopupWidget();
    QVERIFY(calendario);
    // The key goes to the child that holds the focus inside the calendar, as a real key press
    // would, and not to the popup frame around it.
    QTest::keyClick(calendario->findChild<QCalendarWidget *>()->focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!p->isDroppedDown());
}

} // namespace

// Qt runs init() and cleanup() around each test function and again around each data row, so every
// case starts from the same clients and instalments. A test shows the window, picks a filter,
// fills in client and period, presses "Mostrar" and compares the grid, the count in Text2, the
// total in Text1 and the row buttons with the data that init() inserted. A change to those rows
// therefore changes the expected keys and sums in many tests.
class TestContasReceber : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    void init()
    {
        // The base set-up comes before the inserts, and cleanup() mirrors this by calling the base
        // clean-up last, after the windows have been unloaded.
        ProgramTest::init();
        m_maria = insereCliente(QStringLiteral("Maria Da Silva"));
        m_joao = insereCliente(QStringLiteral("João D'Ávila"));
        const int ordemMaria = insereOrdem(m_maria);
        const int ordemJoao = insereOrdem(m_joao);
        // Client 1 is used without being inserted here. Its order lets the tests check that
        // instalments of the reserved client are listed like those of the others.
        const int ordemReservado = insereOrdem(1);
        // Inserted out of due-date order on purpose.
        m_maria2 = insereParcela(ordemMaria, QStringLiteral("2/2"), "100", QDate(2013, 3, 10));
        m_maria1 = insereParcela(ordemMaria, QStringLiteral("1/2"), "100", QDate(2013, 2, 10));
        m_joao1 = insereParcela(ordemJoao, QStringLiteral("1/1"), "250.5", QDate(2013, 2, 28));
        m_reservado = insereParcela(ordemReservado, QStringLiteral("1/1"), "30", QDate(2013, 2, 1));
        // Settled in full: 99 due and 99 paid. Its due date lies between those of m_maria1 and
        // m_joao1, so if settled instalments were listed it would turn up in the full list as well
        // as in the February period.
        m_paga = insereParcela(ordemJoao, QStringLiteral("1/1"), "99", QDate(2013, 2, 15), 1);
        insereBaixa(m_paga, "99", "I", QDateTime(QDate(2013, 2, 15), QTime(10, 0)));
        // R$ 100,00 with R$ 40,00 paid in two parts.
        insereBaixa(m_maria1, "25", "P", QDateTime(QDate(2013, 2, 5), QTime(9, 30)));
        // 25 + 15 = 40 paid, which leaves 60 of the 100 open. With the payment of m_paga this
        // makes three rows in baixa_conta_receber, the number that the double-click test counts.
        insereBaixa(m_maria1, "15", "P", QDateTime(QDate(2013, 2, 6), QTime(16, 0)), 1);
    }
    void cleanup()
    {
        // The forms are reached through shared instances, so what one test leaves loaded would
        // still be there for the next. The two windows opened from the list go before the list
        // itself, and the calls are made even when a test never opened them.
        forms::instance<FrmBaixaContasReceber>().unload();
        forms::instance<FrmConsultaClientes>().unload();
        form().unload();
        ProgramTest::cleanup();
    }

    void openingShowsAnEmptyListForToday();
    void allListsEveryOpenInstalmentByDueDate();
    // Qt pairs a slot ending in _data with the slot of the same name: the first supplies the rows,
    // the second runs once for each of them.
    void filters_data();
    void filters();
    void clientFilterWithoutClientAsksForOne_data();
    void clientFilterWithoutClientAsksForOne();
    void clientCodeNamesTheClient_data();
    void clientCodeNamesTheClient();
    void clientLookupFillsTheCode();
    void eventsThatEmptyTheList_data();
    void eventsThatEmptyTheList();
    void reschedulingMovesTheDueDate_data();
    void reschedulingMovesTheDueDate();
    void reschedulingAnInstalmentDeletedElsewhere();
    void doubleClickOpensTheSettlementWithTheOpenAmount();
    void keysMoveThroughTheFilters();
    void failedListIsReportedAndTheWindowStays();
    void totalAddsTheAmountsAsTheListShowsThem();

private:
    // Keys of the rows inserted by init(), assigned anew before each run. They hold no usable
    // value while a _data slot runs, since Qt calls that slot before init().
    int m_maria = 0, m_joao = 0, m_maria1 = 0, m_maria2 = 0, m_joao1 = 0, m_reservado = 0, m_paga = 0;
};

void TestContasReceber::openingShowsAnEmptyListForToday()
{
    // In each test here the script is created, and its expected boxes queued, before the window is
    // shown. A modal box holds up the call that raised it, so its answer has to be ready
    // beforehand.
    testing::BoxScript boxes;
    mostra(form());
    QCOMPARE(form().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(form().window()->findChild<QLabel *>(QStringLiteral("CabecalhoTexto"))->text(),
             QStringLiteral("Contas a receber"));
    QCOMPARE(filtro()->currentText(), QStringLiteral("Por período"));
    QCOMPARE(filtro()->count(), 4);
    QCOMPARE(filtro()->itemText(3), QStringLiteral("Por cliente e período"));
    QCOMPARE(inicio()->value(), QDate::currentDate());
    QCOMPARE(fim()->value(), QDate::currentDate());
    QCOMPARE(inicio()->text(), regional::shortDate(QDate::currentDate()));
    // An empty grid still has 15 rows, the headings and 14 blank ones, and a list of four leaves
    // that number unchanged. Whether anything is listed is therefore judged by listados() and not
    // by rows().
    QCOMPARE(grade()->rows(), 15);
    QCOMPARE(listados(grade()), QList<int>());
    const QStringList titulos = {QStringLiteral("Codigo da conta"), QStringLiteral("Cliente"),
                                 QStringLiteral("Vencimento"), QStringLiteral("Valor original"),
                                 QStringLiteral("Numero docto"), QStringLiteral("Parcela"),
                                 QStringLiteral("Valor pago"), QStringLiteral("Total")};
    QCOMPARE(linha(0), titulos);
    // The column with the instalment's key has no width, so the clerk doesn't see it, but its text
    // can still be read. Other tests use it to identify the row they are about to act on.
    QCOMPARE(grade()->colWidth(0), 0);
    QCOMPARE(grade()->colWidth(1), 2800);
    QCOMPARE(grade()->colAlignment(7), Qt::AlignCenter);
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("0"));
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("R$ 0,00"));
    QVERIFY(!ctl("Text2")->isEnabled());
    QVERIFY(ctl("Text1")->isReadOnly());
    QVERIFY(!ctl("Text15")->isEnabled());
    QVERIFY(!botoesLinha());
    QCOMPARE(foco(), filtro());
    QVERIFY_BOXES(boxes);
}

void TestContasReceber::allListsEveryOpenInstalmentByDueDate()
{
    testing::BoxScript boxes;
    mostra(form());
    escolhe(Todas);
    mostrar();
    // The settled instalment is not listed; the reserved client's is.
    QCOMPARE(listados(grade()), (QList<int>{m_reservado, m_maria1, m_joao1, m_maria2}));
    QCOMPARE(grade()->rows(), 15);
    // Row 2 is the second instalment, as the headings take row 0. It is the partly paid one:
    // original value 100, paid 40, total 60. The last column is thus what remains open, whatever
    // its heading suggests.
    QCOMPARE(linha(2), (QStringList{QString::number(m_maria1), QStringLiteral("Maria Da Silva"),
                                    QStringLiteral("10/02/2013"), QStringLiteral("R$ 100,00"),
                                    QString::number(m_maria1), QStringLiteral("1/2"), QStringLiteral("R$ 40,00"),
                                    QStringLiteral("R$ 60,00")}));
    // An instalment without payments shows R$ 0,00 as paid, not a blank cell, and its whole value
    // as open. mid(1) drops the key, which the comparison of the list has already covered.
    QCOMPARE(linha(3).mid(1), (QStringList{QStringLiteral("João D'Ávila"), QStringLiteral("28/02/2013"),
                                           QStringLiteral("R$ 250,50"), QString::number(m_joao1),
                                           QStringLiteral("1/1"), QStringLiteral("R$ 0,00"),
                                           QStringLiteral("R$ 250,50")}));
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("4"));
    // 30 + 60 + 250,50 + 100
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("R$ 440,50"));
    QVERIFY(botoesLinha());
    QCOMPARE(foco(), grade());
    QVERIFY_BOXES(boxes);
}

void TestContasReceber::filters_data()
{
    // The column type is int, and QTest insists that the streamed value has exactly the declared
    // type, which is why the enum values are cast in the rows below.
    QTest::addColumn<int>("filtro");
    QTest::addColumn<QString>("cliente"); // "maria", "joao", "1" or empty
    QTest::addColumn<QDate>("de");
    QTest::addColumn<QDate>("ate");
    QTest::addColumn<QString>("esperadas");
    QTest::addColumn<QString>("total");
    const QDate fev1(2013, 2, 1), fev28(2013, 2, 28);
    // Both limits fall on a due date: the reserved client's instalment on the 1st and João's on
    // the 28th. Losing either end would change the result. The total is 30 + 60 + 250,50 = 340,50.
    QTest::newRow("period, both days included") << int(PorPeriodo) << "" << fev1 << fev28
                                                << "reservado maria1 joao1" << "R$ 340,50";
    QTest::newRow("period of one day") << int(PorPeriodo) << "" << fev28 << fev28 << "joao1" << "R$ 250,50";
    QTest::newRow("period with nothing due") << int(PorPeriodo) << "" << QDate(2013, 4, 1) << QDate(2013, 4, 30)
                                             << "" << "R$ 0,00";
    // A start after the end is not refused with a box and the dates are not swapped; the list just
    // comes out empty.
    QTest::newRow("period the wrong way round") << int(PorPeriodo) << "" << fev28 << fev1 << "" << "R$ 0,00";
    // Neither of Maria's instalments is due on 28/02, so finding both shows that the dates are
    // ignored. The total is the open 60 of the first plus 100 of the second.
    QTest::newRow("client, whatever the period") << int(PorCliente) << "maria" << fev28 << fev28
                                                 << "maria1 maria2" << "R$ 160,00";
    QTest::newRow("reserved client 1") << int(PorCliente) << "1" << fev1 << fev1 << "reservado" << "R$ 30,00";
    QTest::newRow("client and period") << int(PorClienteEPeriodo) << "maria" << QDate(2013, 3, 1)
                                       << QDate(2013, 3, 31) << "maria2" << "R$ 100,00";
    // João's code and a single day are filled in, yet all four open instalments are expected: this
    // filter uses neither the client nor the period.
    QTest::newRow("all, whatever the boxes") << int(Todas) << "joao" << fev28 << fev28
                                             << "reservado maria1 joao1 maria2" << "R$ 440,50";
}

void TestContasReceber::filters()
{
    // This local hides the function filtro() for the rest of the test. The combo is still reached
    // through escolhe().
    QFETCH(int, filtro);
    QFETCH(QString, cliente);
    QFETCH(QDate, de);
    QFETCH(QDate, ate);
    QFETCH(QString, esperadas);
    QFETCH(QString, total);
    // The data rows name instalments and clients by word because their keys don't exist yet when
    // the rows are built. The two tables translate the words once init() has inserted the records.
    const QHash<QString, int> contas = {{QStringLiteral("reservado"), m_reservado}, {QStringLiteral("maria1"), m_maria1},
                                        {QStringLiteral("maria2"), m_maria2}, {QStringLiteral("joao1"), m_joao1}};
    const QHash<QString, int> clientes = {{QStringLiteral("maria"), m_maria}, {QStringLiteral("joao"), m_joao},
                                          {QStringLiteral("1"), 1}};
    QList<int> esperado;
    for (const QString &n : esperadas.split(u' ', Qt::SkipEmptyParts))
        esperado << contas.value(n);
    testing::BoxScript boxes;
    mostra(form());
    escolhe(filtro);
    // Comes after the filter has been picked, because picking one would empty the code again.
    if (!cliente.isEmpty())
        preenche(form(), "Text10", QString::number(clientes.value(cliente)));
    inicio()->setValue(de);
    fim()->setValue(ate);
    mostrar();
    QCOMPARE(listados(grade()), esperado);
    QCOMPARE(ctl("Text2")->text(), QString::number(esperado.size()));
    QCOMPARE(ctl("Text1")->text(), total);
    // The row buttons must be enabled exactly when at least one instalment is listed.
    QCOMPARE(botoesLinha(), !esperado.isEmpty());
    QVERIFY_BOXES(boxes);
}

void TestContasReceber::clientFilterWithoutClientAsksForOne_data()
{
    QTest::addColumn<int>("filtro");
    QTest::newRow("by client") << int(PorCliente);
    QTest::newRow("by client and period") << int(PorClienteEPeriodo);
}

// With a client filter and no code, "Mostrar" has to stop at the information box: nothing is
// listed, the total stays at zero and the row buttons stay off.
void TestContasReceber::clientFilterWithoutClientAsksForOne()
{
    QFETCH(int, filtro);
    testing::BoxScript boxes;
    boxes.expect(InformeCliente);
    mostra(form());
    escolhe(filtro);
    mostrar();
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QCOMPARE(boxes.shown().first().buttons, forms::msg::Buttons::Ok);
    QCOMPARE(boxes.shown().first().title, Titulo);
    QCOMPARE(listados(grade()), QList<int>());
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("R$ 0,00"));
    QVERIFY(!botoesLinha());
}

void TestContasReceber::clientCodeNamesTheClient_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("achado");
    QTest::newRow("a client") << "maria" << "Maria Da Silva" << true;
    QTest::newRow("the reserved client 1") << "1" << "Consumidor" << true;
    QTest::newRow("nobody") << "999" << "" << false;
    QTest::newRow("zero") << "0" << "" << false;
    // The number doesn't fit a 32-bit integer. It must end in the same "not found" box as any
    // unknown code, not in a conversion or database error.
    QTest::newRow("beyond every key") << "99999999999" << "" << false;
    // The field rejects the letters and stays empty. No search is made for an empty code, so no
    // box is expected and Enter moves on; achado is true in that sense only.
    QTest::newRow("letters cannot be typed") << "abc" << "" << true;
}

void TestContasReceber::clientCodeNamesTheClient()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(bool, achado);
    if (codigo == QLatin1String("maria"))
        codigo = QString::number(m_maria);
    // The name of client 1 is read from the database, which replaces the one in the data row, so
    // the test doesn't depend on how that client is called there.
    if (codigo == QLatin1String("1"))
        nome = valor(QStringLiteral("select cfantasia from cliente where ncodigo = 1")).toString();
    testing::BoxScript boxes;
    if (!achado)
        boxes.expect(NaoLocalizado);
    mostra(form());
    escolhe(PorCliente);
    preenche(form(), "Text10", codigo);
    QTest::keyClick(foco(), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    QCOMPARE(ctl("Text15")->text(), nome);
    if (achado) {
        // Enter moves on to the start date even under the filter by client alone, which doesn't
        // use the period.
        QCOMPARE(foco(), inicio());
    } else {
        QCOMPARE(foco(), ctl("Text10"));
        // After a code that isn't found the focus stays and the whole text is selected, so that
        // typing replaces the wrong code.
        QCOMPARE(ctl("Text10")->selectedText(), codigo);
    }
}

void TestContasReceber::clientLookupFillsTheCode()
{
    testing::BoxScript boxes;
    mostra(form());
    escolhe(PorCliente);
    bool modoConsulta = false;
    // The lookup is modal: the F12 key press below doesn't return until it closes. The steps
    // inside it must be scheduled beforehand, to run in the modal window's event loop. Capturing
    // by reference works because the locals outlive that call.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        QVERIFY(modal && modal->objectName() == QLatin1String("FrmConsultaClientes"));
        FrmConsultaClientes &consulta = forms::instance<FrmConsultaClientes>();
        modoConsulta = !consulta.bChamadaDoCadastro;
        auto *g = consulta.control<forms::Grid>(QStringLiteral("Grid1"));
        // Starts at 1 to skip the headings and finds the client by key, so the sort order of the
        // lookup doesn't matter.
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 0) == QString::number(m_joao))
                clicaLinha(g, r);
        QTest::mouseClick(consulta.control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    preenche(form(), "Text10", QString());
    QTest::keyClick(foco(), Qt::Key_F12);
    // The flag starts as false, so this also fails if the scheduled steps never ran or stopped at
    // their own check.
    QVERIFY(modoConsulta);
    QCOMPARE(ctl("Text10")->text(), QString::number(m_joao));
    QCOMPARE(ctl("Text15")->text(), QStringLiteral("João D'Ávila"));
    mostrar();
    // Shows that the code filled in by the lookup serves the filter like a typed one. João's
    // settled instalment stays out.
    QCOMPARE(listados(grade()), QList<int>{m_joao1});
    QVERIFY_BOXES(boxes);
}

void TestContasReceber::eventsThatEmptyTheList_data()
{
    QTest::addColumn<QString>("evento");
    QTest::newRow("another filter") << "filtro";
    QTest::newRow("the same filter chosen again") << "mesmo";
    QTest::newRow("start calendar closed") << "inicio";
    QTest::newRow("end calendar closed") << "fim";
    QTest::newRow("client code typed") << "cliente";
}

void TestContasReceber::eventsThatEmptyTheList()
{
    QFETCH(QString, evento);
    testing::BoxScript boxes;
    mostra(form());
    // The filter that uses client and period together, so that each of the events below touches
    // something the list depends on.
    escolhe(PorClienteEPeriodo);
    preenche(form(), "Text10", QString::number(m_maria));
    inicio()->setValue(QDate(2013, 1, 1));
    fim()->setValue(QDate(2013, 12, 31));
    mostrar();
    QCOMPARE(listados(grade()), (QList<int>{m_maria1, m_maria2}));
    QCOMPARE(ctl("Text15")->text(), QStringLiteral("Maria Da Silva"));
    QVERIFY(botoesLinha());
    if (evento == QLatin1String("filtro")) {
        escolhe(PorPeriodo);
    } else if (evento == QLatin1String("mesmo")) {
        // escolhe() won't do here, since Home and Down pass through other filters. Return in the
        // open list chooses the entry that is already current, so the index never changes and only
        // the choice itself can empty the list.
        QComboBox *c = filtro();
        QTest::mouseClick(c, Qt::LeftButton);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(c->view(), Qt::Key_Return);
        QCOMPARE(c->currentIndex(), int(PorClienteEPeriodo));
    } else if (evento == QLatin1String("inicio")) {
        abreEFechaCalendario(inicio());
    } else if (evento == QLatin1String("fim")) {
        abreEFechaCalendario(fim());
    } else {
        QLineEdit *codigo = ctl("Text10");
        codigo->setFocus();
        // The cursor goes to the end without a selection, so the digit is appended: a code 12
        // would become 120. The box stays filled, as the checks below require. Enter isn't
        // pressed, because typing alone must empty the list.
        codigo->end(false);
        digita(codigo, QStringLiteral("0"));
    }
    QCOMPARE(listados(grade()), QList<int>());
    QCOMPARE(grade()->rows(), 15);
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("0"));
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("R$ 0,00"));
    QVERIFY(!botoesLinha());
    // A filter chosen empties the client boxes; the other events leave them as they are.
    const bool limpaCliente = evento == QLatin1String("filtro") || evento == QLatin1String("mesmo");
    QCOMPARE(ctl("Text10")->text().isEmpty(), limpaCliente);
    QCOMPARE(ctl("Text15")->text().isEmpty(), limpaCliente);
    // The period's dates stay as they were.
    QCOMPARE(inicio()->value(), QDate(2013, 1, 1));
    QVERIFY_BOXES(boxes);
}

// An answer that isn't a valid date leaves the due date alone and raises no second box. 31/02/2013
// is refused, not carried over into March, and the year 13 is read as 2013.
void TestContasReceber::reschedulingMovesTheDueDate_data()
{
    QTest::addColumn<QString>("resposta"); // "cancel" cancels the box
    QTest::addColumn<QDate>("vencimento");
    QTest::newRow("a date") << "15/03/2013" << QDate(2013, 3, 15);
    QTest::newRow("a date with a two-digit year") << "15/03/13" << QDate(2013, 3, 15);
    QTest::newRow("not a date") << "abc" << QDate(2013, 2, 10);
    QTest::newRow("a day that does not exist") << "31/02/2013" << QDate(2013, 2, 10);
    QTest::newRow("empty") << "" << QDate(2013, 2, 10);
    QTest::newRow("cancelled") << "cancel" << QDate(2013, 2, 10);
}

void TestContasReceber::reschedulingMovesTheDueDate()
{
    QFETCH(QString, resposta);
    QFETCH(QDate, vencimento);
    testing::BoxScript boxes;
    if (resposta == QLatin1String("cancel"))
        boxes.expect(Pergunta, Answer::Cancel);
    else
        boxes.expectInput(Pergunta, resposta);
    mostra(form());
    escolhe(Todas);
    mostrar();
    clicaLinha(grade(), 2);
    QCOMPARE(grade()->textMatrix(2, 0), QString::number(m_maria1));
    // Another workstation adds an instalment meanwhile: only a refill shows it.
    const int nova = insereParcela(insereOrdem(m_joao), QStringLiteral("1/1"), "10", QDate(2013, 1, 5));
    QTest::mouseClick(botao("Command6"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    const forms::msg::Box &caixa = boxes.shown().first();
    QCOMPARE(caixa.kind, forms::msg::Box::Kind::Input);
    QCOMPARE(caixa.title, QStringLiteral("Alteração do vencimento"));
    // The box offers the current due date of the chosen row.
    QCOMPARE(caixa.defaultText, QStringLiteral("10/02/2013"));
    QCOMPARE(valor(QStringLiteral("select dvencimento from conta_receber where ncodigo = ?"), {m_maria1}).toDate(),
             vencimento);
    // A changed date refills the list: nova appears first, and m_maria1, now due on 15/03, drops
    // behind m_maria2, due on 10/03. Otherwise the old list must remain, without nova.
    const bool mudou = vencimento != QDate(2013, 2, 10);
    if (mudou)
        QCOMPARE(listados(grade()), (QList<int>{nova, m_reservado, m_joao1, m_maria2, m_maria1}));
    else
        QCOMPARE(listados(grade()), (QList<int>{m_reservado, m_maria1, m_joao1, m_maria2}));
    // Nothing else moved.
    QCOMPARE(valor(QStringLiteral("select dvencimento from conta_receber where ncodigo = ?"), {m_maria2}).toDate(),
             QDate(2013, 3, 10));
}

void TestContasReceber::reschedulingAnInstalmentDeletedElsewhere()
{
    testing::BoxScript boxes;
    boxes.expectInput(Pergunta, QStringLiteral("01/05/2013"));
    boxes.expect(NaoLocalizado);
    mostra(form());
    escolhe(Todas);
    mostrar();
    clicaLinha(grade(), 3);
    QCOMPARE(grade()->textMatrix(3, 0), QString::number(m_joao1));
    // A second connection plays the other workstation. The deletion has to come after the list was
    // filled and before the button is pressed, so that the grid still shows a row that no longer
    // exists in the table.
    data::Connection outra;
    banco().connectWorkstation(outra);
    outra.execute(data::SqlStatement("delete from conta_receber where ncodigo = ?", {m_joao1}));
    QTest::mouseClick(botao("Command6"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // After the "not found" box the list is read again and the vanished row is gone. The count
    // below checks that the attempt to move the date didn't bring it back.
    QCOMPARE(listados(grade()), (QList<int>{m_reservado, m_maria1, m_maria2}));
    QCOMPARE(conta(QStringLiteral("select count(*) from conta_receber where ncodigo = ?"), {m_joao1}), 0);
}

void TestContasReceber::doubleClickOpensTheSettlementWithTheOpenAmount()
{
    testing::BoxScript boxes;
    mostra(form());
    escolhe(Todas);
    mostrar();
    // An empty row: nothing opens.
    clicaLinha(grade(), 9, true);
    QVERIFY(!forms::instance<FrmBaixaContasReceber>().isLoaded());
    QVERIFY(!botoesLinha());
    QString valorAberto;
    // Scheduled before the double click because the settlement window is modal and clicaLinha()
    // returns only once it has closed. Esc at the end closes it; without that the test would hang.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        QVERIFY(modal && modal->objectName() == QLatin1String("FrmBaixaContasReceber"));
        valorAberto = forms::instance<FrmBaixaContasReceber>().control<QLineEdit>(QStringLiteral("Text1"))->text();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    clicaLinha(grade(), 2, true);
    // The window proposes what is still open, 100 - 40 = 60, and not the original value.
    QCOMPARE(valorAberto, QStringLiteral("R$ 60,00"));
    QVERIFY(!forms::instance<FrmBaixaContasReceber>().isLoaded());
    // Leaving without a settlement writes nothing.
    QCOMPARE(conta(QStringLiteral("select count(*) from baixa_conta_receber")), 3);
    QVERIFY_BOXES(boxes);
}

// Enter leads from the filter through the client code and both dates to "Mostrar"; each step is
// checked on the focused control, so a change in the order fails at the exact step.
void TestContasReceber::keysMoveThroughTheFilters()
{
    testing::BoxScript boxes;
    mostra(form());
    QCOMPARE(foco(), filtro());
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl("Text10"));
    digita(foco(), QString::number(m_joao));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(ctl("Text15")->text(), QStringLiteral("João D'Ávila"));
    QCOMPARE(foco(), inicio());
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), fim());
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), botao("Command1"));
    // F5 from anywhere moves to "Mostrar" without pressing it.
    ctl("Text10")->setFocus();
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), botao("Command1"));
    // Still empty, which shows that F5 only moved the focus.
    QCOMPARE(listados(grade()), QList<int>());
    // Enter on "Mostrar" presses it; the focus goes to the list.
    escolhe(Todas);
    botao("Command1")->setFocus();
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(listados(grade()).size(), 4);
    QCOMPARE(foco(), grade());
    // From the list: the row buttons, "&Sair", and "Alterar venc." last.
    for (const char *proximo : {"Command2", "Command3", "Command4", "Command6"}) {
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(foco()->objectName(), QString::fromLatin1(proximo));
    }
    // Esc closes the window.
    QTest::keyClick(foco(), Qt::Key_Escape);
    QTRY_VERIFY(!form().isLoaded());
    QVERIFY_BOXES(boxes);
}

// The list is filled first so that there is something to lose when the connection is closed under
// the open window. After reconnecting, the same window must list again without being reopened.
void TestContasReceber::failedListIsReportedAndTheWindowStays()
{
    testing::BoxScript boxes;
    boxes.expectContaining(QStringLiteral("SQLCODE=-902"));
    mostra(form());
    escolhe(Todas);
    mostrar();
    QCOMPARE(listados(grade()).size(), 4);
    conexao.close();
    mostrar();
    QVERIFY_BOXES(boxes);
    QVERIFY(form().isLoaded() && form().window()->isVisible());
    // What was listed stays, as it does for a refused client filter.
    QCOMPARE(listados(grade()).size(), 4);
    banco().connectProgram();
    mostrar();
    QCOMPARE(listados(grade()).size(), 4);
}

// The open amounts are 10.005, 10.005 and 10.009 - 10.005 = 0.004. Added as stored they make
// 20.014, which would show as 20,01; added as displayed, 10,01 + 10,01 + 0,00 gives the expected
// 20,02.
void TestContasReceber::totalAddsTheAmountsAsTheListShowsThem()
{
    // Amounts stored to a tenth of a cent: each row shows its amount to the
    // cent, and "Total:" adds up what the rows show.
    const int cliente = insereCliente(QStringLiteral("Centavos Ltda"));
    const int ordemDele = insereOrdem(cliente);
    insereParcela(ordemDele, QStringLiteral("1/3"), "10.005", QDate(2013, 5, 10));
    insereParcela(ordemDele, QStringLiteral("2/3"), "10.005", QDate(2013, 6, 10));
    const int terceira = insereParcela(ordemDele, QStringLiteral("3/3"), "10.009", QDate(2013, 7, 10));
    insereBaixa(terceira, "10.005", "P", QDateTime(QDate(2013, 5, 1), QTime(9, 0)));
    testing::BoxScript boxes;
    mostra(form());
    escolhe(PorCliente);
    preenche(form(), "Text10", QString::number(cliente));
    mostrar();
    QVERIFY_BOXES(boxes);
    QCOMPARE(listados(grade()).size(), 3);
    QCOMPARE(grade()->textMatrix(1, 7), QStringLiteral("R$ 10,01"));
    QCOMPARE(grade()->textMatrix(2, 7), QStringLiteral("R$ 10,01"));
    QCOMPARE(grade()->textMatrix(3, 6), QStringLiteral("R$ 10,01"));
    QCOMPARE(grade()->textMatrix(3, 7), QStringLiteral("R$ 0,00"));
    // The third instalment shows R$ 0,00 as open but is still listed and counted.
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("3"));
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("R$ 20,02"));
}

// Supplies main() with the application object that the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestContasReceber)
#include "tst_contas_receber.moc"
