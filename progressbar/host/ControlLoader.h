#pragma once

#include <velubar/Com.h>
#include <velubar/RegistryStore.h>

#include <QLibrary>
#include <QPixmap>
#include <QString>

#include <memory>

class QWidget;

// How a control host reaches a control library: through the library's own
// four entry points, found by name in the file, and the registry store.
class ControlLoader
{
public:
    ControlLoader();
    ~ControlLoader();

    // The velubar library this program was built with.
    static QString builtWithLibrary();
    // Calls DllRegisterServer or DllUnregisterServer of the library file.
    static velubar::HResult registerServer(const QString &libraryFile, bool unregister, QString *error);

    // Finds progId in the store, loads its library and creates a control as
    // a child of parent through the library's class object.
    QWidget *create(const QString &progId, QWidget *parent, QString *error);
    // The class's toolbox picture, once create() has loaded its library.
    QPixmap toolboxPicture() const;
    const velubar::RegistryStore::ClassRegistration &registration() const { return m_registration; }

private:
    std::unique_ptr<QLibrary> m_library;
    velubar::RegistryStore::ClassRegistration m_registration;
};
