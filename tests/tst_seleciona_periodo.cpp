// The period window of the reports: what it shows when it opens, the two
// dates it hands back on "Ok", the empty texts of every other way out, and
// the menu reports that stop there when it is left without "Ok".

#include "RoteiroJanelas.h"
#include "TestSupport.h"
#include "forms/DatePicker.h"
#include "frame/FrmPrincipal.h"
#include "frame/FrmSelecionaPeriodo.h"
#include "frame/Inicio.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using testing::digita;
using testing::foco;

namespace {

// The tests set and read the dates through this while the window is closed as well as open, so
// they rely on getting the same object at every call.
FrmSelecionaPeriodo &periodo() { return forms::instance<FrmSelecionaPeriodo>(); }

// Searches the children at any depth by object name and gives null when there is none.
forms::DatePicker *picker(QWidget *janela, const char *nome)
{
    return janela->findChild<forms::DatePicker *>(QString::fromLatin1(nome));
}

QPushButton *botao(QWidget *janela, const char *nome)
{
    return janela->findChild<QPushButton *>(QString::fromLatin1(nome));
}

// Shows the period window modally, does `passo` in it, and returns when it has closed.
QStringList abre(const testing::RoteiroJanelas::Passo &passo)
{
    testing::RoteiroJanelas roteiro;
    // The step has to be registered before showModal, which blocks until the window closes. For
    // the same reason the step itself must close the window, or the test never gets past the next
    // line.
    roteiro.quando(QStringLiteral("FrmSelecionaPeriodo"), passo);
    roteiro.executa([] { periodo().showModal(); });
    // The names of the windows opened meanwhile let a caller check that no other one appeared.
    return roteiro.abertas();
}

// Types both dates as a person does: the start box has the focus when the
// window opens; Enter moves on.
void digitaPeriodo(const QString &de, const QString &ate)
{
    // The dates are typed as eight digits without slashes: 01022013 stands for 01/02/2013.
    digita(foco(), de);
    QTest::keyClick(foco(), Qt::Key_Return);
    // Makes sure Enter has moved the focus before typing goes on; otherwise the second date would
    // land in the first box.
    QCOMPARE(foco()->objectName(), QStringLiteral("DTPicker2"));
    digita(foco(), ate);
}

// The ways to leave the window without "Ok". They should all have the same effect, so the tests
// take them as data.
enum class Saida { Cancelar, Esc, FechaJanela };

void sai(QWidget *janela, Saida como)
{
    switch (como) {
    case Saida::Cancelar: QTest::mouseClick(botao(janela, "Command2"), Qt::LeftButton); break;
    // The key goes to whichever control has the focus, as from a keyboard, so it must find its way
    // from there to the window.
    case Saida::Esc: QTest::keyClick(foco(), Qt::Key_Escape); break;
    case Saida::FechaJanela: janela->close(); break;
    }
}

} // namespace

// Lets the enum be the type of a test data column. It has to stand at global scope, after the enum
// and before the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(Saida)

class TestSelecionaPeriodo : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    void init()
    {
        // This slot hides the one of the base class, so the base preparation runs only because it
        // is called here, and it comes before any form is loaded.
        ProgramTest::init();
        // The menu actions of the last test belong to the main window, which therefore has to be
        // loaded.
        forms::instance<FrmPrincipal>().load();
    }
    void cleanup()
    {
        // Undoes init in reverse, with the base class last. Qt Test calls this after each data
        // row, also when the row failed halfway.
        periodo().unload();
        forms::instance<FrmPrincipal>().unload();
        ProgramTest::cleanup();
    }

    void opensOnToday();
    void okHandsBackBothDates_data();
    void okHandsBackBothDates();
    void leavingWithoutOkHandsBackNothing_data();
    void leavingWithoutOkHandsBackNothing();
    void escapeInCalendarClosesOnlyTheCalendar();
    void leftWithoutOkNoReportRuns_data();
    void leftWithoutOkNoReportRuns();
};

void TestSelecionaPeriodo::opensOnToday()
{
    // Leftover dates are planted so that finding both texts empty inside the step proves that
    // opening the window clears them.
    periodo().data_base = QStringLiteral("01/01/2013");
    periodo().data_teto = QStringLiteral("31/01/2013");
    const QDate hoje = QDate::currentDate();
    const QStringList abertas = abre([&](QWidget *janela) {
        QCOMPARE(janela->windowTitle(), QStringLiteral("Mirvanta"));
        // MIRVANTA_REPORT_OUT keeps a picture of the window there, to look at.
        if (const QString pasta = qEnvironmentVariable("MIRVANTA_REPORT_OUT"); !pasta.isEmpty())
            janela->grab().save(pasta + QStringLiteral("/FrmSelecionaPeriodo.png"));
        QCOMPARE(periodo().data_base, QString());
        QCOMPARE(periodo().data_teto, QString());
        auto *quadro = janela->findChild<QGroupBox *>(QStringLiteral("Frame1"));
        QVERIFY(quadro);
        QCOMPARE(quadro->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Período de:"));
        for (const char *nome : {"DTPicker1", "DTPicker2"}) {
            // The search starts at the frame and not at the window, so it also proves that the
            // date boxes are inside the frame.
            forms::DatePicker *p = picker(quadro, nome);
            QVERIFY2(p, nome);
            QCOMPARE(p->value(), hoje);
            QCOMPARE(p->text(), hoje.toString(QStringLiteral("dd/MM/yyyy")));
        }
        QCOMPARE(botao(janela, "Command1")->text(), QStringLiteral("Ok"));
        QCOMPARE(botao(janela, "Command2")->text(), QStringLiteral("Cancelar"));
        // Fixed size, in the middle of the screen (the window's frame is not known before it is first shown).
        QCOMPARE(janela->layout()->sizeConstraint(), QLayout::SetFixedSize);
        const QPoint desvio = janela->frameGeometry().center() - janela->screen()->geometry().center();
        // The sum of the horizontal and vertical distances may reach 10 pixels: an offset of 6 and
        // 4 passes, 6 and 5 does not.
        QVERIFY2(desvio.manhattanLength() <= 10, qPrintable(QStringLiteral("%1, %2").arg(desvio.x()).arg(desvio.y())));
        // The tab order: start, end, "Ok", "Cancelar".
        QStringList ordem{foco()->objectName()};
        // Four steps through four controls return to the start, so the list holds five names, the
        // first one recorded before any key.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(foco(), Qt::Key_Tab);
            ordem << foco()->objectName();
        }
        QCOMPARE(ordem, (QStringList{"DTPicker1", "DTPicker2", "Command1", "Command2", "DTPicker1"}));
        QStringList volta;
        for (int i = 0; i < 4; ++i) {
            // Here the name is recorded only after each key, so the list starts with "Command2",
            // one step back from the first date box.
            QTest::keyClick(foco(), Qt::Key_Tab, Qt::ShiftModifier);
            volta << foco()->objectName();
        }
        QCOMPARE(volta, (QStringList{"Command2", "Command1", "DTPicker2", "DTPicker1"}));
        // Closes the window so that abre can return.
        botao(janela, "Command2")->click();
    });
    QCOMPARE(abertas, QStringList{QStringLiteral("FrmSelecionaPeriodo")});
}

void TestSelecionaPeriodo::okHandsBackBothDates_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<bool>("comEnter"); // Enter on "Ok"; a click otherwise
    QTest::newRow("click on Ok") << "01022013" << "28022013" << false;
    QTest::newRow("Enter to the end") << "15012013" << "15032013" << true;
    // No check that the start comes first: the report simply selects nothing.
    QTest::newRow("start after end") << "20042013" << "10042013" << false;
}

void TestSelecionaPeriodo::okHandsBackBothDates()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(bool, comEnter);
    abre([&](QWidget *janela) {
        digitaPeriodo(de, ate);
        // The first Enter only moves from the end date to "Ok", and the second one presses it.
        if (comEnter) {
            QTest::keyClick(foco(), Qt::Key_Return);
            QCOMPARE(foco()->objectName(), QStringLiteral("Command1"));
            QTest::keyClick(foco(), Qt::Key_Return);
        } else {
            // The focus is still in the end date box when the button is clicked, so the date just
            // typed must count without Enter.
            QTest::mouseClick(botao(janela, "Command1"), Qt::LeftButton);
        }
    });
    // Rebuilds the text the window should hand back: 01022013 is cut into 01, 02 and 2013 and
    // becomes 01/02/2013.
    auto comBarras = [](const QString &d) { return d.left(2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4); };
    QCOMPARE(periodo().data_base, comBarras(de));
    QCOMPARE(periodo().data_teto, comBarras(ate));
    // The window is unloaded, not just hidden, and yet the two texts checked above can still be
    // read.
    QVERIFY(!periodo().isLoaded());
}

void TestSelecionaPeriodo::leavingWithoutOkHandsBackNothing_data()
{
    QTest::addColumn<Saida>("como");
    QTest::newRow("Cancelar") << Saida::Cancelar;
    QTest::newRow("Esc") << Saida::Esc;
    QTest::newRow("close box") << Saida::FechaJanela;
}

void TestSelecionaPeriodo::leavingWithoutOkHandsBackNothing()
{
    QFETCH(Saida, como);
    // What an earlier "Ok" handed back does not stay.
    abre([](QWidget *janela) { botao(janela, "Command1")->click(); });
    // Confirms that the first visit left a date behind; without that, the empty texts at the end
    // would prove little.
    QCOMPARE(periodo().data_base, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    abre([&](QWidget *janela) {
        // Dates other than today are typed before leaving, so the empty texts show that neither
        // the earlier result nor the new input was kept.
        digitaPeriodo(QStringLiteral("01022013"), QStringLiteral("28022013"));
        sai(janela, como);
    });
    QCOMPARE(periodo().data_base, QString());
    QCOMPARE(periodo().data_teto, QString());
    QVERIFY(!periodo().isLoaded());
}

// Esc in the open calendar closes the calendar, not the window; the day picked afterwards is handed back.
void TestSelecionaPeriodo::escapeInCalendarClosesOnlyTheCalendar()
{
    abre([](QWidget *janela) {
        forms::DatePicker *fim = picker(janela, "DTPicker2");
        // A known date away from the end of a month, so that one press of the right arrow gives
        // the 16th whatever day the test runs.
        fim->setValue(QDate(2013, 3, 15));
        QTest::keyClick(foco(), Qt::Key_Return);
        QCOMPARE(foco(), fim);
        QTest::keyClick(fim, Qt::Key_F4);
        QVERIFY(fim->isDroppedDown());
        QWidget *calendario = QApplication::activePopupWidget();
        QVERIFY(calendario);
        // keyClick delivers the key to the widget it is given, so the day grid inside the calendar
        // is addressed and not the date box behind it.
        QTest::keyClick(calendario->findChild<QCalendarWidget *>()->findChild<QAbstractItemView *>(), Qt::Key_Escape);
        // The closing may need the event loop to run, so the check is repeated until it holds or
        // times out.
        QTRY_VERIFY(!fim->isDroppedDown());
        QVERIFY(janela->isVisible());
        QTest::keyClick(fim, Qt::Key_F4);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The grid is looked up again, since the reopened calendar need not be the same widget as
        // before.
        auto *dias = QApplication::activePopupWidget()->findChild<QCalendarWidget *>()->findChild<QAbstractItemView *>();
        QTest::keyClick(dias, Qt::Key_Right); // the 16th
        QTest::keyClick(dias, Qt::Key_Return);
        QTRY_VERIFY(!fim->isDroppedDown());
        QCOMPARE(fim->value(), QDate(2013, 3, 16));
        botao(janela, "Command1")->click();
    });
    // The start date was never touched, so it keeps today, while the end date is the day picked in
    // the calendar.
    QCOMPARE(periodo().data_base, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(periodo().data_teto, QStringLiteral("16/03/2013"));
}

// The first column is the object name of a menu action, used to find it in the main window.
void TestSelecionaPeriodo::leftWithoutOkNoReportRuns_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<Saida>("como");
    QTest::newRow("contas a receber, Cancelar") << "menuRelContasReceber" << Saida::Cancelar;
    QTest::newRow("contas recebidas, Esc") << "menuRelContasRecebidas" << Saida::Esc;
    QTest::newRow("extrato, Cancelar") << "RelExtratoServicoTecnico" << Saida::Cancelar;
    QTest::newRow("extrato, Esc") << "RelExtratoServicoTecnico" << Saida::Esc;
    QTest::newRow("extrato, close box") << "RelExtratoServicoTecnico" << Saida::FechaJanela;
    QTest::newRow("faturamento, close box") << "RelDemonstrativoFaturamento" << Saida::FechaJanela;
}

// Nothing is printed, no lookup opens and no message is shown.
void TestSelecionaPeriodo::leftWithoutOkNoReportRuns()
{
    QFETCH(QString, item);
    QFETCH(Saida, como);
    report::ReportControl &cr = forms::instance<FrmPrincipal>().cr;
    cr.reportFileName = QString();
    // A marker left in the first formula, like the file name emptied above, reveals a report that
    // was being prepared: setting either one would change what is checked at the end.
    cr.formulas[0] = QStringLiteral("Marca='antes'");
    // No message is announced to this script, so the final check on it expects none to have been
    // shown.
    testing::BoxScript boxes;
    testing::RoteiroJanelas roteiro;
    roteiro.quando(QStringLiteral("FrmSelecionaPeriodo"), [&](QWidget *janela) { sai(janela, como); });
    // trigger runs the menu handler at once, so the period window opens and closes before executa
    // returns.
    roteiro.executa([&] { forms::instance<FrmPrincipal>().window()->findChild<QAction *>(item)->trigger(); });
    // The list must hold exactly this one name, so a lookup opened after the period window would
    // make it longer and fail here.
    QCOMPARE(roteiro.abertas(), QStringList{QStringLiteral("FrmSelecionaPeriodo")});
    QVERIFY(cr.reportFileName.isEmpty());
    QCOMPARE(cr.formulas[0], QStringLiteral("Marca='antes'"));
    QVERIFY_BOXES(boxes);
}

QTEST_MAIN(TestSelecionaPeriodo)
#include "tst_seleciona_periodo.moc"
