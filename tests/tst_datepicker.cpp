// The date picker: its value and format, typing a date, and the drop-down
// calendar opened from the keyboard and the mouse, which signals every close
// and keeps its keys to itself inside a window that watches its keys.

#include "TestSupport.h"
#include "forms/DatePicker.h"
#include "forms/Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace testing;

namespace {

// A window as the program's windows are: keys seen first by the window, Esc
// pressing its cancel button and Enter its default button.
class JanelaComData : public forms::Form
{
public:
    JanelaComData() : Form(QStringLiteral("JanelaComData")) {}
    forms::DatePicker *DTPicker1 = nullptr;
    QLineEdit *Text1 = nullptr;
    int cancelamentos = 0;
    int gravacoes = 0;
    int teclasDaJanela = 0;

protected:
    void build(QWidget *janela) override
    {
        auto *corpo = new QVBoxLayout(janela);
        Text1 = new QLineEdit(janela);
        Text1->setObjectName(QStringLiteral("Text1"));
        DTPicker1 = new forms::DatePicker(janela);
        DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
        auto *gravar = new QPushButton(QStringLiteral("&Gravar"), janela);
        gravar->setObjectName(QStringLiteral("CmdOk"));
        auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), janela);
        cancelar->setObjectName(QStringLiteral("CmdSair"));
        corpo->addWidget(Text1);
        corpo->addWidget(DTPicker1);
        corpo->addWidget(gravar);
        corpo->addWidget(cancelar);
        setKeyPreview(true);
        setCancelButton(cancelar);
        setDefaultButton(gravar);
        QObject::connect(cancelar, &QPushButton::clicked, this, [this] {
            ++cancelamentos;
            close();
        });
        QObject::connect(gravar, &QPushButton::clicked, this, [this] { ++gravacoes; });
    }
    void keyPress(int &) override { ++teclasDaJanela; }
};

JanelaComData &janela() { return forms::instance<JanelaComData>(); }

// Tab from the box before it: the date's first section, the day, is selected.
void entraComTab()
{
    QLineEdit *antes = janela().Text1;
    antes->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(antes, Qt::Key_Tab);
}

QCalendarWidget *calendario()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("DatePickerCalendar") && w->isVisible())
            return w->findChild<QCalendarWidget *>();
    return nullptr;
}

QAbstractItemView *diasDo(QCalendarWidget *c)
{
    return c->findChild<QAbstractItemView *>();
}

// The centre of the arrow at the right of the box.
QPoint seta(forms::DatePicker *p)
{
    QStyleOptionComboBox opcao;
    opcao.initFrom(p);
    opcao.editable = true;
    opcao.subControls = QStyle::SC_All;
    return p->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, p).center();
}

enum class Abertura { F4, AltDown, Seta };

} // namespace

Q_DECLARE_METATYPE(Abertura)

class TestDatePicker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramEnvironment(); }
    void init()
    {
        janela().cancelamentos = 0;
        janela().gravacoes = 0;
        janela().teclasDaJanela = 0;
    }
    void cleanup() { janela().unload(); }

    void valueAndFormat();
    void typingADate_data();
    void typingADate();
    void typedDateIsExactlyTheDateTyped_data();
    void typedDateIsExactlyTheDateTyped();
    void pastedText_data();
    void pastedText();
    void stepsAfterTyping_data();
    void stepsAfterTyping();
    void calendarPicksWithTheKeyboard_data();
    void calendarPicksWithTheKeyboard();
    void escapeClosesTheCalendarOnly();
    void clickOnADayPicksIt();
    void calendarInAModalWindowKeepsItsKeys();
};

void TestDatePicker::valueAndFormat()
{
    forms::DatePicker p;
    QCOMPARE(p.customFormat(), QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(p.value(), QDate::currentDate());
    p.setValue(QDate(2013, 3, 5));
    QCOMPARE(p.value(), QDate(2013, 3, 5));
    QCOMPARE(p.text(), QStringLiteral("05/03/2013"));
    QCOMPARE(p.property("value").toDate(), QDate(2013, 3, 5));
    // An invalid date, or one outside the range, changes nothing.
    p.setValue(QDate());
    QCOMPARE(p.value(), QDate(2013, 3, 5));
    p.setMinimumDate(QDate(2000, 1, 1));
    p.setValue(QDate(1999, 12, 31));
    QCOMPARE(p.value(), QDate(2013, 3, 5));
    QSignalSpy mudou(&p, &QDateEdit::dateChanged);
    p.setProperty("value", QDate(2014, 1, 2));
    QCOMPARE(mudou.size(), 1);
    QCOMPARE(p.text(), QStringLiteral("02/01/2014"));
}

void TestDatePicker::typingADate_data()
{
    QTest::addColumn<bool>("clicaNoMes"); // the month clicked first; otherwise the box is reached with Tab
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QDate>("data");
    QTest::newRow("every section") << false << "15042014" << QDate(2014, 4, 15);
    QTest::newRow("the day only") << false << "28" << QDate(2013, 3, 28);
    QTest::newRow("the month clicked") << true << "11" << QDate(2013, 11, 5);
    QTest::newRow("month and year") << true << "072015" << QDate(2015, 7, 5);
}

void TestDatePicker::typingADate()
{
    QFETCH(bool, clicaNoMes);
    QFETCH(QString, teclas);
    QFETCH(QDate, data);
    mostra(janela());
    forms::DatePicker *p = janela().DTPicker1;
    p->setValue(QDate(2013, 3, 5));
    if (clicaNoMes) {
        // A click in a section selects it, so that what is typed replaces it.
        auto *texto = p->findChild<QLineEdit *>();
        const int x = texto->fontMetrics().horizontalAdvance(QStringLiteral("05/0"));
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->contentsRect().left() + 2 + x, texto->height() / 2));
        QCOMPARE(p->currentSection(), QDateTimeEdit::MonthSection);
    } else {
        entraComTab();
        QCOMPARE(QApplication::focusWidget(), p);
    }
    digita(p, teclas);
    QTest::keyClick(p, Qt::Key_Tab);
    QCOMPARE(p->value(), data);
    // Tab moves on from the box, to the next control.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CmdOk"));
    // Up and Down step the section under the caret.
    entraComTab();
    QTest::keyClick(p, Qt::Key_Down);
    QCOMPARE(p->value(), data.addDays(-1));
}

// Typed over a date of any month, the box ends with exactly the date typed, or,
// where the text is no date, with the date it had; it never passes through another date.
void TestDatePicker::typedDateIsExactlyTheDateTyped_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QString>("teclas"); // "\b" is Backspace; Tab follows them
    QTest::addColumn<QDate>("data"); // invalid: refused, the box keeps `inicio`
    const QDate abril(2013, 4, 15), fevereiro(2013, 2, 10), bissexto(2012, 2, 15), janeiro(2013, 1, 31);
    QTest::newRow("31/01 over April") << abril << "31012013" << QDate(2013, 1, 31);
    QTest::newRow("31/01 with bars over April") << abril << "31/01/2013" << QDate(2013, 1, 31);
    QTest::newRow("31/01 over February") << fevereiro << "31012013" << QDate(2013, 1, 31);
    QTest::newRow("31/01 with bars over February") << fevereiro << "31/01/2013" << QDate(2013, 1, 31);
    QTest::newRow("30/03 over February") << fevereiro << "30032013" << QDate(2013, 3, 30);
    QTest::newRow("29/02 of a leap year over February") << fevereiro << "29022012" << QDate(2012, 2, 29);
    QTest::newRow("29/02 of a leap year over a leap February") << bissexto << "29022016" << QDate(2016, 2, 29);
    QTest::newRow("30/04 over 31 January") << janeiro << "30042013" << QDate(2013, 4, 30);
    QTest::newRow("short parts with bars") << abril << "1/2/2013" << QDate(2013, 2, 1);
    QTest::newRow("dashes") << fevereiro << "31-12-2014" << QDate(2014, 12, 31);
    QTest::newRow("a letter is ignored") << abril << "31x012013" << QDate(2013, 1, 31);
    QTest::newRow("backspace in the day") << fevereiro << "3\b15042013" << QDate(2013, 4, 15);
    QTest::newRow("backspace back into the day") << abril << "31\b\b\b28022013" << QDate(2013, 2, 28);
    QTest::newRow("backspace in the year") << abril << "31011\b2014" << QDate(2014, 1, 31);
    QTest::newRow("Tab after day and month") << abril << "3101" << QDate(2013, 1, 31);
    QTest::newRow("Tab after one digit") << abril << "3" << QDate(2013, 4, 3);
    QTest::newRow("Tab after the day, kept month") << janeiro << "29" << QDate(2013, 1, 29);
    // No date: refused, whatever month the box was on.
    QTest::newRow("31/02") << janeiro << "31022013" << QDate();
    QTest::newRow("29/02 of a common year") << bissexto << "29022013" << QDate();
    QTest::newRow("00/13") << abril << "00132013" << QDate();
    QTest::newRow("31 left in April") << abril << "31" << QDate();
    QTest::newRow("31 left in February") << fevereiro << "31" << QDate();
    QTest::newRow("a two-digit year") << abril << "310113" << QDate();
    QTest::newRow("the day erased") << abril << "\b" << QDate();
}

void TestDatePicker::typedDateIsExactlyTheDateTyped()
{
    QFETCH(QDate, inicio);
    QFETCH(QString, teclas);
    QFETCH(QDate, data);
    mostra(janela());
    forms::DatePicker *p = janela().DTPicker1;
    p->setValue(inicio);
    QSignalSpy mudou(p, &QDateEdit::dateChanged);
    entraComTab();
    QCOMPARE(QApplication::focusWidget(), p);
    digita(p, teclas);
    QTest::keyClick(p, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != p); // Tab left the box
    auto *texto = p->findChild<QLineEdit *>();
    if (data.isValid()) {
        QCOMPARE(p->value(), data);
        QCOMPARE(p->text(), data.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(mudou.size(), data == inicio ? 0 : 1); // straight to the date typed
        QCOMPARE(texto->palette().color(QPalette::Text), p->palette().color(QPalette::Text));
    } else {
        QCOMPARE(p->value(), inicio);
        QCOMPARE(p->text(), inicio.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(mudou.size(), 0);
        QVERIFY(texto->palette().color(QPalette::Text) != p->palette().color(QPalette::Text));
        // The next good date clears the mark.
        p->setValue(QDate(2013, 5, 6));
        QCOMPARE(texto->palette().color(QPalette::Text), p->palette().color(QPalette::Text));
    }
}

void TestDatePicker::pastedText_data()
{
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QDate>("data"); // invalid: refused
    QTest::newRow("with bars") << "31/01/2013" << QDate(2013, 1, 31);
    QTest::newRow("digits, blanks around") << " 31012013\n" << QDate(2013, 1, 31);
    QTest::newRow("short parts") << "5/3/2014" << QDate(2014, 3, 5);
    QTest::newRow("no such day") << "31/02/2013" << QDate();
    QTest::newRow("words") << "amanhã" << QDate();
    QTest::newRow("day and month: the year stays") << "31/01" << QDate(2013, 1, 31);
}

void TestDatePicker::pastedText()
{
    QFETCH(QString, colado);
    QFETCH(QDate, data);
    const QDate inicio(2013, 4, 15);
    mostra(janela());
    forms::DatePicker *p = janela().DTPicker1;
    p->setValue(inicio);
    // Pasted with the caret on the year: the text still fills the whole date.
    entraComTab();
    QTest::keyClick(p, Qt::Key_Right);
    QApplication::clipboard()->setText(colado);
    QTest::keyClick(p, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p->value(), data.isValid() ? data : inicio);
    QTest::keyClick(p, Qt::Key_Tab);
    QCOMPARE(p->value(), data.isValid() ? data : inicio);
}

// Up and Down step the part under the caret, from the date typed so far.
void TestDatePicker::stepsAfterTyping_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<bool>("volta"); // Left, back on the part just typed
    QTest::addColumn<Qt::Key>("tecla");
    QTest::addColumn<QDate>("data");
    const QDate abril(2013, 4, 20);
    QTest::newRow("Down on a day being typed") << abril << "3" << false << Qt::Key_Down << QDate(2013, 4, 2);
    QTest::newRow("Down after a full day steps the month") << abril << "15" << false << Qt::Key_Down << QDate(2013, 3, 15);
    QTest::newRow("Down back on a typed day") << abril << "15" << true << Qt::Key_Down << QDate(2013, 4, 14);
    QTest::newRow("Down on day 31 typed in January") << QDate(2013, 1, 15) << "31" << true << Qt::Key_Down << QDate(2013, 1, 30);
    QTest::newRow("Up back on a typed month") << abril << "2806" << true << Qt::Key_Up << QDate(2013, 7, 28);
    QTest::newRow("Up with nothing typed") << abril << "" << false << Qt::Key_Up << QDate(2013, 4, 21);
    // A day the month does not have is refused, and nothing is stepped.
    QTest::newRow("Up on day 31 typed in April") << abril << "31" << true << Qt::Key_Up << abril;
}

void TestDatePicker::stepsAfterTyping()
{
    QFETCH(QDate, inicio);
    QFETCH(QString, teclas);
    QFETCH(bool, volta);
    QFETCH(Qt::Key, tecla);
    QFETCH(QDate, data);
    mostra(janela());
    forms::DatePicker *p = janela().DTPicker1;
    p->setValue(inicio);
    entraComTab();
    digita(p, teclas);
    if (volta)
        QTest::keyClick(p, Qt::Key_Left);
    QTest::keyClick(p, tecla);
    QCOMPARE(p->value(), data);
    QCOMPARE(QApplication::focusWidget(), p);
}

void TestDatePicker::calendarPicksWithTheKeyboard_data()
{
    QTest::addColumn<Abertura>("abertura");
    QTest::newRow("F4") << Abertura::F4;
    QTest::newRow("Alt+Down") << Abertura::AltDown;
    QTest::newRow("the arrow") << Abertura::Seta;
}

void TestDatePicker::calendarPicksWithTheKeyboard()
{
    QFETCH(Abertura, abertura);
    mostra(janela());
    forms::DatePicker *p = janela().DTPicker1;
    p->setValue(QDate(2013, 3, 5));
    p->setFocus(Qt::TabFocusReason);
    QSignalSpy fechou(p, &forms::DatePicker::closeUp);
    switch (abertura) {
    case Abertura::F4: QTest::keyClick(p, Qt::Key_F4); break;
    case Abertura::AltDown: QTest::keyClick(p, Qt::Key_Down, Qt::AltModifier); break;
    case Abertura::Seta: QTest::mouseClick(p, Qt::LeftButton, {}, seta(p)); break;
    }
    QTRY_VERIFY(p->isDroppedDown());
    QCalendarWidget *c = calendario();
    QVERIFY(c);
    QCOMPARE(c->selectedDate(), QDate(2013, 3, 5));
    // The calendar drops down under the box.
    QVERIFY(c->window()->geometry().top() >= p->mapToGlobal(QPoint(0, p->height())).y() - 1);
    QAbstractItemView *dias = diasDo(c);
    QTRY_COMPARE(QApplication::focusWidget(), dias);
    QTest::keyClick(dias, Qt::Key_Right);
    QTest::keyClick(dias, Qt::Key_Down);
    QCOMPARE(p->value(), QDate(2013, 3, 5)); // nothing picked yet
    QTest::keyClick(dias, Qt::Key_Return);
    QTRY_VERIFY(!p->isDroppedDown());
    QCOMPARE(p->value(), QDate(2013, 3, 13));
    QCOMPARE(fechou.size(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), p);
    // Enter picked the date and did nothing else in the window.
    QCOMPARE(janela().gravacoes, 0);
    QCOMPARE(janela().teclasDaJanela, 0);
}

void TestDatePicker::escapeClosesTheCalendarOnly()
{
    mostra(janela());
    forms::DatePicker *p = janela().DTPicker1;
    p->setValue(QDate(2013, 3, 5));
    p->setFocus(Qt::TabFocusReason);
    QSignalSpy fechou(p, &forms::DatePicker::closeUp);
    QTest::keyClick(p, Qt::Key_F4);
    QTRY_VERIFY(p->isDroppedDown());
    QAbstractItemView *dias = diasDo(calendario());
    QTest::keyClick(dias, Qt::Key_PageDown);
    QTest::keyClick(dias, Qt::Key_Escape);
    QTRY_VERIFY(!p->isDroppedDown());
    QCOMPARE(fechou.size(), 1);
    QCOMPARE(p->value(), QDate(2013, 3, 5));
    QVERIFY(janela().isLoaded());
    QCOMPARE(janela().cancelamentos, 0);
    // It opens again, on the box's date.
    QTest::keyClick(p, Qt::Key_F4);
    QTRY_VERIFY(p->isDroppedDown());
    QCOMPARE(calendario()->selectedDate(), QDate(2013, 3, 5));
    QCOMPARE(calendario()->monthShown(), 3);
    QTest::keyClick(diasDo(calendario()), Qt::Key_Escape);
    QTRY_VERIFY(!p->isDroppedDown());
    QCOMPARE(fechou.size(), 2);
    // The box itself still hands Esc to the window's cancel button.
    QTest::keyClick(p, Qt::Key_Escape);
    QTRY_COMPARE(janela().cancelamentos, 1);
}

void TestDatePicker::clickOnADayPicksIt()
{
    mostra(janela());
    forms::DatePicker *p = janela().DTPicker1;
    p->setValue(QDate(2013, 3, 5));
    QSignalSpy fechou(p, &forms::DatePicker::closeUp);
    QTest::mouseClick(p, Qt::LeftButton, {}, seta(p));
    QTRY_VERIFY(p->isDroppedDown());
    QAbstractItemView *dias = diasDo(calendario());
    // In a month's page the day 20 appears once.
    QModelIndex dia20;
    for (int r = 0; r < dias->model()->rowCount() && !dia20.isValid(); ++r)
        for (int col = 0; col < dias->model()->columnCount(); ++col)
            if (dias->model()->index(r, col).data().toString() == QLatin1String("20"))
                dia20 = dias->model()->index(r, col);
    QVERIFY(dia20.isValid());
    QTest::mouseClick(dias->viewport(), Qt::LeftButton, {}, dias->visualRect(dia20).center());
    QTRY_VERIFY(!p->isDroppedDown());
    QCOMPARE(p->value(), QDate(2013, 3, 20));
    QCOMPARE(fechou.size(), 1);
}

void TestDatePicker::calendarInAModalWindowKeepsItsKeys()
{
    // Shown modally, as the program shows its windows: the calendar takes its
    // keys all the same, and Esc and Enter stay in it.
    QDate escolhida;
    int fechamentos = 0;
    bool abriu = false;
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        forms::DatePicker *p = janela().DTPicker1;
        QObject::connect(p, &forms::DatePicker::closeUp, p, [&] { ++fechamentos; });
        p->setValue(QDate(2013, 12, 30));
        p->setFocus(Qt::TabFocusReason);
        QTest::keyClick(p, Qt::Key_F4);
        abriu = p->isDroppedDown();
        if (QCalendarWidget *c = calendario()) {
            QTest::keyClick(diasDo(c), Qt::Key_Escape);
            QTest::keyClick(p, Qt::Key_F4);
            if (QCalendarWidget *c2 = calendario()) {
                QTest::keyClick(diasDo(c2), Qt::Key_Right);
                QTest::keyClick(diasDo(c2), Qt::Key_Right);
                QTest::keyClick(diasDo(c2), Qt::Key_Enter);
            }
        }
        escolhida = p->value();
        if (modal)
            modal->close();
    });
    janela().showModal();
    QVERIFY(abriu);
    QCOMPARE(escolhida, QDate(2014, 1, 1));
    QCOMPARE(fechamentos, 2);
    QCOMPARE(janela().gravacoes, 0);
    QCOMPARE(janela().cancelamentos, 0);
}

QTEST_MAIN(TestDatePicker)
#include "tst_datepicker.moc"
