// The window base: one instance per class whose members outlive the window,
// load on first touch, key preview with the key by reference, Enter as Tab,
// and validation that keeps the focus in a refused box.

#include "TestSupport.h"
#include "forms/Form.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// A small window with three boxes and two buttons, each showing one behaviour of the base: Text2
// validates, Text3 changes its keys, CmdSair cancels, CmdGravar counts clicks. Text1 is left
// plain.
class FrmTeste : public forms::Form
{
public:
    FrmTeste() : Form(QStringLiteral("FrmTeste")) {}
    // public members, as windows have them
    int nCodigo = 0;
    // While true, queryUnload() refuses the closing. It outlives the window, so a test that leaves
    // it set would affect the next one without cleanup().
    bool bRecusaFechar = false;
    // This and the other counters are not reset between tests. The tests note the value at their
    // start and compare the difference.
    int loads = 0;
    int unloads = 0;
    // The one text Text2 accepts; anything else is refused.
    QString validValue = QStringLiteral("ok");
    int validations = 0;
    int cancelClicks = 0;
    int saveClicks = 0;

    // Set by build() on each load, so these pointers are good just while the window is loaded. Use
    // them after load(), mostra() or control().
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QPushButton *CmdGravar = nullptr, *CmdSair = nullptr;

protected:
    void build(QWidget *w) override
    {
        auto *layout = new QVBoxLayout(w);
        Text1 = new QLineEdit(w);
        Text1->setObjectName(QStringLiteral("Text1"));
        Text2 = new QLineEdit(w);
        Text2->setObjectName(QStringLiteral("Text2"));
        Text3 = new QLineEdit(w);
        Text3->setObjectName(QStringLiteral("Text3"));
        CmdGravar = new QPushButton(QStringLiteral("&Gravar"), w);
        CmdGravar->setObjectName(QStringLiteral("CmdGravar"));
        CmdSair = new QPushButton(QStringLiteral("&Sair"), w);
        CmdSair->setObjectName(QStringLiteral("CmdSair"));
        // The casts give the list a single element type; boxes and buttons mixed would not compile
        // in a braced loop.
        for (QWidget *c : {static_cast<QWidget *>(Text1), static_cast<QWidget *>(Text2), static_cast<QWidget *>(Text3),
                           static_cast<QWidget *>(CmdGravar), static_cast<QWidget *>(CmdSair)})
            layout->addWidget(c);
        setKeyPreview(true);
        // Makes Esc click CmdSair, and lets that button be reached without validating the box
        // being left.
        setCancelButton(CmdSair);
        QObject::connect(CmdSair, &QPushButton::clicked, this, [this] { ++cancelClicks; close(); });
        QObject::connect(CmdGravar, &QPushButton::clicked, this, [this] { ++saveClicks; });
        // Setting cancel to true refuses the move and keeps the focus in Text2: with "errado"
        // against "ok" it is refused. Each call is counted, so a double validation shows up.
        onValidate(Text2, [this](bool &cancel) {
            ++validations;
            cancel = Text2->text() != validValue;
        });
        // The key comes by reference, so what is stored in k is what the box receives: 'a' (97)
        // becomes 97 - 97 + 65 = 65, 'A'. Digits fall outside the range and pass unchanged.
        onKeyPress(Text3, [](int &k) {
            if (k >= 'a' && k <= 'z')
                k = k - 'a' + 'A'; // the box receives capitals
        });
    }
    void formLoad() override { ++loads; }
    void formUnload() override { ++unloads; }
    bool queryUnload() override { return !bRecusaFechar; }
    // The window's preview, run before the box gets the key. Setting k to 0 swallows it: an
    // apostrophe is dropped, and Return moves the focus without reaching the box.
    void keyPress(int &k) override
    {
        if (k == '\'')
            k = 0;
        else if (k == forms::key::Return) {
            focusNext();
            k = 0;
        }
    }
};

// Gives the same object at each call. Getting it does not load the window, as the first test
// checks.
FrmTeste &form() { return forms::instance<FrmTeste>(); }

// A window that another one opens.
class FrmFilha : public forms::Form
{
public:
    FrmFilha() : Form(QStringLiteral("FrmFilha")) {}
    QLineEdit *Text1 = nullptr;

protected:
    void build(QWidget *w) override
    {
        auto *layout = new QVBoxLayout(w);
        Text1 = new QLineEdit(w);
        Text1->setObjectName(QStringLiteral("Text1"));
        layout->addWidget(Text1);
    }
};

FrmFilha &filha() { return forms::instance<FrmFilha>(); }

} // namespace

// All tests share the one FrmTeste, so their independence rests on cleanup() and on counters
// compared by difference.
class TestForms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { testing::initProgramEnvironment(); }
    void cleanup()
    {
        // Must come before unload(), so that the window is no longer refusing when it is asked to
        // go.
        form().bRecusaFechar = false;
        form().unload();
        form().validValue = QStringLiteral("ok");
    }

    void oneInstanceWhoseMembersOutliveTheWindow();
    void touchingAControlLoadsTheWindow();
    void modalShowReturnsWhenTheWindowClosesItself();
    void refusedCloseKeepsTheWindow();
    void keyPreviewSwallowsAndReplaces();
    void enterMovesToTheNextBox();
    void refusedValidationKeepsTheFocus_data();
    void refusedValidationKeepsTheFocus();
    void acceptedValidationLetsTheFocusGo();
    void cancelButtonSkipsValidationAndEscClicksIt();
    void modalWindowBelongsToItsOpener();
    void enterOnAButtonClicksIt();
    void closeAllRunsEachWindowsClosing();
    void pastedLineBreaksKeepTheBoxOnOneLine_data();
    void pastedLineBreaksKeepTheBoxOnOneLine();
};

void TestForms::oneInstanceWhoseMembersOutliveTheWindow()
{
    QCOMPARE(&forms::instance<FrmTeste>(), &form());
    form().nCodigo = 42;
    QVERIFY(!form().isLoaded()); // setting a member does not load the window
    form().load();
    QCOMPARE(form().window()->objectName(), QStringLiteral("FrmTeste"));
    form().unload();
    QVERIFY(!form().isLoaded());
    QCOMPARE(form().nCodigo, 42);
}

// Asking for a control by name is enough to load the window, which stays hidden; a second request
// finds it loaded and formLoad() does not run again.
void TestForms::touchingAControlLoadsTheWindow()
{
    const int before = form().loads;
    auto *box = form().control<QLineEdit>(QStringLiteral("Text1"));
    QVERIFY(box);
    QCOMPARE(form().loads, before + 1);
    QVERIFY(!form().window()->isVisible());
    form().control<QLineEdit>(QStringLiteral("Text2"));
    QCOMPARE(form().loads, before + 1); // loaded once
}

// showModal() blocks until the window closes, so the click on CmdSair is queued first and runs
// inside the modal loop. Closing also unloads, hence one more formUnload().
void TestForms::modalShowReturnsWhenTheWindowClosesItself()
{
    const int unloads = form().unloads;
    QTimer::singleShot(0, [] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QCOMPARE(modal->objectName(), QStringLiteral("FrmTeste"));
        form().CmdSair->click();
    });
    form().showModal();
    QVERIFY(!form().isLoaded());
    QCOMPARE(form().unloads, unloads + 1);
}

void TestForms::refusedCloseKeepsTheWindow()
{
    testing::mostra(form());
    form().bRecusaFechar = true;
    // Closes the widget as a close box would, so the refusal must come through queryUnload() and
    // not from a call on the form.
    form().window()->close();
    QVERIFY(form().isLoaded());
    QVERIFY(form().window()->isVisible());
    form().bRecusaFechar = false;
}

void TestForms::keyPreviewSwallowsAndReplaces()
{
    testing::mostra(form());
    form().Text1->setFocus();
    // Seven keys are sent and six arrive, the apostrophe being swallowed by the window's
    // keyPress().
    QTest::keyClicks(form().Text1, QStringLiteral("d'avila"));
    QCOMPARE(form().Text1->text(), QStringLiteral("davila"));
    form().Text3->setFocus();
    QTest::keyClicks(form().Text3, QStringLiteral("ab1"));
    // Both letters go through the Text3 handler and become capitals; the 1 is outside its range
    // and arrives as typed.
    QCOMPARE(form().Text3->text(), QStringLiteral("AB1"));
}

void TestForms::enterMovesToTheNextBox()
{
    testing::mostra(form());
    form().Text1->setFocus();
    QTest::keyClick(form().Text1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form().Text2);
    QCOMPARE(form().Text1->text(), QString());
}

// Four ways of leaving a box, two by key and two by mouse, which must all meet the same
// validation.
void TestForms::refusedValidationKeepsTheFocus_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("tab") << QStringLiteral("tab");
    QTest::newRow("enter as tab") << QStringLiteral("enter");
    QTest::newRow("click on another box") << QStringLiteral("click box");
    QTest::newRow("click on a button") << QStringLiteral("click button");
}

void TestForms::refusedValidationKeepsTheFocus()
{
    QFETCH(QString, how);
    testing::mostra(form());
    form().Text2->setFocus();
    // Text set from code does not validate by itself; the refusal comes when the focus tries to
    // leave.
    form().Text2->setText(QStringLiteral("errado"));
    const int saves = form().saveClicks;
    const int validations = form().validations;
    if (how == QLatin1String("tab"))
        QTest::keyClick(form().Text2, Qt::Key_Tab);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(form().Text2, Qt::Key_Return);
    else if (how == QLatin1String("click box"))
        QTest::mouseClick(form().Text3, Qt::LeftButton);
    else
        QTest::mouseClick(form().CmdGravar, Qt::LeftButton);
    // Exactly one more: the attempt to leave must not validate again when the focus is given back.
    QCOMPARE(form().validations, validations + 1);
    // Retried, because the focus may return to the box just after the key or click has been
    // handled.
    QTRY_COMPARE(QApplication::focusWidget(), form().Text2);
    QCOMPARE(form().saveClicks, saves); // the click never reached the button
}

void TestForms::acceptedValidationLetsTheFocusGo()
{
    testing::mostra(form());
    form().Text2->setFocus();
    form().Text2->setText(QStringLiteral("ok"));
    const int validations = form().validations;
    QTest::keyClick(form().Text2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form().Text3);
    QCOMPARE(form().validations, validations + 1); // once, not again when the focus left
    form().Text2->setFocus();
    QTest::mouseClick(form().CmdGravar, Qt::LeftButton);
    // One validation for Tab and one for this click, counted from the same start. Coming back into
    // Text2 in between adds none.
    QCOMPARE(form().validations, validations + 2);
    QCOMPARE(QApplication::focusWidget(), form().CmdGravar);
}

// Text2 holds a text that would be refused, so a cancel that validated would both raise the count
// and keep the window open.
void TestForms::cancelButtonSkipsValidationAndEscClicksIt()
{
    testing::mostra(form());
    form().Text2->setFocus();
    form().Text2->setText(QStringLiteral("errado"));
    const int validations = form().validations;
    const int cancels = form().cancelClicks;
    QTest::keyClick(form().Text2, Qt::Key_Escape);
    QTRY_COMPARE(form().cancelClicks, cancels + 1);
    QCOMPARE(form().validations, validations);
    // Checks isLoaded() first, so that window() is not asked for once the form has gone.
    QTRY_VERIFY(!form().isLoaded() || !form().window()->isVisible());
}

void TestForms::modalWindowBelongsToItsOpener()
{
    testing::mostra(form());
    form().Text3->setFocus();
    // Filled inside the modal loop and read after it. A QPointer turns null if the window it
    // points to is destroyed, so the comparison below never meets a dangling pointer.
    QPointer<QWindow> parent;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QCOMPARE(modal->objectName(), QStringLiteral("FrmFilha"));
        // The child has to be active before it takes the focus and closes, otherwise the return of
        // the focus to the opener would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QTRY_VERIFY(modal->windowHandle()->transientParent());
        parent = modal->windowHandle()->transientParent();
        filha().Text1->setFocus();
        filha().close();
    });
    filha().showModal();
    QVERIFY(!filha().isLoaded());
    QCOMPARE(parent.data(), form().window()->windowHandle()); // kept above its opener
    // The opener has its turn again, the focus where it was, with no window manager to give it.
    QTRY_COMPARE(QApplication::activeWindow(), form().window());
    QCOMPARE(QApplication::focusWidget(), form().Text3);
}

// The window's keyPress() turns Return into a move, so this fixes the order of the two rules: a
// focused button is clicked by Enter before that handling can move the focus on.
void TestForms::enterOnAButtonClicksIt()
{
    testing::mostra(form());
    const int saves = form().saveClicks;
    form().CmdGravar->setFocus();
    QTest::keyClick(form().CmdGravar, Qt::Key_Return);
    QCOMPARE(form().saveClicks, saves + 1);
    // In a box Enter is still the window's to handle: it moves on.
    form().Text1->setFocus();
    QTest::keyClick(form().Text1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form().Text2);
    QCOMPARE(form().saveClicks, saves + 1);
}

void TestForms::closeAllRunsEachWindowsClosing()
{
    testing::mostra(form());
    const int cancels = form().cancelClicks;
    const int unloads = form().unloads;
    bool filhaAberta = false;
    // Runs inside the child's modal loop with both windows open, so closeAll() has to end that
    // loop for showModal() below to return.
    QTimer::singleShot(0, [&] {
        filhaAberta = filha().isLoaded() && filha().window()->isVisible();
        // Even a window that refuses to close goes.
        form().bRecusaFechar = true;
        // The two windows end differently: the child is unloaded, while the opener, which refuses,
        // is just hidden and stays loaded until cleanup().
        forms::Form::closeAll();
    });
    filha().showModal();
    QVERIFY(filhaAberta);
    QVERIFY(!filha().isLoaded());
    QVERIFY(!form().window()->isVisible());
    QCOMPARE(form().cancelClicks, cancels); // closed as its close box closes it, not by a button
    QCOMPARE(form().unloads, unloads); // hidden: a window that refused keeps its members and its load
}

void TestForms::pastedLineBreaksKeepTheBoxOnOneLine_data()
{
    // The caret mark is not part of the text; the test takes it out and uses its position as the
    // caret's.
    QTest::addColumn<QString>("antes");  // the box before the paste, "|" the caret
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("depois"); // the box after it, "|" the caret
    // A carriage return with its line feed counts as one break and gives one space, not two.
    QTest::newRow("lines of an address") << "|" << "Rua Das Flores, 10\r\nCentro" << "Rua Das Flores, 10 Centro|";
    // A break at the end of the pasted text is dropped, leaving no trailing space.
    QTest::newRow("a spreadsheet cell") << "|" << "Maria Da Silva\r\n" << "Maria Da Silva|";
    // Breaks at the start go too, and single ones of either kind between the letters each become a
    // space.
    QTest::newRow("breaks of every kind") << "|" << "\na\rb\nc\r\n\r\n" << "a b c|";
    QTest::newRow("into the middle") << "Ab|cd" << "X\nY" << "AbX Y|cd";
    // The brackets are ordinary characters already in the box, showing that the text on both sides
    // of the caret is kept.
    QTest::newRow("a line feed inside") << "[|]" << "Notebook Dell\nfonte 19V" << "[Notebook Dell fonte 19V|]";
    QTest::newRow("a carriage return and line feed inside") << "[|]" << "Rua D'Ávila, 10\r\nCentro"
                                                            << "[Rua D'Ávila, 10 Centro|]";
    QTest::newRow("a carriage return inside") << "[|]" << "um\rdois" << "[um dois|]";
    QTest::newRow("one line stays as it is") << "Ab|" << "D'Ávila" << "AbD'Ávila|";
}

void TestForms::pastedLineBreaksKeepTheBoxOnOneLine()
{
    QFETCH(QString, antes);
    QFETCH(QString, colado);
    QFETCH(QString, depois);
    testing::mostra(form());
    QLineEdit *box = form().Text1;
    box->setFocus(Qt::MouseFocusReason);
    // "Ab|cd" puts "Abcd" in the box with the caret at 2. After pasting "X" and "Y" on two lines,
    // "AbX Y|cd" expects "AbX Ycd" and the caret at 5.
    box->setText(QString(antes).remove(u'|'));
    // Has to follow setText(), which moves the caret to the end.
    box->setCursorPosition(int(antes.indexOf(u'|')));
    QApplication::clipboard()->setText(colado);
    // Pasted by the keyboard shortcut, so the text takes the user's path through the window's key
    // handling and not a direct call to the box.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QString(depois).remove(u'|'));
    QCOMPARE(box->cursorPosition(), int(depois.indexOf(u'|')));
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
