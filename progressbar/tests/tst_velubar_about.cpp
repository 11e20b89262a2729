// The About box: its texts and keys, where it looks for the System
// Information program, and GetKeyValue.

#include "VelubarTest.h"

#include <velubar/RegistryStore.h>
#include <velubar/frmAbout.h>

#include <QLabel>
#include <QPushButton>

#include <unistd.h>

using namespace velubar;
using namespace velubartest;

// Each test builds its own frmAbout or bar, and those that read the registry put a FreshStore in
// place first. Qt Test calls init and cleanup around each row of a _data function, so every row
// starts with an empty message list and a new responder. Messages of the box go to m_messages
// instead of the screen.
class tst_velubar_about : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void texts();
    void enterAndEscapeClose_data();
    void enterAndEscapeClose();
    void showAboutIsModal();
    void lookupOrder_data();
    void lookupOrder();
    void getKeyValue_data();
    void getKeyValue();
    void getKeyValueNeedsOnlyReadRights();

private:
    // One entry for each message the box gives, in the form title|text|open or title|text|closed;
    // filled by the responder that init installs.
    QStringList m_messages;
};

namespace {

// Its PATH value names the program file itself. The lookup tries it before the folder value.
constexpr auto MsInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// Its MSINFO value names only a folder, in which MSINFO32.EXE is looked for once PATH could not be
// read as text.
constexpr auto LocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

void put(quint32 root, const QString &path, const QString &name, const RegistryStore::Value &value)
{
    RegistryStore::Key key;
    QCOMPARE(RegistryStore::createKey(root, path, &key), RegistryStore::Success);
    QCOMPARE(key.setValue(name, value), RegistryStore::Success);
}

// A program that leaves a marker file when it runs.
QString script(const QString &file, const QString &marker)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toLocal8Bit());
    f.close();
    // Without the execute bit the file would be no program, which is the case the plain row covers
    // with notes.txt.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return file;
}

} // namespace

void tst_velubar_about::init()
{
    m_messages.clear();
    // The third field tells whether the parent window was visible when the message came; a null
    // parent counts as closed.
    frmAbout::setMessageResponder([this](QWidget *parent, const QString &title, const QString &text) {
        // The box stays open under its message.
        m_messages << QStringLiteral("%1|%2|%3").arg(title, text, parent && parent->isVisible() ? "open" : "closed");
    });
}

void tst_velubar_about::cleanup()
{
    // The responder holds a pointer to this test object, so it is taken out again before the
    // object can go away.
    frmAbout::setMessageResponder(nullptr);
}

void tst_velubar_about::texts()
{
    frmAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.windowTitle(), QStringLiteral("About velubar"));
    const auto label = [&box](const char *name) { return box.findChild<QLabel *>(QLatin1String(name)); };
    QCOMPARE(label("lblTitle")->text(), QStringLiteral("velubar"));
    QVERIFY(label("lblTitle")->font().bold());
    QCOMPARE(label("lblVersion")->text(), QStringLiteral("Version " VELUBAR_VERSION));
    QCOMPARE(label("lblDescription")->text(),
             QStringLiteral("This control displays a Setup-like progress bar. The percent completed is printed in the middle of "
                            "the bar and it changes color as the status bar passes over it."));
    // One first line and four more, five in all. Each of the four must be indented by exactly
    // three spaces, so index 3 holds the first character that is not a space.
    const QStringList disclaimer = label("lblDisclaimer")->text().split(QLatin1Char('\n'));
    QCOMPARE(disclaimer.size(), 5);
    for (int i = 1; i < 5; ++i)
        QVERIFY2(disclaimer[i].startsWith(QStringLiteral("   ")) && disclaimer[i][3] != QLatin1Char(' '), qPrintable(disclaimer[i]));
    QVERIFY(!label("picIcon")->pixmap().isNull());
    QVERIFY(!box.windowIcon().isNull());
    QCOMPARE(box.findChildren<QWidget *>(QStringLiteral("Line1")).size(), 2);
    QCOMPARE(box.findChild<QPushButton *>(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
    QCOMPARE(box.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->text(), QStringLiteral("&System Info..."));
    // A fixed dialog border: the box cannot be resized.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

// Qt has separate codes for the main Enter key and the one on the keypad, so each has a row.
void tst_velubar_about::enterAndEscapeClose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    QTest::newRow("escape") << int(Qt::Key_Escape);
}

void tst_velubar_about::enterAndEscapeClose()
{
    QFETCH(int, key);
    frmAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key(key));
    QVERIFY(!box.isVisible());
    QVERIFY(m_messages.isEmpty());
}

void tst_velubar_about::showAboutIsModal()
{
    ProgressBar bar;
    bar.show();
    QString seen;
    // ShowAbout does not return while the box is open, so the check is queued beforehand and runs
    // inside the box's own event loop. Its click on cmdOK is what lets ShowAbout return.
    QTimer::singleShot(0, this, [&seen] {
        auto *box = qobject_cast<frmAbout *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = box->objectName();
        box->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    bar.ShowAbout(); // returns once the box is closed
    QCOMPARE(seen, QStringLiteral("frmAbout"));
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_velubar_about::lookupOrder_data()
{
    QTest::addColumn<QString>("path");         // the MSINFO value: "A" the first script, "missing", "plain", "dword", "binary"
    QTest::addColumn<QString>("location");     // the folder value: "B" the folder with MSINFO32.EXE, "empty"
    QTest::addColumn<bool>("onlyForTheUser");  // values in the user's root instead of the machine's
    QTest::addColumn<QString>("started");      // "A", "B" or "" with the message

    QTest::newRow("first value names a program") << "A" << "B" << false << "A";
    QTest::newRow("only the second value") << "" << "B" << false << "B";
    // A PATH that can be read settles the choice, even if no file is there; the folder value is
    // only a fallback for an unreadable PATH.
    QTest::newRow("first names a missing file: second not tried") << "missing" << "B" << false << "";
    QTest::newRow("first names a file that is no program") << "plain" << "" << false << "";
    QTest::newRow("neither value") << "" << "" << false << "";
    QTest::newRow("second names a folder without the program") << "" << "empty" << false << "";
    // The number 30 is read as the text &h1E, so PATH counts as read, names no program and ends
    // the search.
    QTest::newRow("first is a double word") << "dword" << "B" << false << "";
    // Binary data makes GetKeyValue fail, which sends the lookup on to the folder value just as a
    // missing PATH does.
    QTest::newRow("first is binary, not text: second tried") << "binary" << "B" << false << "B";
    // Only the machine's root is searched, so program A stays unstarted although both values exist
    // under the user's root.
    QTest::newRow("values of the user are not read") << "A" << "B" << true << "";
}

void tst_velubar_about::lookupOrder()
{
    QFETCH(QString, path);
    QFETCH(QString, location);
    QFETCH(bool, onlyForTheUser);
    QFETCH(QString, started);

    FreshStore store;
    const quint32 root = onlyForTheUser ? RegistryStore::CurrentUser : RegistryStore::LocalMachine;
    const QString markerA = store.path(QStringLiteral("ran-A"));
    const QString markerB = store.path(QStringLiteral("ran-B"));
    // The space in the file name checks that the path is run as a whole and not split into program
    // and argument.
    const QString programA = script(store.path(QStringLiteral("tools/sysinfo A")), markerA);
    // The file must be called MSINFO32.EXE, as the folder value leaves the program's name to the
    // box.
    script(store.path(QStringLiteral("msinfo/MSINFO32.EXE")), markerB);
    QDir().mkpath(store.path(QStringLiteral("empty")));
    QFile plain(store.path(QStringLiteral("notes.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();

    // An empty path or location matches no branch, so that value is left out of the registry.
    if (path == QLatin1String("A"))
        put(root, QLatin1String(MsInfoKey), QStringLiteral("PATH"), RegistryStore::Value::string(programA));
    else if (path == QLatin1String("missing"))
        put(root, QLatin1String(MsInfoKey), QStringLiteral("PATH"), RegistryStore::Value::string(store.path(QStringLiteral("nothing"))));
    else if (path == QLatin1String("plain"))
        put(root, QLatin1String(MsInfoKey), QStringLiteral("PATH"), RegistryStore::Value::string(plain.fileName()));
    else if (path == QLatin1String("dword"))
        put(root, QLatin1String(MsInfoKey), QStringLiteral("PATH"), RegistryStore::Value::dword(30));
    else if (path == QLatin1String("binary"))
        put(root, QLatin1String(MsInfoKey), QStringLiteral("PATH"), RegistryStore::Value::binary(RegistryStore::Binary, "/bin/sh"));
    if (location == QLatin1String("B"))
        put(root, QLatin1String(LocationKey), QStringLiteral("MSINFO"), RegistryStore::Value::string(store.path(QStringLiteral("msinfo"))));
    else if (location == QLatin1String("empty"))
        put(root, QLatin1String(LocationKey), QStringLiteral("MSINFO"), RegistryStore::Value::string(store.path(QStringLiteral("empty"))));

    frmAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.findChild<QPushButton *>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    if (started.isEmpty()) {
        QCOMPARE(m_messages, QStringList{QStringLiteral("velubar|System Information Is Unavailable At This Time|open")});
    } else {
        QVERIFY(m_messages.isEmpty());
        // The program runs as a separate process and may finish later than the click, so the
        // marker is polled for.
        QTRY_VERIFY(QFileInfo::exists(started == QLatin1String("A") ? markerA : markerB));
    }
    if (started != QLatin1String("A"))
        QVERIFY(!QFileInfo::exists(markerA));
    if (started != QLatin1String("B"))
        QVERIFY(!QFileInfo::exists(markerB));
    QVERIFY(box.isVisible());
}

void tst_velubar_about::getKeyValue_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("result");

    QTest::newRow("string") << "string" << "/usr/bin/hardinfo" << true << "/usr/bin/hardinfo";
    QTest::newRow("string with its terminating zero") << "string" << QStringLiteral("abc") + QChar(0) << true << "abc";
    QTest::newRow("empty string") << "string" << "" << true << "";
    QTest::newRow("longer than 1024 characters") << "string" << QString(5000, QLatin1Char('z')) << true
                                                 << QString(5000, QLatin1Char('z'));
    // Numbers come back as &h and upper-case hexadecimal digits: 30 is 1 times 16 plus 14, hence
    // &h1E.
    QTest::newRow("double word") << "dword" << "30" << true << "&h1E";
    // 261 is 256 plus 5, bytes 01 and 05. The zero in front of the 5 must be kept, as &h15 would
    // be 21.
    QTest::newRow("double word with a small byte") << "dword" << "261" << true << "&h105";
    QTest::newRow("double word zero") << "dword" << "0" << true << "&h0";
    QTest::newRow("large double word") << "dword" << "4294967295" << true << "&hFFFFFFFF";
    QTest::newRow("binary is not text") << "binary" << "abc" << false << "";
    // The key exists here but holds only a value named other; in the next row nothing is stored,
    // so the key itself is missing.
    QTest::newRow("missing value") << "none" << "" << false << "";
    QTest::newRow("missing key") << "nokey" << "" << false << "";
}

void tst_velubar_about::getKeyValue()
{
    QFETCH(QString, type);
    QFETCH(QString, stored);
    QFETCH(bool, read);
    QFETCH(QString, result);

    FreshStore store;
    const QString key = QStringLiteral("SOFTWARE\\velubar\\test");
    if (type == QLatin1String("string"))
        put(RegistryStore::LocalMachine, key, QStringLiteral("value"), RegistryStore::Value::string(stored));
    else if (type == QLatin1String("dword"))
        put(RegistryStore::LocalMachine, key, QStringLiteral("value"), RegistryStore::Value::dword(stored.toUInt()));
    else if (type == QLatin1String("binary"))
        put(RegistryStore::LocalMachine, key, QStringLiteral("value"), RegistryStore::Value::binary(RegistryStore::Binary, stored.toLatin1()));
    else if (type == QLatin1String("none"))
        put(RegistryStore::LocalMachine, key, QStringLiteral("other"), RegistryStore::Value::string(stored));

    // Filled beforehand so that a failed read shows that it empties the caller's string and does
    // not leave it alone.
    QString text = QStringLiteral("as the caller passed it");
    // Stored as value, asked for as VALUE: names match whatever their case.
    QCOMPARE(frmAbout::GetKeyValue(RegistryStore::LocalMachine, key, QStringLiteral("VALUE"), text), read);
    QCOMPARE(text, result);
}

void tst_velubar_about::getKeyValueNeedsOnlyReadRights()
{
    FreshStore store;
    put(RegistryStore::LocalMachine, QLatin1String(MsInfoKey), QStringLiteral("PATH"), RegistryStore::Value::string(QStringLiteral("/x")));
    // Write permission goes only after put, which needs it. GetKeyValue must now manage with a
    // read-only file.
    QFile::setPermissions(store.machine(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QString text;
    QVERIFY(frmAbout::GetKeyValue(RegistryStore::LocalMachine, QLatin1String(MsInfoKey), QStringLiteral("PATH"), text));
    QCOMPARE(text, QStringLiteral("/x"));
    // Opening the same key for writing is what an ordinary user is refused.
    if (::geteuid() != 0) {
        // Root is not held back by file permissions, so the refusal is expected only of other
        // users.
        RegistryStore::Key key;
        QCOMPARE(RegistryStore::openKey(RegistryStore::LocalMachine, QLatin1String(MsInfoKey), RegistryStore::Write, &key),
                 RegistryStore::AccessDenied);
    }
}

QTEST_MAIN(tst_velubar_about)
#include "tst_velubar_about.moc"
