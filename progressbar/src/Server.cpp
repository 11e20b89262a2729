/*
 * Provides the library's COM-style entry points: registering and unregistering itself, handing out
 * its class object, and telling whether it may be unloaded. Registration finds the library's own
 * file, clears the keys it owns and writes a list of values through RegistryStore under
 * ClassesRoot. A host gets the one static class object from DllGetClassObject and creates
 * ProgressBar widgets with it. Two atomic counters, one for controls and one for host locks,
 * decide the unload answer.
 */
#include "Server.h"

#include "Version.h"

#include <velubar/Com.h>
#include <velubar/ProgressBar.h>
#include <velubar/RegistryStore.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <dlfcn.h>

namespace velubar {

namespace {

// instanceCreated() and instanceDestroyed() must be called in pairs: the count has to return to
// exactly zero before DllCanUnloadNow() agrees.
std::atomic<int> liveInstances{0};
std::atomic<int> serverLocks{0};

const QString ProgId = QStringLiteral("OrvaneProgressBar.ProgressBar");
// Major and minor number only, as in "1.2". It is part of the type library's key path, so a change
// of either number moves that registration to another key.
const QString TypeLibVersion = QStringLiteral("%1.%2").arg(VELUBAR_VERSION_MAJOR).arg(VELUBAR_VERSION_MINOR);
const QString TypeLibHelp = QStringLiteral("Orvane ProgressBar Control");
const QString TypeLibLocale = QStringLiteral("409"); // 1033, English (United States)
constexpr int ToolboxBitmap = 30000;
constexpr int LibFlagHasControl = 2;

// The one class object of the library; it lives as long as the library.
class ProgressBarClassObject final : public ClassObject
{
public:
    HResult QueryInterface(const Guid &iid, void **object) override
    {
        if (!object)
            return E_Pointer;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            // The caller receives a counted reference, to be given back with Release(). The
            // pointer is stored as a ClassObject and must be read back as one.
            AddRef();
            *object = static_cast<ClassObject *>(this);
            return S_Ok;
        }
        *object = nullptr;
        return E_NoInterface;
    }

    // The count never deletes anything: the object is static, so reaching zero has no effect.
    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override { return --m_references; }

    HResult CreateInstance(QWidget *parent, QWidget **instance) override
    {
        if (!instance)
            return E_Pointer;
        *instance = nullptr;
        // Widgets live on the user-interface thread of a widget application;
        // anywhere else Qt would abort the process.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return Co_E_NotInitialized;
        // instance() cannot be null here, since the cast above fails without an application.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            return Rpc_E_WrongThread;
        // Qt requires a child widget to live on its parent's thread. Without a parent the new
        // widget belongs to the caller.
        if (parent && parent->thread() != QThread::currentThread())
            return Rpc_E_WrongThread;
        *instance = new ProgressBar(parent);
        return S_Ok;
    }

    HResult LockServer(bool lock) override
    {
        // fetch_sub() returns the count before the subtraction. An unlock at 0 gets 0 back, leaves
        // -1 for a moment and is raised to 0 again; at 1 it gets 1 and the count rests at 0.
        if (lock)
            ++serverLocks;
        else if (serverLocks.fetch_sub(1) <= 0)
            ++serverLocks; // more unlocks than locks: keep the count at zero
        return S_Ok;
    }

private:
    std::atomic<std::uint32_t> m_references{0};
};

ProgressBarClassObject classObject;

// One value to be written; an empty name means the key's default value.
struct Entry
{
    QString key;
    QString name;
    RegistryStore::Value value;
};

QString clsidKey()
{
    return QStringLiteral("CLSID\\") + CLSID_ProgressBar.toString();
}

QString typeLibKey()
{
    return QStringLiteral("TypeLib\\") + LIBID_OrvaneProgressBar.toString();
}

// Everything registration writes under the classes root.
QList<Entry> registrationEntries(const QString &file)
{
    using V = RegistryStore::Value;
    // Each key written here must lie at or beneath one that registrationKeys() lists, otherwise
    // unregistration would leave it behind. RegistryStore::findClass() reads some of these values
    // back, so key names and value kinds have to suit it.
    const QString clsid = CLSID_ProgressBar.toString();
    const QString libid = LIBID_OrvaneProgressBar.toString();
    const QString lib = typeLibKey() + QLatin1Char('\\') + TypeLibVersion;
    QList<Entry> entries = {
        {ProgId, {}, V::string(ProgId)},
        {ProgId + QStringLiteral("\\Clsid"), {}, V::string(clsid)},
        {clsidKey(), {}, V::string(ProgId)},
        {clsidKey() + QStringLiteral("\\ProgID"), {}, V::string(ProgId)},
        {clsidKey() + QStringLiteral("\\InprocServer32"), {}, V::string(file)},
        {clsidKey() + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), V::string(QStringLiteral("Apartment"))},
        {clsidKey() + QStringLiteral("\\VERSION"), {}, V::string(TypeLibVersion)},
        {clsidKey() + QStringLiteral("\\TypeLib"), {}, V::string(libid)},
        {clsidKey() + QStringLiteral("\\ToolboxBitmap32"), {}, V::string(QStringLiteral("%1, %2").arg(file).arg(ToolboxBitmap))},
        {lib, {}, V::string(TypeLibHelp)},
        {lib + QStringLiteral("\\FLAGS"), {}, V::string(QString::number(LibFlagHasControl))},
        {lib + QLatin1Char('\\') + TypeLibLocale + QStringLiteral("\\linux"), {}, V::string(file)},
        {lib + QStringLiteral("\\HELPDIR"), {}, V::string(QFileInfo(file).absolutePath())},
    };
    const struct { Guid iid; const char *name; } interfaces[] = {{IID__ProgressBar, "_ProgressBar"},
                                                                 {DIID___ProgressBar, "__ProgressBar"}};
    // Both interfaces point to the type library by its id and version, which together lead to the
    // key in lib.
    for (const auto &i : interfaces) {
        const QString key = QStringLiteral("Interface\\") + i.iid.toString();
        entries.append({key, {}, V::string(QLatin1String(i.name))});
        entries.append({key + QStringLiteral("\\TypeLib"), {}, V::string(libid)});
        entries.append({key + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), V::string(TypeLibVersion)});
    }
    return entries;
}

// The keys registration owns, removed whole by unregistration.
QStringList registrationKeys()
{
    // Only this version's branch of the type library is listed, so other versions under the same
    // id are left in place.
    return {ProgId,
            clsidKey(),
            typeLibKey() + QLatin1Char('\\') + TypeLibVersion,
            QStringLiteral("Interface\\") + IID__ProgressBar.toString(),
            QStringLiteral("Interface\\") + DIID___ProgressBar.toString()};
}

} // namespace

namespace server {

QString title()
{
    return QStringLiteral("velubar");
}

QString libraryFile()
{
    // Looks up the file that contains the address of one of the library's own functions. Symbolic
    // links are resolved, so the real file gets registered; the result is empty if the lookup
    // fails or the file no longer exists.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&DllGetClassObject), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
}

void instanceCreated()
{
    ++liveInstances;
}

void instanceDestroyed()
{
    --liveInstances;
}

} // namespace server

} // namespace velubar

using namespace velubar;

extern "C" {

HResult DllRegisterServer()
{
    const QString file = server::libraryFile();
    if (file.isEmpty())
        return SelfReg_E_Class;
    // An earlier registration is replaced, not merged; one this process may
    // not remove (the machine's, for a user) stays beneath the new one.
    for (const QString &key : registrationKeys())
        RegistryStore::deleteTree(RegistryStore::ClassesRoot, key);
    // Stops at the first value that cannot be stored; those written before it remain. The key's
    // prefix decides whether the class or the type library is reported.
    for (const Entry &e : registrationEntries(file)) {
        RegistryStore::Key key;
        if (RegistryStore::createKey(RegistryStore::ClassesRoot, e.key, &key) != RegistryStore::Success
            || key.setValue(e.name, e.value) != RegistryStore::Success)
            return e.key.startsWith(QLatin1String("TypeLib")) ? SelfReg_E_TypeLib : SelfReg_E_Class;
    }
    return S_Ok;
}

HResult DllUnregisterServer()
{
    HResult result = S_Ok;
    // A key that does not exist is no failure, so unregistering twice succeeds. A refusal does not
    // end the loop, and the last one determines the result.
    for (const QString &key : registrationKeys())
        if (RegistryStore::deleteTree(RegistryStore::ClassesRoot, key) == RegistryStore::AccessDenied)
            result = key.startsWith(QLatin1String("TypeLib")) ? SelfReg_E_TypeLib : SelfReg_E_Class;
    return result;
}

HResult DllGetClassObject(const Guid *clsid, const Guid *iid, void **object)
{
    // *object is cleared before the other checks, so it is null after every failure except a null
    // object pointer itself.
    if (!object)
        return E_Pointer;
    *object = nullptr;
    if (!clsid || !iid)
        return E_InvalidArg;
    if (!(*clsid == CLSID_ProgressBar))
        return Class_E_ClassNotAvailable;
    return classObject.QueryInterface(*iid, object);
}

HResult DllCanUnloadNow()
{
    // References held on the class object are not counted here; a host that keeps only that object
    // has to hold a lock through LockServer().
    return liveInstances == 0 && serverLocks == 0 ? S_Ok : S_False;
}

}
