/*
 * Loads control libraries at run time and calls their entry points by name. create() goes from the
 * registry store to the library file, then to its class object and finally to the control,
 * stopping at the first step that fails. It leaves the registration it found in m_registration,
 * which toolboxPicture() reads later. registerServer() uses none of this state. Failures are
 * written through the error pointer, which must not be null.
 */
#include "ControlLoader.h"

#include <QFileInfo>
#include <QWidget>

#include <dlfcn.h>

using namespace velubar;

namespace {

QString hex(HResult hr)
{
    // Only the digits are put in upper case, and the unsigned cast keeps a negative result free of
    // a sign: -1 gives 0xFFFFFFFF.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(quint32(hr), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

ControlLoader::ControlLoader() = default;

ControlLoader::~ControlLoader()
{
    // The library stays loaded: controls it made may outlive this loader.
}

QString ControlLoader::builtWithLibrary()
{
    // dladdr tells which loaded file holds the address of the linked DllRegisterServer. The
    // canonical path has symbolic links resolved, so it can be compared with other canonical
    // paths.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&DllRegisterServer), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
}

HResult ControlLoader::registerServer(const QString &libraryFile, bool unregister, QString *error)
{
    const char *entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    QLibrary library(libraryFile);
    if (!library.load()) {
        *error = QStringLiteral("%1 could not be loaded: %2").arg(libraryFile, library.errorString());
        return E_Fail;
    }
    auto function = reinterpret_cast<DllRegisterServerFunction>(library.resolve(entry));
    if (!function) {
        *error = QStringLiteral("%1 has no entry point %2.").arg(libraryFile, QLatin1String(entry));
        return E_Fail;
    }
    const HResult hr = function();
    if (!succeeded(hr))
        *error = QStringLiteral("%1 in %2 failed with %3.").arg(QLatin1String(entry), libraryFile, hex(hr));
    return hr;
}

QWidget *ControlLoader::create(const QString &progId, QWidget *parent, QString *error)
{
    if (!RegistryStore::findClass(progId, &m_registration)) {
        *error = QStringLiteral("The class %1 is not registered.").arg(progId);
        return nullptr;
    }
    // Replacing the QLibrary object does not unload the earlier file, so a control from a previous
    // call keeps its code while the new one is made.
    m_library = std::make_unique<QLibrary>(m_registration.library);
    if (!m_library->load()) {
        *error = QStringLiteral("%1 could not be loaded: %2").arg(m_registration.library, m_library->errorString());
        return nullptr;
    }
    auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(m_library->resolve("DllGetClassObject"));
    if (!getClassObject) {
        *error = QStringLiteral("%1 has no entry point DllGetClassObject.").arg(m_registration.library);
        return nullptr;
    }
    void *object = nullptr;
    HResult hr = getClassObject(&m_registration.clsid, &IID_IClassFactory, &object);
    if (!succeeded(hr)) {
        *error = QStringLiteral("%1 gave no class object for %2 (%3).").arg(m_registration.library, progId, hex(hr));
        return nullptr;
    }
    auto *classObject = static_cast<ClassObject *>(object);
    QWidget *control = nullptr;
    hr = classObject->CreateInstance(parent, &control);
    // The class object is needed for this one call only, so it is released before the result is
    // looked at, on success and failure alike.
    classObject->Release();
    if (!succeeded(hr) || !control) {
        *error = QStringLiteral("%1 could not be created (%2).").arg(progId, hex(hr));
        return nullptr;
    }
    return control;
}

QPixmap ControlLoader::toolboxPicture() const
{
    // "file, number": the picture is the library's resource of that number.
    const QString number = m_registration.toolboxBitmap.section(QLatin1Char(','), -1).trimmed();
    // For the library "libfoo.so.1" the part before the first dot is "libfoo", and mid(3) drops
    // "lib"; with the number 101 the path is ":/foo/101.bmp". A path that names no resource gives
    // a null pixmap, which the caller has to test for.
    const QString name = QFileInfo(m_registration.library).fileName().section(QLatin1Char('.'), 0, 0).mid(3);
    return QPixmap(QStringLiteral(":/%1/%2.bmp").arg(name, number));
}
