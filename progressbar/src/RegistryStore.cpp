/*
 * Keeps registry-style keys and values in two text files, one for the machine and one for the
 * user, read and written through a custom QSettings format. Lookups load a file into a map whose
 * keys join key path and value name, then scan it ignoring case. ClassesRoot is a joint view of
 * Software\Classes in both files: reads ask the user's file first and then the machine's, while
 * writes go to the machine's file if it is writable and to the user's otherwise. A key has no
 * record of its own; it exists as long as a value is stored at or beneath it.
 */
#include <velubar/RegistryStore.h>

#include "QuotedText.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <unistd.h>

namespace velubar {

namespace {

// In the settings map a value is "key path/value name": the key path keeps
// its backslashes, "%", "/" and "@" in either part are escaped, and the
// default value is named "@".
QString escape(const QString &part)
{
    // "%" has to be escaped first, or the "%" of the other escapes would be escaped again: "a/b"
    // becomes "a%2Fb", but with "%" done last it would end as "a%252Fb".
    QString s = part;
    s.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char('/'), QStringLiteral("%2F"))
        .replace(QLatin1Char('@'), QStringLiteral("%40"));
    return s;
}

QString unescape(const QString &part)
{
    // The reverse order of escape(): "%25" comes last, so that a stored "%252F" turns into the
    // text "%2F" and not into "/".
    QString s = part;
    s.replace(QStringLiteral("%2F"), QStringLiteral("/")).replace(QStringLiteral("%40"), QStringLiteral("@"))
        .replace(QStringLiteral("%25"), QStringLiteral("%"));
    return s;
}

QString mapKey(const QString &path, const QString &name)
{
    // A value really named "@" is stored as "%40", so a bare "@" after the slash can only mean the
    // default value. The default value of Software\X gets the map key "Software\X/@".
    return escape(path) + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("@") : escape(name));
}

void splitKey(const QString &key, QString *path, QString *name)
{
    // Slashes inside either part are escaped, so the last slash is the one mapKey() put between
    // path and name.
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    *path = unescape(key.left(slash));
    const QString n = key.mid(slash + 1);
    *name = n == QLatin1String("@") ? QString() : unescape(n);
}

// Turns the text after "=" into a variant whose type tells the kind of value: QString for quoted
// text, uint for dword, and a list of type number and bytes for hex. valueText() and queryValue()
// choose by that type, so the three must agree. Unknown forms, and text left over after a closing
// quote, give false.
bool parseValue(const QString &text, QVariant *value)
{
    QString s;
    QStringView rest;
    if (unquoteText(text, &s, &rest))
        return rest.trimmed().isEmpty() ? (*value = s, true) : false;
    if (text.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(6).trimmed();
        bool ok = false;
        // Eight hex digits fill 32 bits. A longer text is not converted, so ok stays false and the
        // value is refused; so is an empty one.
        const uint n = digits.size() <= 8 ? digits.toUInt(&ok, 16) : 0;
        return ok ? (*value = QVariant::fromValue(n), true) : false;
    }
    quint32 type = RegistryStore::Binary;
    qsizetype colon = -1;
    if (text.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        colon = 3;
    } else if (text.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
        // In "hex(2):41,00" the "):" is found at 5, the type is the one character from 4, and the
        // colon is at 6, so the bytes start at 7. With "hex():" close is 4, nothing is converted
        // and the value is refused.
        const qsizetype close = text.indexOf(QLatin1String("):"));
        bool ok = false;
        type = close > 4 ? text.mid(4, close - 4).toUInt(&ok, 16) : 0;
        if (!ok)
            return false;
        colon = close + 1;
    } else {
        return false;
    }
    QByteArray bytes;
    const QString list = text.mid(colon + 1).trimmed();
    // An empty list is a valid value of no bytes. It must not reach split(), which would return
    // one empty item that fails to convert; for the same reason a trailing comma makes the value
    // unreadable.
    if (!list.isEmpty()) {
        for (const QString &b : list.split(QLatin1Char(','))) {
            bool ok = false;
            const uint n = b.trimmed().toUInt(&ok, 16);
            if (!ok || n > 0xFF)
                return false;
            bytes.append(char(n));
        }
    }
    *value = QVariantList{QVariant::fromValue(type), bytes};
    return true;
}

// The inverse of parseValue(): the number 30000 is written as dword:00007530, and the bytes 41 00
// of type 2 as hex(2):41,00.
QString valueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::UInt)
        return QStringLiteral("dword:%1").arg(value.toUInt(), 8, 16, QLatin1Char('0'));
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList pair = value.toList();
        const quint32 type = pair.value(0).toUInt();
        QStringList bytes;
        // Without the cast to uchar a byte such as FF would be formatted as a negative number
        // where char is signed.
        for (const char b : pair.value(1).toByteArray())
            bytes.append(QStringLiteral("%1").arg(uchar(b), 2, 16, QLatin1Char('0')));
        return (type == RegistryStore::Binary ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(type, 0, 16))
            + bytes.join(QLatin1Char(','));
    }
    return quoteText(value.toString());
}

// The read callback of the format. Lines before the first section and lines that do not parse are
// passed over without failing the read. They do not enter the map, and since writeStore() writes
// from the map alone, neither they nor comments survive the next write.
bool readStore(QIODevice &device, QSettings::SettingsMap &map)
{
    QString section;
    const QStringList lines = QString::fromUtf8(device.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        if (section.isEmpty())
            continue;
        QString name;
        // For a line starting with "@" the name stays empty, which means the default value, and
        // the rest begins after that character. For a quoted name unquoteText() sets both.
        QStringView rest = QStringView(line).mid(1);
        if (!line.startsWith(QLatin1Char('@')) && !unquoteText(line, &name, &rest))
            continue; // not a value line: skipped, as a hand edit may leave
        rest = rest.trimmed();
        QVariant value;
        if (!rest.startsWith(QLatin1Char('=')) || !parseValue(rest.mid(1).trimmed().toString(), &value))
            continue;
        // If the same name occurs twice in a section, the later line wins. Spellings that differ
        // in capitals remain separate entries here; findValue() then takes the first in map order.
        map.insert(mapKey(section, name), value);
    }
    return true;
}

bool writeStore(QIODevice &device, const QSettings::SettingsMap &map)
{
    QString text = QStringLiteral("; velubar registry store\n");
    QString section;
    bool first = true;
    // The map is sorted, and the values of one key share the prefix "path/", so they stand next to
    // each other and each path gets a single section header.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QString path, name;
        splitKey(it.key(), &path, &name);
        if (first || path != section) {
            text += QStringLiteral("\n[%1]\n").arg(path);
            section = path;
            first = false;
        }
        text += (name.isEmpty() ? QStringLiteral("@") : quoteText(name)) + QLatin1Char('=') + valueText(it.value())
            + QLatin1Char('\n');
    }
    return device.write(text.toUtf8()) >= 0;
}

QSettings::Format storeFormat()
{
    // A static, so the format is registered once, at first use: Qt allows only a limited number of
    // custom formats, and every registration takes one.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), readStore, writeStore);
    return format;
}

// Returns a copy of the file's entries that does not follow later changes, so callers can walk it
// while they alter the file. A missing file counts as an empty store.
QSettings::SettingsMap loadMap(const QString &file)
{
    QSettings::SettingsMap map;
    if (!QFileInfo::exists(file))
        return map;
    QSettings settings(file, storeFormat());
    for (const QString &key : settings.allKeys())
        map.insert(key, settings.value(key));
    return map;
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether path is key or lies under it, capitals ignored.
bool isWithin(const QString &path, const QString &key)
{
    // The backslash test keeps siblings apart: for the key Software\Foo, 12 characters long,
    // Software\Foobar has a "b" at position 12 and so does not lie within it.
    return sameText(path, key)
        || (path.size() > key.size() && path[key.size()] == QLatin1Char('\\') && sameText(path.left(key.size()), key));
}

// Any root but LocalMachine yields the user's file, so callers must deal with ClassesRoot and
// unknown roots first.
QString fileOf(quint32 root)
{
    return root == RegistryStore::LocalMachine ? RegistryStore::machineFile() : RegistryStore::userFile();
}

bool writable(const QString &file)
{
    if (QFileInfo::exists(file))
        return QFileInfo(file).isFile() && ::access(QFile::encodeName(file).constData(), W_OK) == 0;
    // A file still to be made: its nearest folder must take it.
    QString probe = QFileInfo(file).absolutePath();
    // Climbs to the nearest folder that exists: if /etc/xdg/velubar is missing, /etc/xdg is
    // tested. The root folder is its own parent, which ends the loop. Nothing is created here;
    // setValue() makes the folders.
    while (!QFileInfo::exists(probe)) {
        const QString parent = QFileInfo(probe).absolutePath();
        if (parent == probe)
            return false;
        probe = parent;
    }
    return QFileInfo(probe).isDir() && ::access(QFile::encodeName(probe).constData(), W_OK) == 0;
}

QString normalPath(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

// A value at A\B makes both A\B and A exist. A key whose last value is gone no longer does.
bool keyExists(const QSettings::SettingsMap &map, const QString &path)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QString p, n;
        splitKey(it.key(), &p, &n);
        if (isWithin(p, path))
            return true;
    }
    return false;
}

// The spelling the store already uses for path, component by component.
QString spelledAsStored(const QSettings::SettingsMap &map, const QString &path)
{
    QStringList parts = path.split(QLatin1Char('\\'));
    QStringList known;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QString p, n;
        splitKey(it.key(), &p, &n);
        known.append(p);
    }
    // Each component takes the spelling of the first stored path that matches it and all
    // components before it. With Software\Classes\Foo stored, software\CLASSES\Bar becomes
    // Software\Classes\Bar. Without this, one key could end up in several sections, as the map
    // itself distinguishes capitals.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        for (const QString &k : known) {
            const QStringList kp = k.split(QLatin1Char('\\'));
            if (kp.size() <= i)
                continue;
            bool same = true;
            for (qsizetype j = 0; j <= i && same; ++j)
                same = sameText(kp[j], parts[j]);
            if (same) {
                parts[i] = kp[i];
                break;
            }
        }
    }
    return parts.join(QLatin1Char('\\'));
}

bool findValue(const QSettings::SettingsMap &map, const QString &path, const QString &name, QString *key,
               QVariant *value)
{
    // A scan rather than a map lookup, because names match without regard to capitals. key
    // receives the stored spelling, which setValue() needs to overwrite the entry instead of
    // adding a second one. Either output pointer may be null.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QString p, n;
        splitKey(it.key(), &p, &n);
        if (sameText(p, path) && sameText(n, name)) {
            if (key)
                *key = it.key();
            if (value)
                *value = it.value();
            return true;
        }
    }
    return false;
}

} // namespace

QString RegistryStore::machineFile()
{
    // The override replaces the whole file path; set but empty, it counts as unset.
    const QString set = qEnvironmentVariable("VELUBAR_MACHINE_REGISTRY");
    if (!set.isEmpty())
        return set;
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    // Only the first folder listed is used: "/a:/b" gives /a/velubar/registry.ini. An unset or
    // empty list leads to /etc/xdg.
    QString first = dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts).value(0);
    if (first.isEmpty())
        first = QStringLiteral("/etc/xdg");
    return first + QStringLiteral("/velubar/registry.ini");
}

QString RegistryStore::userFile()
{
    const QString set = qEnvironmentVariable("VELUBAR_USER_REGISTRY");
    if (!set.isEmpty())
        return set;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velubar/registry.ini");
}

bool RegistryStore::isWritable(Root root)
{
    // One writable file is enough, as writes under ClassesRoot fall back to the user's file.
    if (root == ClassesRoot)
        return writable(machineFile()) || writable(userFile());
    return writable(fileOf(root));
}

// Collects the files in which the key exists and changes *key only on success. The Key remembers
// places, not contents, so its methods read the files again when called.
RegistryStore::Status RegistryStore::openKey(quint32 root, const QString &path, Access access, Key *key)
{
    const QString p = normalPath(path);
    QList<Key::Place> places;
    if (root == LocalMachine || root == CurrentUser) {
        places.append({fileOf(root), p});
    } else if (root == ClassesRoot) {
        const QString classes = QStringLiteral("Software\\Classes\\") + p;
        // Writing needs a single target, so only the chosen file is searched. For reading, the
        // user's file stands first, which gives its values precedence in queryValue().
        if (access == Write)
            places.append({writable(machineFile()) ? machineFile() : userFile(), classes});
        else
            places = {{userFile(), classes}, {machineFile(), classes}};
    } else {
        return InvalidHandle;
    }
    QList<Key::Place> found;
    for (const Key::Place &place : places)
        if (keyExists(loadMap(place.file), place.path))
            found.append(place);
    if (found.isEmpty())
        return FileNotFound;
    if (access == Write && !writable(found.front().file))
        return AccessDenied;
    key->m_places = found;
    key->m_access = access;
    return Success;
}

// Only settles where the key will live; nothing is written until setValue() stores a value. It
// succeeds just as well for a key that already exists.
RegistryStore::Status RegistryStore::createKey(quint32 root, const QString &path, Key *key)
{
    const QString p = normalPath(path);
    Key::Place place;
    if (root == LocalMachine || root == CurrentUser)
        place = {fileOf(root), p};
    else if (root == ClassesRoot)
        place = {writable(machineFile()) ? machineFile() : userFile(), QStringLiteral("Software\\Classes\\") + p};
    else
        return InvalidHandle;
    if (!writable(place.file))
        return AccessDenied;
    key->m_places = {place};
    key->m_access = Write;
    return Success;
}

RegistryStore::Status RegistryStore::deleteTree(quint32 root, const QString &path)
{
    const QString p = normalPath(path);
    // An empty path would mean the root itself, which may not be deleted.
    if (p.isEmpty())
        return AccessDenied;
    QList<Key::Place> places;
    if (root == LocalMachine || root == CurrentUser)
        places.append({fileOf(root), p});
    else if (root == ClassesRoot)
        places = {{userFile(), QStringLiteral("Software\\Classes\\") + p},
                  {machineFile(), QStringLiteral("Software\\Classes\\") + p}};
    else
        return InvalidHandle;
    bool existed = false;
    bool denied = false;
    // Under ClassesRoot both files are treated. One that may not be written does not stop the
    // other, so AccessDenied can be returned although the user's copy has been removed.
    for (const Key::Place &place : places) {
        const QSettings::SettingsMap map = loadMap(place.file);
        if (!keyExists(map, place.path))
            continue;
        existed = true;
        if (!writable(place.file)) {
            denied = true;
            continue;
        }
        QSettings settings(place.file, storeFormat());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            QString kp, kn;
            splitKey(it.key(), &kp, &kn);
            if (isWithin(kp, place.path))
                settings.remove(it.key());
        }
        // Writes the removals now, so that the status checked next covers the write as well.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            denied = true;
    }
    if (denied)
        return AccessDenied;
    return existed ? Success : FileNotFound;
}

RegistryStore::Status RegistryStore::Key::queryValue(const QString &name, Value *value) const
{
    // The places are searched value by value: a value missing from the user's key is still found
    // in the machine's. *value stays untouched if none has it.
    for (const Place &place : m_places) {
        QVariant stored;
        if (!findValue(loadMap(place.file), place.path, name, nullptr, &stored))
            continue;
        if (stored.typeId() == QMetaType::UInt) {
            *value = Value::dword(stored.toUInt());
        } else if (stored.typeId() == QMetaType::QVariantList) {
            const QVariantList pair = stored.toList();
            *value = Value::binary(pair.value(0).toUInt(), pair.value(1).toByteArray());
        } else {
            *value = Value::string(stored.toString());
        }
        return Success;
    }
    return FileNotFound;
}

RegistryStore::Status RegistryStore::Key::setValue(const QString &name, const Value &value)
{
    if (m_access != Write || m_places.isEmpty())
        return AccessDenied;
    const Place &place = m_places.front();
    // Checked again because permissions may have changed since the key was opened.
    if (!writable(place.file))
        return AccessDenied;
    const QSettings::SettingsMap map = loadMap(place.file);
    QString key;
    // An existing value keeps its stored spelling. A new one goes under the spelling the store
    // already uses for its path.
    if (!findValue(map, place.path, name, &key, nullptr))
        key = mapKey(spelledAsStored(map, place.path), name);
    QVariant stored;
    if (value.type == String)
        stored = value.text;
    else if (value.type == DWord)
        stored = QVariant::fromValue(value.number);
    else
        stored = QVariantList{QVariant::fromValue(value.type), value.bytes};
    QDir().mkpath(QFileInfo(place.file).absolutePath());
    QSettings settings(place.file, storeFormat());
    settings.setValue(key, stored);
    // Without this the write would wait for the destructor, and its failure could not be reported.
    settings.sync();
    return settings.status() == QSettings::NoError ? Success : AccessDenied;
}

QStringList RegistryStore::Key::valueNames() const
{
    QStringList names;
    for (const Place &place : m_places) {
        const QSettings::SettingsMap map = loadMap(place.file);
        // Joins the names of all places, dropping repeats that differ only in capitals, so the
        // first place's spelling stays. The default value appears as an empty name.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            QString p, n;
            splitKey(it.key(), &p, &n);
            if (sameText(p, place.path) && !names.contains(n, Qt::CaseInsensitive))
                names.append(n);
        }
    }
    return names;
}

// Follows the chain from the program's name to its class id and on to the class's library. A
// missing link there gives false and leaves *registration alone; threading model and toolbox
// bitmap are optional.
bool RegistryStore::findClass(const QString &progId, ClassRegistration *registration)
{
    Key key;
    Value value;
    if (openKey(ClassesRoot, progId + QStringLiteral("\\Clsid"), Read, &key) != Success
        || key.queryValue(QString(), &value) != Success || value.type != String)
        return false;
    ClassRegistration r;
    if (!Guid::fromString(value.text, &r.clsid))
        return false;
    const QString clsidKey = QStringLiteral("CLSID\\") + r.clsid.toString();
    if (openKey(ClassesRoot, clsidKey + QStringLiteral("\\InprocServer32"), Read, &key) != Success
        || key.queryValue(QString(), &value) != Success || value.type != String || value.text.isEmpty())
        return false;
    r.library = value.text;
    if (key.queryValue(QStringLiteral("ThreadingModel"), &value) == Success && value.type == String)
        r.threadingModel = value.text;
    // openKey() leaves key unchanged on failure, so the query must depend on its success, or it
    // would read InprocServer32 again.
    if (openKey(ClassesRoot, clsidKey + QStringLiteral("\\ToolboxBitmap32"), Read, &key) == Success
        && key.queryValue(QString(), &value) == Success && value.type == String)
        r.toolboxBitmap = value.text;
    *registration = r;
    return true;
}

} // namespace velubar
