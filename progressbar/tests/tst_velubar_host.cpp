// velubar-host: the registration tool, and the container window driven as a
// user does: property list, event log, About, change mark, settings files.

#include "VelubarTest.h"

#include "HostWindow.h"

#include <velubar/RegistryStore.h>
#include <velubar/frmAbout.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

using namespace velubar;
using namespace velubartest;

// Checks the registration program in a child process and a HostWindow inside the test process,
// through the widgets a user would touch. Most tests build a Host, which supplies a fresh store,
// normally a registered class, and a record of the messages shown. They then call newControl() or
// openSettings(), since there is no control to look at before that. Widgets are found by object
// name and values are edited through the cells of the property list, so the object names and the
// column order are part of what the tests rely on.
class tst_velubar_host : public QObject
{
    Q_OBJECT

private slots:
    void registerTool();
    void registerToolRefusesAMissingLibrary();
    void notRegistered();
    void propertiesWithHelpStrings();
    void editByName_data();
    void editByName();
    void eventLog();
    void aboutByDispatchIdentifier();
    void settingsSurviveSaveAndReload();
    void badValueInAFile();

private:
    // Members are built in the order declared and destroyed in reverse, so the fresh store is in
    // place before the window exists and is still there when the window goes.
    struct Host
    {
        FreshStore store;
        HostWindow window;
        QStringList messages;
        // Registration runs in the body, after the store is set up, so it goes into the fresh
        // store. Passing false leaves the class unregistered for notRegistered().
        explicit Host(bool registered = true)
        {
            if (registered)
                DllRegisterServer();
            // Collecting the texts lets a test compare both their wording and their number. The
            // lambda holds this, so it is tied to this one Host object.
            window.setMessageResponder([this](const QString &text) { messages << text; });
        }
    };
    static int rowOf(HostWindow &window, const QString &name);
    static void edit(HostWindow &window, const QString &name, const QString &text);
};

// Scans column 0 for an exact, case-sensitive match and returns the first row, or -1. Callers hand
// the result straight to item(), so the name must be one that the list holds.
int tst_velubar_host::rowOf(HostWindow &window, const QString &name)
{
    auto *list = window.findChild<QTableWidget *>(QStringLiteral("propertyList"));
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->item(row, 0)->text() == name)
            return row;
    return -1;
}

// Changes the value cell in column 1, which makes the table report a change as typing would.
// Events are then processed so that queued work is finished before the caller checks the outcome.
void tst_velubar_host::edit(HostWindow &window, const QString &name, const QString &text)
{
    auto *list = window.findChild<QTableWidget *>(QStringLiteral("propertyList"));
    list->item(rowOf(window, name), 1)->setText(text);
    QCoreApplication::processEvents();
}

void tst_velubar_host::registerTool()
{
    FreshStore store;
    QProcess host;
    // The environment is read after the FreshStore is built. The child must work on the same
    // store, because findClass() below looks in this process for what the child registered.
    host.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    host.start(QStringLiteral(VELUBAR_HOST_PROGRAM), {QStringLiteral("--register")});
    // This is false after 30 seconds without an end, so the exit code is read only from a finished
    // run.
    QVERIFY(host.waitForFinished(30000));
    QCOMPARE(host.exitCode(), 0);
    QVERIFY(host.readAllStandardOutput().startsWith("DllRegisterServer in "));
    RegistryStore::ClassRegistration found;
    QVERIFY(RegistryStore::findClass(HostWindow::ProgId, &found));

    // One QProcess can be started again once its earlier run has ended. This run has to remove
    // exactly what the first one added, so the same lookup must now fail.
    host.start(QStringLiteral(VELUBAR_HOST_PROGRAM), {QStringLiteral("--unregister")});
    QVERIFY(host.waitForFinished(30000));
    QCOMPARE(host.exitCode(), 0);
    QVERIFY(host.readAllStandardOutput().contains("DllUnregisterServer"));
    QVERIFY(!RegistryStore::findClass(HostWindow::ProgId, &found));
}

// The library path lies in the store's own folder, where nothing created such a file. A failed
// load has to give exit code 1, explain itself on standard error and leave the machine store
// uncreated.
void tst_velubar_host::registerToolRefusesAMissingLibrary()
{
    FreshStore store;
    QProcess host;
    host.start(QStringLiteral(VELUBAR_HOST_PROGRAM), {QStringLiteral("--register"), store.path(QStringLiteral("nothing.so"))});
    QVERIFY(host.waitForFinished(30000));
    QCOMPARE(host.exitCode(), 1);
    QVERIFY(host.readAllStandardError().contains("could not be loaded"));
    QVERIFY(!QFileInfo::exists(store.machine()));
}

void tst_velubar_host::notRegistered()
{
    Host host(false);
    QVERIFY(!host.window.newControl());
    QVERIFY(!host.window.control());
    // Comparing the whole list checks that there was exactly one message as well as its text,
    // including the line break before the advice.
    QCOMPARE(host.messages, QStringList{QStringLiteral("The class OrvaneProgressBar.ProgressBar is not registered.\n"
                                                       "Register it with: velubar-host --register")});
}

void tst_velubar_host::propertiesWithHelpStrings()
{
    Host host;
    QVERIFY(host.window.newControl());
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QWidget *control = host.window.control();
    QVERIFY(qobject_cast<ProgressBar *>(control));
    QCOMPARE(control->parentWidget()->objectName(), QStringLiteral("form"));
    // The host's own font is the control's ambient font.
    QVERIFY(PropertyBag::sameFont(static_cast<ProgressBar *>(control)->ambientFont(), host.window.font()));

    auto *list = host.window.findChild<QTableWidget *>(QStringLiteral("propertyList"));
    QStringList names;
    for (int row = 0; row < list->rowCount(); ++row)
        names << list->item(row, 0)->text();
    // The complete list is compared, so a missing, extra or reordered row fails here.
    QCOMPARE(names, QStringList({"BackColor", "ForeColor", "Font", "Value", "Min", "Max", "Orientation", "BarText", "BorderStyle"}));
    QCOMPARE(list->item(rowOf(host.window, "BackColor"), 1)->text(), QStringLiteral("&H8000000F&"));
    QCOMPARE(list->item(rowOf(host.window, "Orientation"), 1)->text(), QStringLiteral("0 - oOrientationHorizontal"));
    // Making the cell current is what brings up the help text for that property.
    list->setCurrentCell(rowOf(host.window, "Max"), 1);
    auto *help = host.window.findChild<QLabel *>(QStringLiteral("helpText"));
    // The apostrophe may stand in the label as an HTML entity or as itself, and either form
    // passes.
    QVERIFY2(help->text().contains(QStringLiteral("Returns or sets the ProgressBar control&#x27;s maximum value."))
                 || help->text().contains(QStringLiteral("Returns or sets the ProgressBar control's maximum value.")),
             qPrintable(help->text()));
    // Creating a control and looking through its properties must not count as a change.
    QVERIFY(!host.window.isWindowModified());
}

void tst_velubar_host::editByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");   // what the list shows afterwards
    QTest::addColumn<QString>("message"); // empty when accepted
    QTest::addColumn<bool>("changed");

    // Each row starts from a new control, so refused rows expect the starting value back in the
    // list: Min 0, BorderStyle 1, BackColor &H8000000F& and Value 50.
    QTest::newRow("value") << "Value" << "73" << "73" << "" << true;
    QTest::newRow("value with a decimal point") << "Value" << "12.5" << "12.5" << "" << true;
    // Six digits are accepted, but the list shows the stored number again with eight, so &H0000FF&
    // comes back as &H000000FF&.
    QTest::newRow("colour in hexadecimal") << "BackColor" << "&H0000FF&" << "&H000000FF&" << "" << true;
    QTest::newRow("system colour") << "ForeColor" << "&H80000012" << "&H80000012&" << "" << true;
    QTest::newRow("text with an apostrophe") << "BarText" << "% d'água" << "% d'água" << "" << true;
    QTest::newRow("min above max refused") << "Min" << "200" << "0" << "Invalid property value" << false;
    QTest::newRow("border style 5 refused") << "BorderStyle" << "5" << "1 - Fixed" << "Invalid property value" << false;
    QTest::newRow("colour that is none") << "BackColor" << "&H80000099" << "&H8000000F&" << "Invalid property value" << false;
    QTest::newRow("not a number") << "Value" << "cinquenta" << "50" << "Type mismatch" << false;
    QTest::newRow("too large") << "Value" << "1e300" << "50" << "Overflow" << false;
}

void tst_velubar_host::editByName()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(bool, changed);

    Host host;
    QVERIFY(host.window.newControl());
    edit(host.window, name, text);
    // An empty message column means that no message at all was shown, not that an empty one was.
    QCOMPARE(host.messages, message.isEmpty() ? QStringList() : QStringList{message});
    auto *list = host.window.findChild<QTableWidget *>(QStringLiteral("propertyList"));
    // The cell is read again after the edit, because a refused text must be replaced by the value
    // still in force.
    QCOMPARE(list->item(rowOf(host.window, name), 1)->text(), shown);
    QCOMPARE(host.window.isChanged(), changed);
    QCOMPARE(host.window.isWindowModified(), changed);
}

void tst_velubar_host::eventLog()
{
    Host host;
    QVERIFY(host.window.newControl());
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QWidget *picture = host.window.control()->findChild<QWidget *>(QStringLiteral("Picture1"));
    // Positions are given in Picture1 and mapped to the window, since the events enter through the
    // window handle. The log counts from inside the two-pixel border, so a move to (22, 10) is
    // reported as x=20 y=8.
    QTest::mouseMove(host.window.windowHandle(), picture->mapTo(&host.window, QPoint(20, 10)));
    QTest::mouseMove(host.window.windowHandle(), picture->mapTo(&host.window, QPoint(22, 10)));
    auto *log = host.window.findChild<QPlainTextEdit *>(QStringLiteral("eventLog"));
    // Moves follow each other on one line.
    QCOMPARE(log->toPlainText(), QStringLiteral("MouseMove Button=0 Shift=0 x=20 y=8"));
    QTest::mouseClick(host.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, picture->mapTo(&host.window, QPoint(12, 7)));
    picture->setFocus();
    QTest::sendKeyEvent(QTest::Press, picture, Qt::Key_B, QStringLiteral("b"), Qt::NoModifier);
    const QStringList lines = log->toPlainText().split('\n');
    QVERIFY(lines.contains(QStringLiteral("MouseDown Button=1 Shift=0 x=10 y=5")));
    const qsizetype up = lines.indexOf(QStringLiteral("MouseUp Button=1 Shift=0 x=10 y=5"));
    QVERIFY(up > 0);
    QCOMPARE(lines.value(up + 1), QStringLiteral("Click"));
    // One key press gives two entries: 66 is the code of the B key, whatever its case, and 98 is
    // the character "b".
    QCOMPARE(lines.mid(lines.size() - 2), QStringList({"KeyDown KeyCode=66 Shift=0", "KeyPress KeyAscii=98"}));
}

void tst_velubar_host::aboutByDispatchIdentifier()
{
    Host host;
    QVERIFY(host.window.newControl());
    host.window.show();
    QString seen;
    // The timer has to be set before trigger(), which does not return until the modal dialog
    // closes. It fires inside the dialog's event loop, notes the title and closes the box with
    // Escape. If no About box is active, seen stays empty and the comparison fails.
    QTimer::singleShot(0, this, [&seen] {
        if (auto *box = qobject_cast<frmAbout *>(QApplication::activeModalWidget())) {
            seen = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    host.window.findChild<QAction *>(QStringLiteral("actionShowAbout"))->trigger();
    QCOMPARE(seen, QStringLiteral("About velubar"));
}

void tst_velubar_host::settingsSurviveSaveAndReload()
{
    Host host;
    const QString file = host.store.path(QStringLiteral("bar.vbag"));
    QVERIFY(host.window.newControl());
    edit(host.window, QStringLiteral("Max"), QStringLiteral("200"));
    edit(host.window, QStringLiteral("Value"), QStringLiteral("73"));
    // The leading space is deliberate test data: it survives the file only because the text is
    // written in quotes.
    edit(host.window, QStringLiteral("BarText"), QStringLiteral(" concluído"));
    edit(host.window, QStringLiteral("Orientation"), QStringLiteral("1"));
    edit(host.window, QStringLiteral("ForeColor"), QStringLiteral("&H000080&"));
    QVERIFY(host.messages.isEmpty());
    // Changing Orientation from 0 to 1 swapped the sides of the new control, which started at 258
    // x 28.
    QCOMPARE(host.window.control()->size(), QSize(28, 258));
    QVERIFY(host.window.isChanged());
    QVERIFY(host.window.saveSettings(file));
    QVERIFY(!host.window.isChanged());
    QVERIFY(!host.window.isWindowModified());
    const QString text = FreshStore::read(file);
    QVERIFY2(text.contains(QStringLiteral("Value = single 73\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("BarText = text \" concluído\"\n")), qPrintable(text));

    // A second window has no state from the first, so whatever it shows must have come from the
    // file.
    HostWindow reloaded;
    QStringList messages;
    reloaded.setMessageResponder([&messages](const QString &m) { messages << m; });
    QVERIFY(reloaded.openSettings(file));
    QVERIFY(messages.isEmpty());
    auto *bar = qobject_cast<ProgressBar *>(reloaded.control());
    QVERIFY(bar);
    QCOMPARE(bar->max(), 200.0f);
    QCOMPARE(bar->value(), 73.0f);
    QCOMPARE(bar->barText(), QStringLiteral(" concluído"));
    QCOMPARE(bar->orientation(), ProgressBar::oOrientationVertical);
    QCOMPARE(bar->foreColor(), 0x000080u);
    QCOMPARE(bar->size(), QSize(28, 258)); // the host keeps the extent
    QVERIFY(!reloaded.isChanged());
    QCOMPARE(reloaded.fileName(), file);
}

// One bad line must not stop the rest from loading. The first line cannot be parsed and the second
// parses but is out of range; both properties keep their defaults, BarText is still read, and a
// single message reports both problems.
void tst_velubar_host::badValueInAFile()
{
    Host host;
    const QString file = host.store.path(QStringLiteral("bad.vbag"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Value = single setenta\nBorderStyle = integer 4\nBarText = text \" ok\"\n");
    // Closing flushes the text to disk before the window opens the same file.
    f.close();
    QVERIFY(host.window.openSettings(file));
    auto *bar = qobject_cast<ProgressBar *>(host.window.control());
    QCOMPARE(bar->value(), 50.0f);
    QCOMPARE(bar->borderStyle(), ProgressBar::Fixed);
    QCOMPARE(bar->barText(), QStringLiteral(" ok"));
    QCOMPARE(host.messages.size(), 1);
    QVERIFY2(host.messages[0].startsWith(QStringLiteral("Some settings in ")), qPrintable(host.messages[0]));
    QVERIFY(host.messages[0].contains(QStringLiteral("Line 1 cannot be read (Value = single setenta)")));
    QVERIFY(host.messages[0].contains(QStringLiteral("BorderStyle = 4: invalid property value")));
}

QTEST_MAIN(tst_velubar_host)
#include "tst_velubar_host.moc"
