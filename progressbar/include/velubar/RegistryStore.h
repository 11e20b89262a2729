#pragma once

#include <velubar/Com.h>
#include <velubar/Export.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velubar {

// velubar's own registry: keys holding named, typed values, kept in two
// files, one for the machine and one for the user:
//   LocalMachine  $VELUBAR_MACHINE_REGISTRY, else velubar/registry.ini in the
//                 first of $XDG_CONFIG_DIRS (/etc/xdg)
//   CurrentUser   $VELUBAR_USER_REGISTRY, else velubar/registry.ini in
//                 $XDG_CONFIG_HOME (~/.config)
//   ClassesRoot   the user's Software\Classes over the machine's: read from
//                 the user's first; written to the machine's when that file
//                 may be written, else to the user's.
// Key and value names ignore capitals, as the Windows registry does, and keep
// the spelling they were first written with. A key exists while it holds a
// value or a key that does. The files are INI files read and written
// through QSettings, one section per key:
//   [SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   "PATH"="/usr/bin/hardinfo"
//   "Count"=dword:0000001e
//   @="the key's default value"
class VELUBAR_EXPORT RegistryStore
{
public:
    enum Root : quint32 { ClassesRoot = 0x80000000u, CurrentUser = 0x80000001u, LocalMachine = 0x80000002u };
    enum Access { Read, Write };
    // Windows' error codes.
    enum Status : long { Success = 0, FileNotFound = 2, AccessDenied = 5, InvalidHandle = 6 };
    // Windows' value types.
    enum Type : quint32 { String = 1, Binary = 3, DWord = 4 };

    struct Value
    {
        quint32 type = String;
        QString text;      // String
        quint32 number = 0; // DWord
        QByteArray bytes;  // any other type

        static Value string(const QString &text) { return {String, text, 0, {}}; }
        static Value dword(quint32 number) { return {DWord, {}, number, {}}; }
        static Value binary(quint32 type, const QByteArray &bytes) { return {type, {}, 0, bytes}; }
    };

    // An open key: where it lives (the files in the order they are read) and
    // what it was opened for.
    class VELUBAR_EXPORT Key
    {
    public:
        Status queryValue(const QString &name, Value *value) const;
        Status setValue(const QString &name, const Value &value);
        QStringList valueNames() const;

    private:
        friend class RegistryStore;
        struct Place
        {
            QString file;
            QString path;
        };
        QList<Place> m_places; // read in this order; written to the first
        Access m_access = Read;
    };

    static QString machineFile();
    static QString userFile();
    // Whether the file of root could be written by this process.
    static bool isWritable(Root root);

    // Opens an existing key.
    static Status openKey(quint32 root, const QString &path, Access access, Key *key);
    // Opens a key for writing whether or not it exists yet.
    static Status createKey(quint32 root, const QString &path, Key *key);
    // Removes the key with all its values and keys.
    static Status deleteTree(quint32 root, const QString &path);

    // The registration of a class, found by its ProgID through ClassesRoot.
    struct ClassRegistration
    {
        Guid clsid{};
        QString library;
        QString threadingModel;
        QString toolboxBitmap;
    };
    static bool findClass(const QString &progId, ClassRegistration *registration);
};

} // namespace velubar
