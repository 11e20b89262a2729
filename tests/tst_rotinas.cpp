// The shared field routines, typed into and read from real boxes of a real
// window: the key filters, the normalisation when a box is left, the values
// for statements, clearing, the required-field check, centring, and the
// "not found" message and the delete question.

#include "TestSupport.h"
#include "forms/Form.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using forms::msg::Answer;
using forms::msg::Buttons;
using forms::msg::Icon;

namespace {

// Title that the message boxes of the tested routines must carry; the tests for the required
// fields, the missing record and the delete question compare it with the title recorded by the
// script.
const QString Titulo = QStringLiteral("Quendra - Tivarel");

// A data window as the program's windows wire their boxes: each box filters
// its keys by kind and is normalised when the focus leaves it; the window
// keeps apostrophes out.
class FrmCampos : public forms::Form
{
public:
    FrmCampos() : Form(QStringLiteral("FrmCampos")) {}
    // The boxes and the button are null until build() runs. They are created as children of the
    // window's widget, which owns them, so these are plain pointers and nothing here deletes them.
    QLineEdit *Text1 = nullptr; // date
    QLineEdit *Text2 = nullptr; // money
    QLineEdit *Text3 = nullptr; // whole number
    QLineEdit *Text4 = nullptr; // free text
    QPushButton *Command1 = nullptr;

    // Lets a test table name a box by its kind. Every value other than the three kinds gives
    // Text4, and the rows for free text rely on this by passing 0.
    QLineEdit *caixa(int tipo) const
    {
        switch (tipo) {
        case CampoData: return Text1;
        case CampoDecimal: return Text2;
        case CampoInteiro: return Text3;
        default: return Text4;
        }
    }

protected:
    // Creates the boxes first and wires them afterwards, because caixa() returns the member
    // pointers and would still give null before the first loop has filled them.
    void build(QWidget *w) override
    {
        auto *layout = new QVBoxLayout(w);
        int n = 0;
        // Runs over the addresses of the members, so that the assignment in the loop fills Text1
        // to Text4 themselves and not copies of the pointers. The counter gives each box the
        // object name that matches its member.
        for (QLineEdit **box : {&Text1, &Text2, &Text3, &Text4}) {
            *box = new QLineEdit(w);
            (*box)->setObjectName(QStringLiteral("Text%1").arg(++n));
            layout->addWidget(*box);
        }
        Command1 = new QPushButton(QStringLiteral("&Gravar"), w);
        layout->addWidget(Command1);
        setKeyPreview(true);
        // Text4 is left out on purpose of the table: it gets neither a kind filter nor a
        // normalisation, so what happens to its text comes from the window alone.
        for (int tipo : {CampoData, CampoDecimal, CampoInteiro}) {
            QLineEdit *box = caixa(tipo);
            // The handlers run long after build() has returned, so box and tipo are captured by
            // value; references to these loop variables would dangle. The key comes by reference,
            // which lets the filter change or discard it.
            onKeyPress(box, [box, tipo](int &k) { filtra_tecla(box, tipo, k); });
            // The bool argument is left untouched: the text is rewritten or emptied, and the focus
            // still goes on to the next box. normalisedOnLeaving() checks both.
            onValidate(box, [box, tipo](bool &) { formata_campo(box, tipo); });
        }
    }
    // Window-wide handler, separate from the filters by kind. It is the one that keeps the
    // apostrophe out of Text4, which has no filter of its own.
    void keyPress(int &k) override { bloqueia_apostrofo(k); }
};

// All tests work on this one window, so text and focus left by one test are still there for the
// next. init() puts the boxes back to empty before each run.
FrmCampos &campos() { return forms::instance<FrmCampos>(); }

} // namespace

// Qt Test calls each function ending in _data first and then runs its partner once per row, with
// init() before every row. The slots run in the order of declaration, initTestCase() first and
// cleanupTestCase() last.
class TestRotinas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { campos().unload(); }
    void init();

    void dateKindAsTyped_data();
    void dateKindAsTyped();
    void decimalAndWholeNumberKindsAsTyped_data();
    void decimalAndWholeNumberKindsAsTyped();
    void enterIsDiscardedByTheFilter();
    void deleteKeyWorksInFilteredBoxes_data();
    void deleteKeyWorksInFilteredBoxes();
    void apostropheCannotBeTyped();
    void normalisedOnLeaving_data();
    void normalisedOnLeaving();
    void formataDecimalSql_data();
    void formataDecimalSql();
    void formataDecimalSqlRefusesWhatIsNoNumber_data();
    void formataDecimalSqlRefusesWhatIsNoNumber();
    void committedTextIsFilteredAsTyped_data();
    void committedTextIsFilteredAsTyped();
    void formatsDoNotFollowTheMachinesLocale();
    void formataDataSql_data();
    void formataDataSql();
    void limpaCamposEmptiesEveryTextBoxAndOnlyThem();
    void verificaObrigatorios_data();
    void verificaObrigatorios();
    void centralizaForm();
    void registroNaoLocalizadoSelectsTheCode();
    void confirmaExclusao_data();
    void confirmaExclusao();
    void properCase_data();
    void properCase();
    void standardButtonsSpeakPortuguese();
};

void TestRotinas::initTestCase()
{
    // Comes before the first call of campos(), so that the window is created and shown in an
    // environment that is already set up.
    testing::initProgramEnvironment();
    testing::mostra(campos());
}

void TestRotinas::init()
{
    // Tests that show windows of their own take the activation away.
    campos().window()->activateWindow();
    // Key and focus tests need the active window, since without one QApplication::focusWidget()
    // does not report the box. If the wait fails, Qt Test marks the run as failed and skips its
    // test function.
    QVERIFY(QTest::qWaitForWindowActive(campos().window()));
    for (QLineEdit *box : {campos().Text1, campos().Text2, campos().Text3, campos().Text4})
        box->clear();
}

// Each row gives the text already in the box, the caret position, the keys and the final text; \b
// stands for backspace. The slash is put in when a digit arrives at length two or five, not right
// after the second or fourth digit.
void TestRotinas::dateKindAsTyped_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");

    QTest::newRow("eight digits") << QString() << 0 << "12032013" << "12/03/2013";
    // The typed slashes are all dropped and the filter supplies its own: at "12" the slash is
    // refused, then 0 gives "12/0", and after "12/03" both slashes are refused until 2 gives
    // "12/03/2".
    QTest::newRow("slash refused") << QString() << 0 << "12/03//2013" << "12/03/2013";
    QTest::newRow("letters and blanks refused") << QString() << 0 << "1a2 0x3" << "12/03";
    // Shows that the slash can be erased and comes back: 120 gives "12/0", the two backspaces
    // leave "12", and 5 makes "12/5". If the slash came as soon as two digits stood there, it
    // could not be erased for good.
    QTest::newRow("backspace over the slash") << QString() << 0 << "120\b\b5" << "12/5";
    QTest::newRow("backspace at five") << QString() << 0 << "12/03\b\b\b04" << "12/04";
    // With a slash due, the digit goes to the end wherever the caret stands: "12" with the caret
    // at 1 and the key 3 gives "12/3", not "132".
    QTest::newRow("caret in the middle at two") << "12" << 1 << "3" << "12/3";
    QTest::newRow("caret at the start at five") << "12/03" << 0 << "2" << "12/03/2";
    // Starting from "1", the key 2 makes "12" without a slash, 3 arrives at length two and makes
    // "12/3", and 4 is simply appended.
    QTest::newRow("no slash at other lengths") << "1" << 1 << "234" << "12/34";
}

void TestRotinas::dateKindAsTyped()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    // The script must exist before the first key is sent. No expect() is called here, so the check
    // at the end stands for typing that raises no message box.
    testing::BoxScript script;
    QLineEdit *box = campos().Text1;
    box->setFocus();
    box->setText(before);
    // Has to follow setText(), which moves the caret to the end of the new text.
    box->setCursorPosition(caret);
    testing::digita(box, keys);
    QCOMPARE(box->text(), after);
    QCOMPARE(box->cursorPosition(), int(after.size())); // what was typed last went in at the end
    QVERIFY_BOXES(script);
}

// The decimal kind lets digits and the comma through and refuses the point and the minus sign, so
// "1a2,5.x-" leaves "12,5". The whole-number kind refuses the comma as well. Backspace must pass
// both filters.
void TestRotinas::decimalAndWholeNumberKindsAsTyped_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");

    QTest::newRow("decimal: digits and comma") << CampoDecimal << "1a2,5.x-" << "12,5";
    QTest::newRow("decimal: backspace") << CampoDecimal << "12,\b3" << "123";
    QTest::newRow("whole: digits only") << CampoInteiro << "1,2a3.-4" << "1234";
    QTest::newRow("whole: backspace") << CampoInteiro << "12\b" << "1";
    QTest::newRow("whole: accented letter") << CampoInteiro << "1ç2" << "12";
    QTest::newRow("free text is not filtered") << 0 << "1a,ç" << "1a,ç";
}

// Relies on init() for an empty box and on caixa() for the choice of the box, so that one function
// serves the filtered kinds and the free text.
void TestRotinas::decimalAndWholeNumberKindsAsTyped()
{
    QFETCH(int, tipo);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    testing::BoxScript script;
    QLineEdit *box = campos().caixa(tipo);
    box->setFocus();
    testing::digita(box, keys);
    QCOMPARE(box->text(), after);
    QVERIFY_BOXES(script);
}

// A digit is typed first to show that the box does take keys; otherwise a count of zero for Enter
// would prove nothing. The focus must also stay where it is, so Enter does not work as Tab here.
void TestRotinas::enterIsDiscardedByTheFilter()
{
    testing::BoxScript script;
    QLineEdit *box = campos().Text3;
    box->setFocus();
    QSignalSpy enter(box, &QLineEdit::returnPressed);
    testing::digita(box, QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(enter.count(), 0);
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY_BOXES(script);
}

// Delete can reach the filter as a character that is no digit, and a filter that refused it would
// make the key dead. Removing the first digit of a date also must not bring in a slash or
// rearrange the rest.
void TestRotinas::deleteKeyWorksInFilteredBoxes_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("date") << CampoData << "12/03/2013" << "2/03/2013";
    QTest::newRow("decimal") << CampoDecimal << "12,5" << "2,5";
    QTest::newRow("whole number") << CampoInteiro << "123" << "23";
}

void TestRotinas::deleteKeyWorksInFilteredBoxes()
{
    QFETCH(int, tipo);
    QFETCH(QString, before);
    QFETCH(QString, after);
    testing::BoxScript script;
    QLineEdit *box = campos().caixa(tipo);
    box->setFocus();
    box->setText(before);
    // Delete removes the character after the caret, and setText() leaves the caret at the end,
    // where there is nothing to remove.
    box->setCursorPosition(0);
    // The Delete key as an X11 display delivers it: with the text "\x7f".
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    QCOMPARE(box->text(), after);
    QVERIFY_BOXES(script);
}

// The sentence also holds an accented letter and blanks, to show that the apostrophe is the one
// character dropped from free text.
void TestRotinas::apostropheCannotBeTyped()
{
    testing::BoxScript script;
    QLineEdit *box = campos().Text4;
    box->setFocus();
    testing::digita(box, QStringLiteral("Santa Bárbara d'Oeste"));
    QCOMPARE(box->text(), QStringLiteral("Santa Bárbara dOeste"));
    QVERIFY_BOXES(script);
}

// Text that is no date empties the date box, and text that is no amount turns into "R$ 0,00" in
// the money box. An empty box follows the same split: a date stays empty, money becomes zero.
void TestRotinas::normalisedOnLeaving_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // The row without a year is completed with the current one, so its expected value has to be
    // computed at run time.
    const QString year = QString::number(QDate::currentDate().year());

    QTest::newRow("date: empty stays empty") << CampoData << "" << "";
    QTest::newRow("date: full") << CampoData << "12/03/2013" << "12/03/2013";
    QTest::newRow("date: short parts") << CampoData << "1/3/2013" << "01/03/2013";
    QTest::newRow("date: two-digit year 13") << CampoData << "12/03/13" << "12/03/2013";
    QTest::newRow("date: two-digit year 45") << CampoData << "12/03/45" << "12/03/1945";
    // This row and the next fix the turning point of two-digit years: up to 29 they belong to
    // 2000, from 30 on to 1900. A single digit is accepted too, 2 giving 2002, while three digits
    // empty the box.
    QTest::newRow("date: two-digit year 29") << CampoData << "12/03/29" << "12/03/2029";
    QTest::newRow("date: two-digit year 30") << CampoData << "12/03/30" << "12/03/1930";
    QTest::newRow("date: no year") << CampoData << "12/03" << "12/03/" + year;
    QTest::newRow("date: dashes") << CampoData << "12-03-2013" << "12/03/2013";
    QTest::newRow("date: year first") << CampoData << "2013-03-12" << "12/03/2013";
    QTest::newRow("date: no such day") << CampoData << "31/02/2013" << "";
    QTest::newRow("date: month 13") << CampoData << "12/13/2013" << "";
    QTest::newRow("date: one-digit year") << CampoData << "12/03/2" << "12/03/2002";
    QTest::newRow("date: three-digit year") << CampoData << "12/03/201" << "";
    QTest::newRow("date: letters") << CampoData << "ontem" << "";

    QTest::newRow("money: empty") << CampoDecimal << "" << "R$ 0,00";
    QTest::newRow("money: letters") << CampoDecimal << "abc" << "R$ 0,00";
    QTest::newRow("money: decimal comma") << CampoDecimal << "1234,5" << "R$ 1.234,50";
    // Text already formatted must come out unchanged, because a box is normalised each time it is
    // left, also when nothing was edited.
    QTest::newRow("money: as shown") << CampoDecimal << "R$ 1.234,50" << "R$ 1.234,50";
    QTest::newRow("money: symbol without blank") << CampoDecimal << "R$1000" << "R$ 1.000,00";
    QTest::newRow("money: non-breaking blank") << CampoDecimal << QString::fromUtf8("R$\u00a01.234,50") << "R$ 1.234,50";
    QTest::newRow("money: millions") << CampoDecimal << "1.000.000" << "R$ 1.000.000,00";
    QTest::newRow("money: negative") << CampoDecimal << "-5" << "-R$ 5,00";
    QTest::newRow("money: sign after symbol") << CampoDecimal << "R$ -0,5" << "-R$ 0,50";
    // Amounts are shown with two decimals and a half is rounded away from zero, on both sides:
    // 0,005 gives 0,01 and -0,005 gives -0,01.
    QTest::newRow("money: rounds half up") << CampoDecimal << "0,005" << "R$ 0,01";
    QTest::newRow("money: negative rounds half away from zero") << CampoDecimal << "-0,005" << "-R$ 0,01";
    QTest::newRow("money: only the comma part") << CampoDecimal << ",5" << "R$ 0,50";
    // The digits after a single point decide its meaning: one or two make it a decimal point, so
    // "1.23" is 1,23, and three make it a thousands point, so "1.234" is 1.234,00. Points that fit
    // neither reading, as in "1.2.3", give zero.
    QTest::newRow("money: pasted with a decimal point") << CampoDecimal << "1.23" << "R$ 1,23";
    QTest::newRow("money: pasted with one decimal after the point") << CampoDecimal << "12.5" << "R$ 12,50";
    QTest::newRow("money: pasted with symbol and decimal point") << CampoDecimal << "R$ 1234.56" << "R$ 1.234,56";
    QTest::newRow("money: a point of thousands stays one") << CampoDecimal << "1.234" << "R$ 1.234,00";
    QTest::newRow("money: two points out of place") << CampoDecimal << "1.2.3" << "R$ 0,00";
    QTest::newRow("money: two commas") << CampoDecimal << "1,2,3" << "R$ 0,00";
    QTest::newRow("money: 14 digits") << CampoDecimal << "12345678901234" << "R$ 12.345.678.901.234,00";
    // With four decimals kept, this amount would take 9999999999999990000 units, more than a
    // signed 64-bit integer can hold. The text then stays in the box as typed instead of turning
    // into zero, so the user's entry is not lost.
    QTest::newRow("money: 15 digits too large stay as typed") << CampoDecimal << "999999999999999" << "999999999999999";
    QTest::newRow("money: 20 digits stay as typed") << CampoDecimal << "99999999999999999999" << "99999999999999999999";

    QTest::newRow("number: 12 stays") << CampoInteiro << "12" << "12";
    QTest::newRow("number: 12a empties") << CampoInteiro << "12a" << "";
    QTest::newRow("number: empty") << CampoInteiro << "" << "";
    // The whole-number kind tests whether the text is a number but does not rewrite it, so points,
    // commas and signs that were pasted stay. The row with 24 digits shows that the size of a
    // number is not limited either.
    QTest::newRow("number: left as typed") << CampoInteiro << "1.234,5" << "1.234,5";
    QTest::newRow("number: negative") << CampoInteiro << "-3" << "-3";
    QTest::newRow("number: many digits") << CampoInteiro << "123456789012345678901234" << "123456789012345678901234";
}

void TestRotinas::normalisedOnLeaving()
{
    QFETCH(int, tipo);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    testing::BoxScript script;
    QLineEdit *box = campos().caixa(tipo);
    box->setFocus();
    box->setText(typed); // as pasted: the key filter does not see it
    QTest::keyClick(box, Qt::Key_Tab);
    // Checks that the focus really moved, as the normalisation depends on it, and that unusable
    // text does not hold the user in the box.
    QVERIFY(QApplication::focusWidget() != box);
    QCOMPARE(box->text(), after);
    QVERIFY_BOXES(script);
}

// The function gives two results: the returned text with a decimal point for the statement, and
// its own argument rewritten with a comma, without symbol, thousands points or trailing zeros. "R$
// 1.234,50" gives "1234.5" and leaves "1234,5" in the argument.
void TestRotinas::formataDecimalSql_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("rewritten");

    QTest::newRow("1.234,5") << "1.234,5" << "1234.5" << "1234,5";
    QTest::newRow("0,1") << "0,1" << "0.1" << "0,1";
    QTest::newRow("10") << "10" << "10" << "10";
    QTest::newRow("R$ 1.234,50") << "R$ 1.234,50" << "1234.5" << "1234,5";
    QTest::newRow("negative currency") << "-R$ 0,50" << "-0.5" << "-0,5";
    QTest::newRow("zero") << "R$ 0,00" << "0" << "0";
    // Statements keep four decimals where the money boxes show two: 1,23456 becomes 1.2346, and
    // 1,00005 becomes 1.0001.
    QTest::newRow("four decimals at most") << "1,23456" << "1.2346" << "1,2346";
    QTest::newRow("a fifth decimal of 5 rounds up") << "1,00005" << "1.0001" << "1,0001";
    QTest::newRow("blanks around") << " 7,25 " << "7.25" << "7,25";
}

void TestRotinas::formataDecimalSql()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(QString, rewritten);
    // The function changes its argument, so it gets a named copy, and the fetched text stays
    // available for comparison.
    QString argument = text;
    QCOMPARE(formata_decimal_sql(argument), result);
    QCOMPARE(argument, rewritten);
}

void TestRotinas::formataDecimalSqlRefusesWhatIsNoNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("symbol only") << "R$";
    // Stricter than the money box: formata_campo() reads "12.5" as 12,50, while a point in this
    // position is refused here.
    QTest::newRow("point as decimal separator") << "1.5";
    QTest::newRow("too large for an amount") << "99999999999999999999";
}

void TestRotinas::formataDecimalSqlRefusesWhatIsNoNumber()
{
    QFETCH(QString, text);
    QString argument = text;
    QVERIFY_THROWS_EXCEPTION(TextoNaoNumerico, formata_decimal_sql(argument));
    // A refused text must come back as it was; the rewriting described for the accepted values may
    // not have begun when the exception leaves.
    QCOMPARE(argument, text);
    // The macro above consumes the exception it checks, so the call is repeated to read the
    // message through std::exception. That the call throws at all is already settled by then.
    try {
        formata_decimal_sql(argument);
    } catch (const std::exception &e) {
        // The error reaches a handler that catches everything with its text.
        const QString why = QString::fromUtf8(e.what());
        QVERIFY2(why.contains(u"não é um número") || why.contains(u"é grande demais"), qPrintable(why));
        // Ties each row to its message by length: the row with 20 digits is the only one longer
        // than 10 characters. A long text of letters added to the table would need another
        // criterion.
        QCOMPARE(why.contains(u"grande demais"), text.size() > 10);
    }
}

void TestRotinas::committedTextIsFilteredAsTyped_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("commits");
    QTest::addColumn<QString>("after");
    // What the input method commits: a dead key's accent, compose, the
    // apostrophe of layouts that make it a dead key.
    QTest::newRow("free text: apostrophe") << 0 << QStringList{"d", "'", "a"} << "da";
    QTest::newRow("free text: accented letter") << 0 << QStringList{"S", QString::fromUtf8("ã"), "o"}
                                                << QString::fromUtf8("São");
    // One commit can carry several characters, and the filter has to judge them one by one: only
    // the apostrophe of "d'á" is dropped, not the whole commit.
    QTest::newRow("free text: several characters at once") << 0 << QStringList{QString::fromUtf8("d'á")}
                                                           << QString::fromUtf8("dá");
    QTest::newRow("whole number: accented letters") << CampoInteiro
                                                    << QStringList{"1", QString::fromUtf8("é"), "2", QString::fromUtf8("ç")}
                                                    << "12";
    QTest::newRow("decimal: digits and comma") << CampoDecimal << QStringList{"1", ",", QString::fromUtf8("ã"), "5"} << "1,5";
    QTest::newRow("date: the slash comes as typed") << CampoData << QStringList{"1", "2", QString::fromUtf8("á"), "0", "3"}
                                                    << "12/03";
    // Even in a single commit the digits count as typed in turn: 1 and 2 give "12", 0 arrives at
    // length two and gives "12/0", and 3 completes "12/03".
    QTest::newRow("date: at once") << CampoData << QStringList{"1203"} << "12/03";
}

void TestRotinas::committedTextIsFilteredAsTyped()
{
    QFETCH(int, tipo);
    QFETCH(QStringList, commits);
    QFETCH(QString, after);
    testing::BoxScript script;
    QLineEdit *box = campos().caixa(tipo);
    box->setFocus();
    box->clear();
    for (const QString &text : commits) {
        // First only a pending accent is shown, which is not yet part of the text. The second
        // event has no pending text, so it ends the composition, and its commit string is all that
        // may reach the box.
        QInputMethodEvent composing(QStringLiteral("´"), {});
        QApplication::sendEvent(box, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(text);
        QApplication::sendEvent(box, &committed);
    }
    QCOMPARE(box->text(), after);
    QVERIFY_BOXES(script);
}

void TestRotinas::formatsDoNotFollowTheMachinesLocale()
{
    // Constructed without arguments, QLocale takes the current default, which is kept here for the
    // restoration after the loop.
    const QLocale before;
    // The United States use point and comma the other way round, and Germany has the same
    // separators as Brazil but another currency and date format. Code that followed the default
    // locale would fail on one or the other.
    for (const QLocale &machine : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(machine);
        QString argument = QStringLiteral("R$ 1.234,50");
        QCOMPARE(formata_decimal_sql(argument), QStringLiteral("1234.5"));
        // Units are ten-thousandths: 12345000 divided by 10000 is 1234.50.
        QCOMPARE(regional::currency(data::Decimal::fromUnits(12345000)), QStringLiteral("R$ 1.234,50"));
        QCOMPARE(formata_data_sql(QStringLiteral("12/03/2013")), QStringLiteral("2013-03-12"));
    }
    // The default locale belongs to the whole process, so without this the tests that follow would
    // run with the German one.
    QLocale::setDefault(before);
    QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
}

// The input is day first, as the date box shows it after normalisation, so "12/03/2013" is the
// 12th of March. An empty text stays empty and raises no error.
void TestRotinas::formataDataSql_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("date") << "12/03/2013" << "2013-03-12";
    QTest::newRow("first day") << "01/01/2000" << "2000-01-01";
    QTest::newRow("empty") << "" << "";
}

void TestRotinas::formataDataSql()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(formata_data_sql(text), result);
}

// The text boxes sit at different depths and in different states: in a frame, on a tab page not
// shown, disabled and hidden. All must be emptied, and the other widgets must keep their content.
void TestRotinas::limpaCamposEmptiesEveryTextBoxAndOnlyThem()
{
    testing::BoxScript script;
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *frame = new QGroupBox(QStringLiteral("Dados"), &janela);
    auto *inFrame = new QLineEdit(QStringLiteral("no quadro"), frame);
    auto *tabs = new QTabWidget(&janela);
    // The pages are created without a parent; addTab() hands them to the tab widget, which makes
    // the box on the second page a descendant of the window passed to the routine.
    auto *page1 = new QWidget;
    auto *page2 = new QWidget;
    tabs->addTab(page1, QStringLiteral("Um"));
    tabs->addTab(page2, QStringLiteral("Dois"));
    auto *onHiddenTab = new QLineEdit(QStringLiteral("outra aba"), page2);
    auto *disabled = new QLineEdit(QStringLiteral("desabilitada"), &janela);
    disabled->setEnabled(false);
    auto *hidden = new QLineEdit(QStringLiteral("oculta"), &janela);
    hidden->setVisible(false);
    // An editable combo box and a date box each hold a line edit inside. A plain search for every
    // QLineEdit below the window would find those too and empty them.
    auto *combo = new QComboBox(&janela);
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("combo"));
    auto *date = new QDateEdit(QDate(2013, 3, 12), &janela);
    auto *label = new QLabel(QStringLiteral("rótulo"), &janela);
    // The casts give the list one element type; a braced list of different pointer types cannot be
    // deduced in a range loop.
    for (QWidget *w : {static_cast<QWidget *>(frame), static_cast<QWidget *>(tabs), static_cast<QWidget *>(disabled),
                       static_cast<QWidget *>(hidden), static_cast<QWidget *>(combo), static_cast<QWidget *>(date),
                       static_cast<QWidget *>(label)})
        layout->addWidget(w);
    janela.show();

    QList<QLineEdit *> boxes = {inFrame, onHiddenTab, disabled, hidden};
    // The spies are attached after the first texts are set and right before the call, so a count
    // of one means that the routine changed each box exactly once.
    QList<QSignalSpy *> spies;
    for (QLineEdit *b : boxes)
        spies << new QSignalSpy(b, &QLineEdit::textChanged);

    limpa_campos(&janela);

    for (int i = 0; i < boxes.size(); ++i) {
        QCOMPARE(boxes[i]->text(), QString());
        QCOMPARE(spies[i]->count(), 1);
    }
    qDeleteAll(spies);
    QCOMPARE(combo->currentText(), QStringLiteral("combo"));
    QCOMPARE(date->date(), QDate(2013, 3, 12));
    QCOMPARE(label->text(), QStringLiteral("rótulo"));
    QVERIFY_BOXES(script);
}

// A box is required when its tag is exactly "*", and it counts as filled as soon as it holds a
// character, even a blank. Being hidden or disabled does not excuse it.
void TestRotinas::verificaObrigatorios_data()
{
    // Three boxes; for each, its tag and text, and whether it is hidden or disabled.
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("state"); // "" normal, "hidden" or "disabled" for the boxes
    QTest::addColumn<bool>("comboRequiredAndEmpty");
    QTest::addColumn<bool>("result");

    QTest::newRow("nothing required") << QStringList{"", "", ""} << QStringList{"", "", ""} << "" << false << true;
    QTest::newRow("required and filled") << QStringList{"*", "", "*"} << QStringList{"a", "", "c"} << "" << false << true;
    QTest::newRow("one blank counts as filled") << QStringList{"*", "", ""} << QStringList{" ", "", ""} << "" << false << true;
    QTest::newRow("required and empty") << QStringList{"", "*", ""} << QStringList{"a", "", ""} << "" << false << false;
    QTest::newRow("two empty, one message") << QStringList{"*", "*", ""} << QStringList{"", "", ""} << "" << false << false;
    QTest::newRow("hidden box counts") << QStringList{"*", "", ""} << QStringList{"", "", ""} << "hidden" << false << false;
    QTest::newRow("disabled box counts") << QStringList{"*", "", ""} << QStringList{"", "", ""} << "disabled" << false << false;
    QTest::newRow("tag must be exactly *") << QStringList{"* ", "**", "x"} << QStringList{"", "", ""} << "" << false << true;
    QTest::newRow("combo boxes never count") << QStringList{"", "", ""} << QStringList{"", "", ""} << "" << true << true;
}

void TestRotinas::verificaObrigatorios()
{
    QFETCH(QStringList, tags);
    QFETCH(QStringList, texts);
    QFETCH(QString, state);
    QFETCH(bool, comboRequiredAndEmpty);
    QFETCH(bool, result);

    testing::BoxScript script;
    // The expected message has to be registered before the routine runs, because the box appears
    // during the call. Where all is filled nothing is registered.
    if (!result)
        script.expect(QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!"));
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    for (int i = 0; i < 3; ++i) {
        auto *box = new QLineEdit(texts[i], &janela);
        define_tag(box, tags[i]);
        layout->addWidget(box);
        // A child hidden explicitly before its window is shown stays hidden when show() is called
        // on the window, so the state survives until the check.
        if (state == u"hidden")
            box->setVisible(false);
        if (state == u"disabled")
            box->setEnabled(false);
    }
    auto *combo = new QComboBox(&janela);
    combo->setEditable(true);
    layout->addWidget(combo);
    // Both the combo box and the line edit inside it get the tag, so the row passes only if the
    // routine leaves out combo boxes, not because it misses a tag.
    if (comboRequiredAndEmpty) {
        define_tag(combo, QStringLiteral("*"));
        define_tag(combo->lineEdit(), QStringLiteral("*"));
    }
    janela.show();

    QCOMPARE(verifica_obrigatorios(&janela), result);
    QVERIFY_BOXES(script);
    if (!result) {
        // Two empty required boxes still give one message, so the user does not have to close one
        // for each box.
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].icon, Icon::Information);
        QCOMPARE(script.shown()[0].title, Titulo);
        QCOMPARE(script.shown()[0].buttons, Buttons::Ok);
    }
}

void TestRotinas::centralizaForm()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget sized;
    sized.resize(400, 300);
    centraliza_form(&sized);
    // Measured against the whole screen and from its origin, which need not be zero. On a screen
    // of 1920 by 1080 at the origin the window goes to (1920 - 400) / 2 = 760 and (1080 - 300) / 2
    // = 390.
    QCOMPARE(sized.pos(), QPoint(screen.x() + (screen.width() - 400) / 2, screen.y() + (screen.height() - 300) / 2));

    // A window laid out but not sized yet is centred with the size it will show.
    QWidget laidOut;
    auto *layout = new QVBoxLayout(&laidOut);
    auto *label = new QLabel(QStringLiteral("texto"), &laidOut);
    // A fixed label makes the size hint of the layout independent of the font and clearly
    // different from the size a widget has before it is laid out.
    label->setFixedSize(250, 120);
    layout->addWidget(label);
    centraliza_form(&laidOut);
    // (The frame that the window system adds when showing is not known before.)
    const QSize outer = laidOut.frameGeometry().size();
    // Shows that the routine has given the window its hinted size; the position checked after
    // showing is computed from this size.
    QCOMPARE(outer, laidOut.sizeHint());
    laidOut.show();
    QVERIFY(QTest::qWaitForWindowExposed(&laidOut));
    QCOMPARE(laidOut.pos(),
             QPoint(screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2));
}

void TestRotinas::registroNaoLocalizadoSelectsTheCode()
{
    testing::BoxScript script;
    script.expect(QStringLiteral("Registro não localizado!"));
    QLineEdit *code = campos().Text3;
    code->setText(QStringLiteral("123"));
    // The focus is put elsewhere first, so that finding it on the code box afterwards proves that
    // the routine moved it.
    campos().Text4->setFocus();
    QCOMPARE(QApplication::focusWidget(), campos().Text4);

    registro_nao_localizado(code);

    QVERIFY_BOXES(script);
    QCOMPARE(script.shown()[0].icon, Icon::Information);
    QCOMPARE(script.shown()[0].title, Titulo);
    QCOMPARE(script.shown()[0].buttons, Buttons::Ok);
    QCOMPARE(QApplication::focusWidget(), code);
    QCOMPARE(code->selectedText(), QStringLiteral("123"));
    QCOMPARE(code->selectionStart(), 0);
    // Typing replaces the old code.
    testing::digita(code, QStringLiteral("45"));
    QCOMPARE(code->text(), QStringLiteral("45"));
}

// The question is built as article, blank, name and question mark, where the article already
// carries its preposition. With an empty name the blank remains, which gives "desta ordem ?".
void TestRotinas::confirmaExclusao_data()
{
    QTest::addColumn<QString>("artigo");
    QTest::addColumn<QString>("nome");
    // The answer travels as int, so the enumeration need not be known to the meta-type system;
    // each row converts it explicitly, since the type must match the column, and the test converts
    // it back.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("result");

    QTest::newRow("client, yes") << "do cliente" << "Casa Verde" << int(Answer::Yes)
                                 << "Confirma a exclusão do cliente Casa Verde?" << true;
    QTest::newRow("city, no") << "da cidade" << "São Paulo" << int(Answer::No)
                              << "Confirma a exclusão da cidade São Paulo?" << false;
    QTest::newRow("order, empty name") << "desta ordem" << "" << int(Answer::Yes)
                                       << "Confirma a exclusão desta ordem ?" << true;
    QTest::newRow("intake") << "desta" << "entrada" << int(Answer::Yes) << "Confirma a exclusão desta entrada?" << true;
    // The close box of a question answers No.
    QTest::newRow("close box") << "da condição" << "30 \\ 60" << int(Answer::No)
                               << "Confirma a exclusão da condição 30 \\ 60?" << false;
}

void TestRotinas::confirmaExclusao()
{
    QFETCH(QString, artigo);
    QFETCH(QString, nome);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, result);
    testing::BoxScript script;
    script.expect(question, Answer(answer));
    QCOMPARE(confirma_exclusao(artigo, nome), result);
    QVERIFY_BOXES(script);
    QCOMPARE(script.shown()[0].buttons, Buttons::YesNo);
    QCOMPARE(script.shown()[0].icon, Icon::None);
    QCOMPARE(script.shown()[0].title, Titulo);
}

// The first character of each word becomes upper case and the rest lower case, so "JOÃO DA SILVA"
// gives "João Da Silva" with no exception for short words. Apostrophes, hyphens and digits do not
// start a word, and runs of blanks keep their length.
void TestRotinas::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("lower") << "são paulo" << "São Paulo";
    QTest::newRow("upper") << "JOÃO DA SILVA" << "João Da Silva";
    QTest::newRow("blanks kept") << "  dois  espaços " << "  Dois  Espaços ";
    QTest::newRow("only blanks start words") << "d'oeste-sul" << "D'oeste-sul";
    QTest::newRow("digit first") << "1A VIA" << "1a Via";
    QTest::newRow("inside a word") << "aulo" << "Aulo";
    QTest::newRow("empty") << "" << "";
}

void TestRotinas::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(proper_case(text), result);
}

void TestRotinas::standardButtonsSpeakPortuguese()
{
    // The message box is only constructed, not shown: the standard buttons and their texts exist
    // already, so no script has to answer it.
    QMessageBox box(QMessageBox::NoIcon, Titulo, QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QStringList texts;
    // The texts are gathered in the order of this list, not in that of the buttons on screen,
    // which depends on the platform. The ampersand that marks the shortcut key is removed before
    // comparing.
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
        texts << box.button(b)->text().remove(u'&');
    // The outer parentheses are needed because the preprocessor would take the commas between the
    // braces as separators of macro arguments.
    QCOMPARE(texts, (QStringList{"Sim", "Não", "OK", "Cancelar"}));
}

// Creates the QApplication that the widgets need and runs the slots. Because the class with
// Q_OBJECT is declared in a source file, the generated moc code has to be included after it.
QTEST_MAIN(TestRotinas)
#include "tst_rotinas.moc"
