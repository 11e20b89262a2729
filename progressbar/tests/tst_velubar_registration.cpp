// Registration on a fresh store, creation through the class object, the
// unload count, and the registry store itself.

#include "VelubarTest.h"

#include <velubar/Com.h>
#include <velubar/RegistryStore.h>

#include <QLibrary>

#include <thread>

using namespace velubar;
using namespace velubartest;

// Drives the library's exported registration and class-object functions, and the registry store
// under them, through Qt Test slots. A slot that works with the store begins with its own
// FreshStore, then reads results back through RegistryStore or as the text of the store file. The
// count behind DllCanUnloadNow is shared across slots, so controls must be deleted and locks
// undone before a slot ends, or the next one to expect S_Ok fails.
class tst_velubar_registration : public QObject
{
    Q_OBJECT

private slots:
    void registerCreateUnregister();
    void unregisterRemovesExactlyWhatRegisterWrote();
    void perUserWhenTheMachineIsClosed();
    void classObject();
    void onlyOnTheUserInterfaceThread();
    void storeIgnoresCapitals();
    void storeValueTypes();
    void storeFileIsReadable();
};

namespace {

// Loads the library by path and asks it for its class object, as a client would that knows only
// the registered path. Returns null when loading, resolving or the call itself fails; otherwise
// the caller holds one reference and must Release it.
ClassObject *classObjectOf(const QString &library)
{
    // Destroying a QLibrary does not unload the library, so the returned object's code stays
    // mapped after this local is gone.
    QLibrary lib(library);
    if (!lib.load())
        return nullptr;
    auto get = reinterpret_cast<DllGetClassObjectFunction>(lib.resolve("DllGetClassObject"));
    void *object = nullptr;
    // A failed resolve gives a null pointer, so `get` has to be tested before it is called.
    if (!get || get(&CLSID_ProgressBar, &IID_IClassFactory, &object) != S_Ok)
        return nullptr;
    return static_cast<ClassObject *>(object);
}

} // namespace

void tst_velubar_registration::registerCreateUnregister()
{
    // Nothing is registered yet, so the lookups that succeed further down can only come from
    // DllRegisterServer.
    FreshStore store;
    RegistryStore::ClassRegistration found;
    QVERIFY(!RegistryStore::findClass(QStringLiteral("OrvaneProgressBar.ProgressBar"), &found));

    QCOMPARE(DllCanUnloadNow(), S_Ok);
    QCOMPARE(DllRegisterServer(), S_Ok);
    // Looked up in lower case on purpose: the class name must match whatever its capitals.
    QVERIFY(RegistryStore::findClass(QStringLiteral("orvaneprogressbar.progressbar"), &found));
    QVERIFY(found.clsid == CLSID_ProgressBar);
    QCOMPARE(found.threadingModel, QStringLiteral("Apartment"));
    QVERIFY(QFileInfo(found.library).isFile());
    QVERIFY(found.library.contains(QStringLiteral("libvelubar.so")));
    // The bitmap entry is the library's own path, a comma and the picture's number, the same 30000
    // that names the resource below.
    QCOMPARE(found.toolboxBitmap, found.library + QStringLiteral(", 30000"));
    // The toolbox picture is in the library: 16 x 15, 24 bits per pixel.
    const QImage toolbox(QStringLiteral(":/velubar/30000.bmp"));
    QCOMPARE(toolbox.size(), QSize(16, 15));
    QCOMPARE(toolbox.depth(), 32); // read into 32 bits from a 24-bit file
    QFile bmp(QStringLiteral(":/velubar/30000.bmp"));
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    // QImage has widened the pixels, so the depth is read from the file itself. Byte 28 is the low
    // byte of the bit count: 14 bytes of file header plus offset 14 in the info header.
    QCOMPARE(int(uchar(bmp.readAll().at(28))), 24);

    ClassObject *factory = classObjectOf(found.library);
    QVERIFY(factory);
    QWidget host;
    QWidget *control = nullptr;
    QCOMPARE(factory->CreateInstance(&host, &control), S_Ok);
    QVERIFY(qobject_cast<ProgressBar *>(control));
    QCOMPARE(control->parentWidget(), &host);
    // Released before the unload check, so that the control alone accounts for the S_False that
    // follows.
    factory->Release();
    QCOMPARE(DllCanUnloadNow(), S_False); // a control lives
    // Deleted by hand rather than left to `host`, because the count must be back at zero before
    // the next check.
    delete control;
    QCOMPARE(DllCanUnloadNow(), S_Ok);

    QCOMPARE(DllUnregisterServer(), S_Ok);
    QVERIFY(!RegistryStore::findClass(QStringLiteral("OrvaneProgressBar.ProgressBar"), &found));
    QCOMPARE(DllUnregisterServer(), S_Ok); // nothing left to remove is no failure
}

// Seeds the store with neighbours that registration must not touch, takes the file's text,
// registers, unregisters and compares the text again. Anything left behind, or removed in excess,
// shows up as a difference.
void tst_velubar_registration::unregisterRemovesExactlyWhatRegisterWrote()
{
    FreshStore store;
    RegistryStore::Key key;
    QCOMPARE(RegistryStore::createKey(RegistryStore::ClassesRoot, QStringLiteral("CLSID\\{00000000-1111-2222-3333-444444444444}"), &key),
             RegistryStore::Success);
    QCOMPARE(key.setValue(QString(), RegistryStore::Value::string(QStringLiteral("Another class"))), RegistryStore::Success);
    // Shares the type library's own key with the version 1.0 that registration writes.
    // Unregistering may therefore remove only the 1.0 branch, not the whole key.
    QCOMPARE(RegistryStore::createKey(RegistryStore::ClassesRoot, QStringLiteral("TypeLib\\") + LIBID_OrvaneProgressBar.toString()
                                          + QStringLiteral("\\2.0"), &key),
             RegistryStore::Success);
    QCOMPARE(key.setValue(QString(), RegistryStore::Value::string(QStringLiteral("a later version"))), RegistryStore::Success);
    const QString before = FreshStore::read(store.machine());

    QCOMPARE(DllRegisterServer(), S_Ok);
    const QString registered = FreshStore::read(store.machine());
    // Fragments of the store file's text. The FLAGS one spans a line break, so its value must come
    // directly under its heading; the last leaves its bracket open and so also matches keys below
    // that interface.
    for (const QString &expected : {QStringLiteral("[Software\\Classes\\OrvaneProgressBar.ProgressBar\\Clsid]"),
                                    QStringLiteral("\"ThreadingModel\"=\"Apartment\""),
                                    QStringLiteral("@=\"Orvane ProgressBar Control\""),
                                    QStringLiteral("[Software\\Classes\\TypeLib\\") + LIBID_OrvaneProgressBar.toString()
                                        + QStringLiteral("\\1.0\\FLAGS]\n@=\"2\""),
                                    QStringLiteral("@=\"_ProgressBar\""),
                                    QStringLiteral("@=\"__ProgressBar\""),
                                    QStringLiteral("[Software\\Classes\\Interface\\") + IID__ProgressBar.toString()}) {
        QVERIFY2(registered.contains(expected), qPrintable(expected));
    }
    QCOMPARE(DllUnregisterServer(), S_Ok);
    QCOMPARE(FreshStore::read(store.machine()), before);
}

// A machine store this process may not write leaves registration to the user.
void tst_velubar_registration::perUserWhenTheMachineIsClosed()
{
    FreshStore store;
    // Under a plain file no folder can be made, whoever runs the test.
    QFile plain(store.path(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Has to be set before the first store call here, so that the writability check and the
    // registration both meet the closed path.
    qputenv("VELUBAR_MACHINE_REGISTRY", (plain.fileName() + QStringLiteral("/registry.ini")).toLocal8Bit());
    QVERIFY(!RegistryStore::isWritable(RegistryStore::LocalMachine));
    QCOMPARE(DllRegisterServer(), S_Ok);
    QVERIFY(FreshStore::read(store.user()).contains(QStringLiteral("OrvaneProgressBar.ProgressBar")));
    RegistryStore::ClassRegistration found;
    QVERIFY(RegistryStore::findClass(QStringLiteral("OrvaneProgressBar.ProgressBar"), &found));
    RegistryStore::Key key;
    // The store itself does not redirect a machine key to the user. Falling back is the choice of
    // DllRegisterServer.
    QCOMPARE(RegistryStore::createKey(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE\\x"), &key),
             RegistryStore::AccessDenied);
    // Unregistering must find the per-user entries too, though the machine store is still closed.
    QCOMPARE(DllUnregisterServer(), S_Ok);
    QVERIFY(!RegistryStore::findClass(QStringLiteral("OrvaneProgressBar.ProgressBar"), &found));
}

void tst_velubar_registration::classObject()
{
    // Starts as a non-null value so that the check below proves a refused call clears the pointer.
    void *object = reinterpret_cast<void *>(1);
    const Guid unknownClass = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    QCOMPARE(DllGetClassObject(&unknownClass, &IID_IClassFactory, &object), Class_E_ClassNotAvailable);
    QVERIFY(!object);
    // The class is known, but this interface belongs to the control and not to its class object,
    // hence a different error from the one above.
    QCOMPARE(DllGetClassObject(&CLSID_ProgressBar, &IID__ProgressBar, &object), E_NoInterface);
    QVERIFY(!object);
    QCOMPARE(DllGetClassObject(&CLSID_ProgressBar, &IID_IClassFactory, nullptr), E_Pointer);

    QCOMPARE(DllGetClassObject(&CLSID_ProgressBar, &IID_IUnknown, &object), S_Ok);
    auto *factory = static_cast<ClassObject *>(object);
    void *same = nullptr;
    // A successful QueryInterface adds a reference: one from DllGetClassObject plus this one makes
    // two, so the releases below return 1 and then 0.
    QCOMPARE(factory->QueryInterface(IID_IClassFactory, &same), S_Ok);
    QCOMPARE(same, object);
    QCOMPARE(factory->Release(), 1u);
    QCOMPARE(factory->Release(), 0u);

    // Locks keep the library loaded, as controls do.
    QCOMPARE(DllCanUnloadNow(), S_Ok);
    QCOMPARE(factory->LockServer(true), S_Ok);
    QCOMPARE(DllCanUnloadNow(), S_False);
    QCOMPARE(factory->LockServer(false), S_Ok);
    QCOMPARE(DllCanUnloadNow(), S_Ok);
    // The lock count must stop at zero. Were it to fall to -1, the next lock would only bring it
    // back to 0 and DllCanUnloadNow would answer S_Ok while a lock is held.
    QCOMPARE(factory->LockServer(false), S_Ok); // one unlock too many
    QCOMPARE(factory->LockServer(true), S_Ok);
    QCOMPARE(DllCanUnloadNow(), S_False);
    QCOMPARE(factory->LockServer(false), S_Ok);
    QCOMPARE(DllCanUnloadNow(), S_Ok);
}

// Asks for a control from a second thread and expects a refusal that leaves no widget and no trace
// in the unload count.
void tst_velubar_registration::onlyOnTheUserInterfaceThread()
{
    void *object = nullptr;
    QCOMPARE(DllGetClassObject(&CLSID_ProgressBar, &IID_IClassFactory, &object), S_Ok);
    auto *factory = static_cast<ClassObject *>(object);
    HResult hr = S_Ok;
    QWidget *control = reinterpret_cast<QWidget *>(1);
    std::thread worker([&] { hr = factory->CreateInstance(nullptr, &control); });
    // The worker writes `hr` and `control` by reference, so neither may be read before the join.
    worker.join();
    QCOMPARE(hr, Rpc_E_WrongThread);
    QVERIFY(!control);
    // The factory is still held here, which shows that a reference to it does not count as use of
    // the library; only controls and locks do.
    QCOMPARE(DllCanUnloadNow(), S_Ok);
    factory->Release();
}

void tst_velubar_registration::storeIgnoresCapitals()
{
    FreshStore store;
    RegistryStore::Key key;
    QCOMPARE(RegistryStore::createKey(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), &key),
             RegistryStore::Success);
    QCOMPARE(key.setValue(QStringLiteral("PATH"), RegistryStore::Value::string(QStringLiteral("/bin/um"))), RegistryStore::Success);
    // The same path in other capitals must open the existing key, and the write below must replace
    // PATH instead of adding a second value.
    QCOMPARE(RegistryStore::createKey(RegistryStore::LocalMachine, QStringLiteral("software\\MICROSOFT\\shared tools\\msinfo"), &key),
             RegistryStore::Success);
    QCOMPARE(key.setValue(QStringLiteral("path"), RegistryStore::Value::string(QStringLiteral("/bin/dois"))), RegistryStore::Success);

    QCOMPARE(RegistryStore::openKey(RegistryStore::LocalMachine, QStringLiteral("Software\\microsoft\\Shared TOOLS\\MsInfo"),
                                    RegistryStore::Read, &key),
             RegistryStore::Success);
    RegistryStore::Value value;
    QCOMPARE(key.queryValue(QStringLiteral("Path"), &value), RegistryStore::Success);
    QCOMPARE(value.text, QStringLiteral("/bin/dois"));
    // The value keeps the name it was first given, although the last write called it "path".
    QCOMPARE(key.valueNames(), QStringList{QStringLiteral("PATH")});
    // One key, spelt as first written.
    const QString text = FreshStore::read(store.machine());
    QCOMPARE(text.count(QStringLiteral("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]")), 1);
    // Fails only if both values stand in the file, which is what a duplicate entry would look
    // like.
    QVERIFY(!text.contains(QStringLiteral("dois")) || !text.contains(QStringLiteral("um\"")));

    QCOMPARE(RegistryStore::deleteTree(RegistryStore::LocalMachine, QStringLiteral("software\\microsoft")), RegistryStore::Success);
    // SOFTWARE held no values and nothing but the deleted branch, so it disappears with it.
    QCOMPARE(RegistryStore::openKey(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE"), RegistryStore::Read, &key),
             RegistryStore::FileNotFound);
    // A root the store does not know is told apart from a key that is missing.
    QCOMPARE(RegistryStore::openKey(0x80000003u, QStringLiteral("x"), RegistryStore::Read, &key), RegistryStore::InvalidHandle);
}

void tst_velubar_registration::storeValueTypes()
{
    FreshStore store;
    RegistryStore::Key key;
    QCOMPARE(RegistryStore::createKey(RegistryStore::CurrentUser, QStringLiteral("Software\\velubar test"), &key),
             RegistryStore::Success);
    // Quotes, backslashes, a slash, accented letters and a closing null character: each could
    // break a line of the text file unless it is escaped and restored.
    const QString awkward = QStringLiteral("a \"b\" c:\\d\\ e/f ção") + QChar(0);
    QCOMPARE(key.setValue(QStringLiteral("text"), RegistryStore::Value::string(awkward)), RegistryStore::Success);
    QCOMPARE(key.setValue(QStringLiteral("count"), RegistryStore::Value::dword(0xDEADBEEF)), RegistryStore::Success);
    QCOMPARE(key.setValue(QStringLiteral("bytes"), RegistryStore::Value::binary(RegistryStore::Binary, QByteArray("\x01\xff", 2))),
             RegistryStore::Success);
    // A type given as a bare number, with no data, must survive as it is. The name also holds
    // characters that could be mistaken for file syntax.
    QCOMPARE(key.setValue(QStringLiteral("a/b @ 100%"), RegistryStore::Value::binary(7, QByteArray())), RegistryStore::Success);

    QCOMPARE(RegistryStore::openKey(RegistryStore::CurrentUser, QStringLiteral("Software\\velubar test"), RegistryStore::Read, &key),
             RegistryStore::Success);
    RegistryStore::Value v;
    QCOMPARE(key.queryValue(QStringLiteral("text"), &v), RegistryStore::Success);
    // QCOMPARE wants the same type on both sides, hence the cast of the enumerator.
    QCOMPARE(v.type, quint32(RegistryStore::String));
    QCOMPARE(v.text, awkward);
    QCOMPARE(key.queryValue(QStringLiteral("count"), &v), RegistryStore::Success);
    QCOMPARE(v.type, quint32(RegistryStore::DWord));
    QCOMPARE(v.number, 0xDEADBEEFu);
    QCOMPARE(key.queryValue(QStringLiteral("bytes"), &v), RegistryStore::Success);
    QCOMPARE(v.type, quint32(RegistryStore::Binary));
    QCOMPARE(v.bytes, QByteArray("\x01\xff", 2));
    QCOMPARE(key.queryValue(QStringLiteral("A/B @ 100%"), &v), RegistryStore::Success);
    QCOMPARE(v.type, 7u);
    QCOMPARE(key.queryValue(QStringLiteral("missing"), &v), RegistryStore::FileNotFound);
    // A key opened for reading writes nothing.
    QCOMPARE(key.setValue(QStringLiteral("text"), RegistryStore::Value::string(QString())), RegistryStore::AccessDenied);
}

// Feeds the store a file it did not write: a comment and a meaningless line must be passed over
// without losing the values around them.
void tst_velubar_registration::storeFileIsReadable()
{
    FreshStore store;
    // Opening a file for writing creates the file but not its folder.
    QDir().mkpath(QFileInfo(store.machine()).absolutePath());
    QFile file(store.machine());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("; written by hand\n"
               "[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
               "\"PATH\"=\"/usr/bin/hardinfo\"\n"
               "\"Count\"=dword:0000001e\n"
               "this line means nothing\n"
               "@=\"default\"\n");
    file.close();
    RegistryStore::Key key;
    QCOMPARE(RegistryStore::openKey(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                                    RegistryStore::Read, &key),
             RegistryStore::Success);
    RegistryStore::Value v;
    QCOMPARE(key.queryValue(QStringLiteral("PATH"), &v), RegistryStore::Success);
    QCOMPARE(v.text, QStringLiteral("/usr/bin/hardinfo"));
    QCOMPARE(key.queryValue(QStringLiteral("Count"), &v), RegistryStore::Success);
    // The file writes numbers in hexadecimal: 1e is 1 x 16 + 14 = 30.
    QCOMPARE(v.number, 30u);
    // An empty name asks for the key's default value, written as @ in the file.
    QCOMPARE(key.queryValue(QString(), &v), RegistryStore::Success);
    QCOMPARE(v.text, QStringLiteral("default"));
}

// Supplies the application object that the widgets above need, and runs the slots on its thread.
QTEST_MAIN(tst_velubar_registration)
#include "tst_velubar_registration.moc"
