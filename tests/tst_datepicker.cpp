// The date picker: its value and format, typing a date, and the drop-down
// calendar opened from the keyboard and the mouse, which signals every close
// and keeps its keys to itself inside a window that watches its keys.

#include "TestSupport.h"
#include "forms/DatePicker.h"
#include "forms/Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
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
