// The ProgressBar's key and mouse events: their order, their Windows numbers,
// and what a host writes back into their arguments.

#include "VelubarTest.h"

using velubar::ProgressBar;
using namespace velubartest;

// Each test works on a shown host window with one ProgressBar, both made anew by init. The key
// tests send to Picture1 inside the bar; the log gathers the bar's signals as strings, so one
// comparison checks which came, in which order and with which arguments.
class tst_velubar_events : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void keyPressCancelled();
    void keyDownCancelled();
    void mouse_data();
    void mouse();
    void moveCarriesHeldButtons();
    void queuedConnectionsCannotCarryReferences();

private:
    QWidget *m_host = nullptr;
    ProgressBar *m_bar = nullptr;
    QStringList m_log;
};

namespace {

// Counts the key presses that reach it, past the control.
class KeySink : public QWidget
{
public:
    // A key press that a child ignores is passed on to its parent, so a count here means that
    // neither Picture1 nor the bar kept the key.
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++presses; }
};

} // namespace

void tst_velubar_events::init()
{
    m_host = new KeySink;
    m_bar = new ProgressBar(m_host);
    m_bar->move(10, 10);
    m_log.clear();
    connect(m_bar, &ProgressBar::Click, this, [this] { m_log << QStringLiteral("Click"); });
    connect(m_bar, &ProgressBar::DblClick, this, [this] { m_log << QStringLiteral("DblClick"); });
    connect(m_bar, &ProgressBar::KeyDown, this,
            [this](short &code, short &shift) { m_log << QStringLiteral("KeyDown %1 %2").arg(code).arg(shift); });
    connect(m_bar, &ProgressBar::KeyPress, this, [this](short &ascii) { m_log << QStringLiteral("KeyPress %1").arg(ascii); });
    connect(m_bar, &ProgressBar::KeyUp, this,
            [this](short &code, short &shift) { m_log << QStringLiteral("KeyUp %1 %2").arg(code).arg(shift); });
    // Builds one logging handler for each mouse signal. The name is kept as a bare pointer, which
    // holds because string literals live as long as the program.
    const auto mouse = [this](const char *name) {
        return [this, name](short &button, short &shift, float &x, float &y) {
            m_log << QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(name)).arg(button).arg(shift).arg(x).arg(y);
        };
    };
    connect(m_bar, &ProgressBar::MouseDown, this, mouse("MouseDown"));
    connect(m_bar, &ProgressBar::MouseUp, this, mouse("MouseUp"));
    m_host->resize(300, 60);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    picture1(*m_bar)->setFocus();
}

void tst_velubar_events::cleanup()
{
    delete m_host;
}

void tst_velubar_events::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");

    // KeyDown and KeyUp carry the Windows code of the key, 65 for A in either case; KeyPress
    // carries the character, 97 for a small a. The second number adds 1 for Shift, 2 for Ctrl and
    // 4 for Alt.
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a" << QStringList{"KeyDown 65 0", "KeyPress 97", "KeyUp 65 0"};
    // The modifier keys raise events of their own, as on Windows.
    QTest::newRow("capital with shift")
        << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A"
        << QStringList{"KeyDown 16 1", "KeyDown 65 1", "KeyPress 65", "KeyUp 65 1", "KeyUp 16 0"};
    // Ctrl turns the letter into a control character: C is 67, less 64 gives 3.
    QTest::newRow("control letter")
        << int(Qt::Key_C) << int(Qt::ControlModifier) << QString(QChar(3))
        << QStringList{"KeyDown 17 2", "KeyDown 67 2", "KeyPress 3", "KeyUp 67 2", "KeyUp 17 0"};
    QTest::newRow("alt digit") << int(Qt::Key_5) << int(Qt::AltModifier) << ""
                               << QStringList{"KeyDown 18 4", "KeyDown 53 4", "KeyUp 53 4", "KeyUp 18 0"};
    QTest::newRow("enter") << int(Qt::Key_Return) << 0 << "\r" << QStringList{"KeyDown 13 0", "KeyPress 13", "KeyUp 13 0"};
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << QString(QChar(27))
                            << QStringList{"KeyDown 27 0", "KeyPress 27", "KeyUp 27 0"};
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << "" << QStringList{"KeyDown 112 0", "KeyUp 112 0"};
    // Function keys are numbered without gaps from 112, so F12 is 112 plus 11.
    QTest::newRow("F12") << int(Qt::Key_F12) << 0 << "" << QStringList{"KeyDown 123 0", "KeyUp 123 0"};
    QTest::newRow("left arrow") << int(Qt::Key_Left) << 0 << "" << QStringList{"KeyDown 37 0", "KeyUp 37 0"};
    QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << "" << QStringList{"KeyDown 46 0", "KeyUp 46 0"};
    // The keypad has codes of its own, 96 plus the digit, so 7 is 103 and not 55. The keypad
    // modifier tells it from the main key and does not count in the shift number.
    QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7"
                              << QStringList{"KeyDown 103 0", "KeyPress 55", "KeyUp 103 0"};
    // Qt names the shifted character, the exclamation mark, but Windows names the key below it,
    // which on a US layout is 1 with code 49.
    QTest::newRow("shifted digit")
        << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "!"
        << QStringList{"KeyDown 16 1", "KeyDown 49 1", "KeyPress 33", "KeyUp 49 1", "KeyUp 16 0"};
    QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << 0 << "'"
                                << QStringList{"KeyDown 222 0", "KeyPress 39", "KeyUp 222 0"};
    // A key with no Windows code raises no KeyDown or KeyUp; its character
    // still arrives, beyond Latin-1 too, as its 16-bit UTF-16 unit.
    QTest::newRow("c cedilla") << int(Qt::Key_Ccedilla) << 0 << "ç" << QStringList{"KeyPress 231"};
    QTest::newRow("euro sign") << int(Qt::Key_unknown) << 0 << "€" << QStringList{"KeyPress 8364"};
    // A short ends at 32767, so U+FF01, which is 65281, arrives as 65281 minus 65536, or -255.
    QTest::newRow("beyond 32767") << int(Qt::Key_unknown) << 0 << QString(QChar(0xFF01))
                                  << QStringList{"KeyPress -255"};
    // U+1F600 takes two units and so two KeyPress events: D83D is 55357 and becomes -10179, DE00
    // is 56832 and becomes -8704.
    QTest::newRow("outside the basic plane") << int(Qt::Key_unknown) << 0 << QStringLiteral("\U0001F600")
                                             << QStringList{"KeyPress -10179", "KeyPress -8704"};
}

void tst_velubar_events::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QStringList, events);

    QWidget *picture = picture1(*m_bar);
    // With modifiers given, sendKeyEvent presses their keys before the key itself and releases
    // them after it, which is where the events with 16, 17 and 18 come from.
    QTest::sendKeyEvent(QTest::Press, picture, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QTest::sendKeyEvent(QTest::Release, picture, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_log, events);
}

// The host sets KeyAscii to 0: Picture1 keeps the key, which then goes no
// further; keys the host leaves alone go on to the window.
void tst_velubar_events::keyPressCancelled()
{
    auto *sink = static_cast<KeySink *>(m_host);
    QWidget *picture = picture1(*m_bar);
    QTest::sendKeyEvent(QTest::Press, picture, Qt::Key_X, QStringLiteral("x"), Qt::NoModifier);
    QCOMPARE(sink->presses, 1);

    // Connected after the logging handler of init, so it runs second and its 0 is what the control
    // finds when the signal returns.
    connect(m_bar, &ProgressBar::KeyPress, this, [](short &ascii) {
        if (ascii == 'x')
            ascii = 0;
    });
    QTest::sendKeyEvent(QTest::Press, picture, Qt::Key_X, QStringLiteral("x"), Qt::NoModifier);
    QCOMPARE(sink->presses, 1);
    QTest::sendKeyEvent(QTest::Press, picture, Qt::Key_Y, QStringLiteral("y"), Qt::NoModifier);
    QCOMPARE(sink->presses, 2);
}

void tst_velubar_events::keyDownCancelled()
{
    auto *sink = static_cast<KeySink *>(m_host);
    connect(m_bar, &ProgressBar::KeyDown, this, [](short &code, short &) {
        // 112 is F1. F2 has 113 and passes, which shows that only the zeroed key is held back.
        if (code == 112)
            code = 0;
    });
    QWidget *picture = picture1(*m_bar);
    QTest::sendKeyEvent(QTest::Press, picture, Qt::Key_F1, QString(), Qt::NoModifier);
    QCOMPARE(sink->presses, 0);
    QTest::sendKeyEvent(QTest::Press, picture, Qt::Key_F2, QString(), Qt::NoModifier);
    QCOMPARE(sink->presses, 1);
}

void tst_velubar_events::mouse_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("events");

    // Picture1's border is 2 pixels: a press at 12,7 is at 10,5 inside it.
    QTest::newRow("left click") << "click" << int(Qt::LeftButton) << 0
                                << QStringList{"MouseDown 1 0 10 5", "MouseUp 1 0 10 5", "Click"};
    QTest::newRow("right click raises no Click") << "click" << int(Qt::RightButton) << 0
                                                 << QStringList{"MouseDown 2 0 10 5", "MouseUp 2 0 10 5"};
    // Buttons count 1 for left, 2 for right and 4 for middle; the second number is again the
    // modifier, 2 for Ctrl.
    QTest::newRow("middle click with ctrl") << "click" << int(Qt::MiddleButton) << int(Qt::ControlModifier)
                                            << QStringList{"MouseDown 4 2 10 5", "MouseUp 4 2 10 5"};
    // Qt delivers the second press as a double click, so it logs DblClick in place of a second
    // MouseDown, and the release after it gives MouseUp but no second Click.
    QTest::newRow("left double click") << "double" << int(Qt::LeftButton) << 0
                                       << QStringList{"MouseDown 1 0 10 5", "MouseUp 1 0 10 5", "Click", "DblClick",
                                                      "MouseUp 1 0 10 5"};
    // The right button has no DblClick; its second press is reported as one more MouseDown.
    QTest::newRow("right double click") << "double" << int(Qt::RightButton) << 0
                                        << QStringList{"MouseDown 2 0 10 5", "MouseUp 2 0 10 5", "MouseDown 2 0 10 5",
                                                       "MouseUp 2 0 10 5"};
    QTest::newRow("back button raises nothing") << "click" << int(Qt::BackButton) << 0 << QStringList{};
}

void tst_velubar_events::mouse()
{
    QFETCH(QString, action);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QStringList, events);

    QWidget *picture = picture1(*m_bar);
    const auto b = Qt::MouseButton(button);
    const auto m = Qt::KeyboardModifiers(modifiers);
    // Through the window, as the platform delivers a user's clicks.
    QWindow *window = m_host->windowHandle();
    // Window coordinates are needed, as the click is sent to the window and Qt finds the widget
    // under it.
    const QPoint at = picture->mapTo(m_host, QPoint(12, 7));
    if (action == QLatin1String("click"))
        QTest::mouseClick(window, b, m, at);
    else
        QTest::mouseDClick(window, b, m, at);
    QCOMPARE(m_log, events);
}

void tst_velubar_events::moveCarriesHeldButtons()
{
    QStringList moves;
    connect(m_bar, &ProgressBar::MouseMove, this, [&moves](short &button, short &shift, float &x, float &y) {
        moves << QStringLiteral("%1 %2 %3 %4").arg(button).arg(shift).arg(x).arg(y);
    });
    QWidget *picture = picture1(*m_bar);
    // In a move event the first button argument is NoButton and the second lists those held down.
    // The 2-pixel border comes off both coordinates: 30.5 and 8 become 28.5 and 6, with the
    // fraction kept.
    QMouseEvent move(QEvent::MouseMove, QPointF(30.5, 8), picture->mapToGlobal(QPointF(30.5, 8)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    // Left is 1 and right is 2, so holding both gives 3; Shift gives 1.
    QMouseEvent drag(QEvent::MouseMove, QPointF(40, 9), picture->mapToGlobal(QPointF(40, 9)), Qt::NoButton,
                     Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
    QApplication::sendEvent(picture, &drag);
    QCOMPARE(moves, QStringList({"0 0 28.5 6", "3 1 38 7"}));
}

void tst_velubar_events::queuedConnectionsCannotCarryReferences()
{
    // By-reference arguments are the control's own variables: only a direct
    // connection can hand them over.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot queue arguments of type 'short&'"));
    connect(m_bar, &ProgressBar::KeyPress, this, [](short &) {}, Qt::QueuedConnection);
    // The press raises KeyPress, which is when Qt tries to queue the short and warns.
    // ignoreMessage fails the test if that warning does not come.
    QTest::sendKeyEvent(QTest::Press, picture1(*m_bar), Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
}

QTEST_MAIN(tst_velubar_events)
#include "tst_velubar_events.moc"
