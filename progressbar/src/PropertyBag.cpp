/*
 * Stores named, typed values and converts them to and from text with one "Name = type value" line
 * per entry. The write methods leave out values equal to their default, and the read methods
 * return the caller's default for a missing entry, so both sides must pass the same one. Lines
 * that cannot be read, entries of the wrong type and values the caller rejects are collected as
 * problems instead of stopping the load. save and load are thin file wrappers around toText and
 * fromText.
 */
#include <velubar/PropertyBag.h>

#include "QuotedText.h"

#include <QFile>
#include <QSaveFile>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <limits>

namespace velubar {

namespace {

// The type must match what the QVariant holds, because valueToText converts by type alone.
struct Entry
{
    QString name;
    PropertyBag::Type type;
    QVariant value;
};

// These words are part of the saved format. typeFromName compares against them too, so renaming
// one makes text saved earlier unreadable.
const char *typeName(PropertyBag::Type type)
{
    switch (type) {
    case PropertyBag::Type::Single: return "single";
    case PropertyBag::Type::Color: return "color";
    case PropertyBag::Type::Text: return "text";
    case PropertyBag::Type::Integer: return "integer";
    case PropertyBag::Type::Font: return "font";
    }
    return "";
}

// to_chars ignores the locale and gives the shortest text that reads back as the same float, such
// as 0.1. It adds no terminating null, so the length is taken from result.ptr.
QString singleToText(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool textToSingle(QStringView text, float *value)
{
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty())
        return false;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    if (*begin == '+')
        return false;
    const auto result = std::from_chars(begin, end, *value);
    // The whole text must be consumed, so "50x" is refused, and so is a number outside the float
    // range.
    return result.ec == std::errc() && result.ptr == end;
}

// Produces text such as "Sans" size=9 weight=400 italic, with the family in quotes because it may
// contain blanks.
QString fontToText(const QFont &font)
{
    // A QFont is sized either in points or in pixels, and the unused one is -1. Testing the point
    // size tells which to save.
    QString s = quoteText(font.family());
    if (font.pointSizeF() > 0)
        s += QStringLiteral(" size=") + singleToText(float(font.pointSizeF()));
    else
        s += QStringLiteral(" pixels=%1").arg(font.pixelSize());
    s += QStringLiteral(" weight=%1").arg(int(font.weight()));
    if (font.italic())
        s += QStringLiteral(" italic");
    if (font.underline())
        s += QStringLiteral(" underline");
    if (font.strikeOut())
        s += QStringLiteral(" strikeout");
    return s;
}

// Reads what fontToText writes, with the words after the family in any order. The caller's font is
// assigned only at the end, so a failure leaves it untouched.
bool textToFont(QStringView s, QFont *font)
{
    QString family;
    QStringView rest;
    if (!unquoteText(s, &family, &rest) || family.isEmpty())
        return false;
    QFont f(family);
    bool sized = false;
    for (const QStringView word : rest.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = true;
        if (word.startsWith(u"size=")) {
            float size;
            // textToSingle also accepts infinity and NaN, which are no use as a size. If it fails,
            // the tests after it are skipped and size is never read.
            ok = textToSingle(word.mid(5), &size) && std::isfinite(size) && size > 0 && size < 10000;
            if (ok)
                f.setPointSizeF(size);
            sized = ok;
        } else if (word.startsWith(u"pixels=")) {
            const int pixels = word.mid(7).toInt(&ok);
            ok = ok && pixels > 0 && pixels < 10000;
            if (ok)
                f.setPixelSize(pixels);
            sized = ok;
        } else if (word.startsWith(u"weight=")) {
            const int weight = word.mid(7).toInt(&ok);
            ok = ok && weight >= 1 && weight <= 1000;
            if (ok)
                f.setWeight(QFont::Weight(weight));
        } else if (word == u"italic") {
            f.setItalic(true);
        } else if (word == u"underline") {
            f.setUnderline(true);
        } else if (word == u"strikeout") {
            f.setStrikeOut(true);
        } else {
            // One unknown word refuses the whole font.
            ok = false;
        }
        if (!ok)
            return false;
    }
    // A size is required, in points or pixels; weight and style may be missing.
    if (!sized)
        return false;
    *font = f;
    return true;
}

QString valueToText(PropertyBag::Type type, const QVariant &value)
{
    switch (type) {
    case PropertyBag::Type::Single: return singleToText(value.toFloat());
    case PropertyBag::Type::Color:
        // Padded to eight digits: 0xFF0000 becomes &H00FF0000.
        return QStringLiteral("&H%1").arg(value.toUInt(), 8, 16, QLatin1Char('0')).toUpper();
    case PropertyBag::Type::Text: return quoteText(value.toString());
    case PropertyBag::Type::Integer: return QString::number(value.toInt());
    case PropertyBag::Type::Font: return fontToText(value.value<QFont>());
    }
    return {};
}

// The inverse of valueToText. The value is written only on success.
bool textToValue(PropertyBag::Type type, QStringView text, QVariant *value)
{
    switch (type) {
    case PropertyBag::Type::Single: {
        float f;
        if (!textToSingle(text, &f))
            return false;
        *value = f;
        return true;
    }
    case PropertyBag::Type::Color: {
        QStringView digits = text;
        if (!digits.startsWith(u"&H", Qt::CaseInsensitive))
            return false;
        digits = digits.mid(2);
        // Accepts the trailing & of Visual Basic hex literals, as in &H8000000F&.
        if (digits.endsWith(u'&'))
            digits.chop(1);
        bool ok = false;
        // Eight hex digits are the most that fit in 32 bits. A longer text leaves ok false and is
        // refused.
        const qulonglong number = digits.size() <= 8 ? digits.toULongLong(&ok, 16) : 0;
        if (!ok)
            return false;
        *value = quint32(number);
        return true;
    }
    case PropertyBag::Type::Text: {
        QString s;
        QStringView rest;
        // Only blanks may follow the closing quote.
        if (!unquoteText(text, &s, &rest) || !rest.trimmed().isEmpty())
            return false;
        *value = s;
        return true;
    }
    case PropertyBag::Type::Integer: {
        bool ok = false;
        const int n = text.toInt(&ok);
        // Parsed as an int first, so that 32768 is refused instead of wrapping to -32768.
        if (!ok || n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
            return false;
        *value = qint16(n);
        return true;
    }
    case PropertyBag::Type::Font: {
        QFont f;
        if (!textToFont(text, &f))
            return false;
        *value = f;
        return true;
    }
    }
    return false;
}

// The match is case-sensitive. A new type must be added to this list as well as to typeName, or
// its lines could be written but not read.
bool typeFromName(QStringView name, PropertyBag::Type *type)
{
    for (auto t : {PropertyBag::Type::Single, PropertyBag::Type::Color, PropertyBag::Type::Text,
                   PropertyBag::Type::Integer, PropertyBag::Type::Font}) {
        if (name == QLatin1String(typeName(t))) {
            *type = t;
            return true;
        }
    }
    return false;
}

// Allows ASCII letters, digits and underscores, and refuses an empty name.
bool isName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 0x7f)
            return false;
    return true;
}

} // namespace

// Entries keep the order in which they were first added. Names are unique regardless of case,
// because write and fromText both look a name up before appending it.
class PropertyBagPrivate
{
public:
    QList<Entry> entries;
    QStringList problems;

    qsizetype indexOf(const QString &name) const
    {
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    void write(const QString &name, PropertyBag::Type type, const QVariant &value, bool isDefault)
    {
        const qsizetype i = indexOf(name);
        // A default value also removes an older entry; otherwise the earlier value would come back
        // on the next read.
        if (isDefault) {
            if (i >= 0)
                entries.removeAt(i);
            return;
        }
        // Replacing keeps the entry's position but takes the new spelling of the name.
        if (i >= 0)
            entries[i] = Entry{name, type, value};
        else
            entries.append(Entry{name, type, value});
    }

    // The stored value of name if it has the type asked for; a value of
    // another type is a problem and counts as missing.
    const QVariant *read(const QString &name, PropertyBag::Type type)
    {
        // The pointer returned leads into entries and is valid only until the list changes. A
        // missing name gives null without a problem, since it normally means the default.
        const qsizetype i = indexOf(name);
        if (i < 0)
            return nullptr;
        const Entry &e = entries[i];
        if (e.type != type) {
            problems.append(QStringLiteral("%1: saved as %2, not as %3; the default is used.")
                                .arg(e.name, QLatin1String(typeName(e.type)), QLatin1String(typeName(type))));
            return nullptr;
        }
        return &e.value;
    }
};

PropertyBag::PropertyBag() : d(std::make_unique<PropertyBagPrivate>()) {}
// A copy takes the problems along with the entries and is independent of the original afterwards.
PropertyBag::PropertyBag(const PropertyBag &other) : d(std::make_unique<PropertyBagPrivate>(*other.d)) {}
PropertyBag &PropertyBag::operator=(const PropertyBag &other)
{
    *d = *other.d;
    return *this;
}
// Defined here because unique_ptr needs the complete PropertyBagPrivate to delete it.
PropertyBag::~PropertyBag() = default;

void PropertyBag::writeSingle(const QString &name, float value, float defaultValue)
{
    // NaN equals nothing, so it is always stored; -0 equals 0 and counts as a default of 0.
    d->write(name, Type::Single, value, value == defaultValue);
}

void PropertyBag::writeColor(const QString &name, quint32 value, quint32 defaultValue)
{
    d->write(name, Type::Color, value, value == defaultValue);
}

void PropertyBag::writeText(const QString &name, const QString &value, const QString &defaultValue)
{
    d->write(name, Type::Text, value, value == defaultValue);
}

void PropertyBag::writeInteger(const QString &name, qint16 value, qint16 defaultValue)
{
    d->write(name, Type::Integer, value, value == defaultValue);
}

void PropertyBag::writeFont(const QString &name, const QFont &value, const QFont &defaultValue)
{
    // sameFont compares just the attributes that fontToText saves, so a difference that could not
    // be saved does not create an entry.
    d->write(name, Type::Font, value, sameFont(value, defaultValue));
}

float PropertyBag::readSingle(const QString &name, float defaultValue)
{
    const QVariant *v = d->read(name, Type::Single);
    return v ? v->toFloat() : defaultValue;
}

quint32 PropertyBag::readColor(const QString &name, quint32 defaultValue)
{
    const QVariant *v = d->read(name, Type::Color);
    return v ? v->toUInt() : defaultValue;
}

QString PropertyBag::readText(const QString &name, const QString &defaultValue)
{
    const QVariant *v = d->read(name, Type::Text);
    return v ? v->toString() : defaultValue;
}

qint16 PropertyBag::readInteger(const QString &name, qint16 defaultValue)
{
    const QVariant *v = d->read(name, Type::Integer);
    return v ? qint16(v->toInt()) : defaultValue;
}

QFont PropertyBag::readFont(const QString &name, const QFont &defaultValue)
{
    const QVariant *v = d->read(name, Type::Font);
    return v ? v->value<QFont>() : defaultValue;
}

// For a value of the right type that the caller cannot accept. The message shows the stored text,
// as in "BorderStyle = 7", and the entry itself stays in the bag.
void PropertyBag::reportInvalid(const QString &name)
{
    const qsizetype i = d->indexOf(name);
    const QString shown = i >= 0 ? d->entries[i].name + QStringLiteral(" = ")
                                       + valueToText(d->entries[i].type, d->entries[i].value)
                                 : name;
    d->problems.append(QStringLiteral("%1: invalid property value; the default is used.").arg(shown));
}

// Also false for a value that was written but equalled its default.
bool PropertyBag::contains(const QString &name) const
{
    return d->indexOf(name) >= 0;
}

QStringList PropertyBag::names() const
{
    QStringList names;
    for (const Entry &e : d->entries)
        names.append(e.name);
    return names;
}

bool PropertyBag::isEmpty() const
{
    return d->entries.isEmpty();
}

void PropertyBag::clear()
{
    d->entries.clear();
    d->problems.clear();
}

QString PropertyBag::toText() const
{
    QString text;
    // Quoting turns line breaks inside texts and font names into escapes, so those values stay on
    // one line.
    for (const Entry &e : d->entries)
        text += QStringLiteral("%1 = %2 %3\n").arg(e.name, QLatin1String(typeName(e.type)), valueToText(e.type, e.value));
    return text;
}

// Replaces the whole contents, including earlier problems. A bad line is reported and skipped, and
// the lines after it are still read.
void PropertyBag::fromText(const QString &text)
{
    clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = QStringView(lines[n]).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Splits at the first equals sign, so a value may contain more, as in BarText = text
        // "a=b". Without a sign, or without a name before it, the name stays empty and isName
        // refuses the line.
        const qsizetype eq = line.indexOf(u'=');
        const QStringView name = eq > 0 ? line.left(eq).trimmed() : QStringView();
        const QStringView rest = eq > 0 ? line.mid(eq + 1).trimmed() : QStringView();
        const qsizetype blank = rest.indexOf(u' ');
        Type type;
        QVariant value;
        // The order matters: blank is known not to be negative before it is used to cut out the
        // type, and the type is known before the value is read.
        if (!isName(name) || blank < 0 || !typeFromName(rest.left(blank), &type)
            || !textToValue(type, rest.mid(blank + 1).trimmed(), &value)) {
            d->problems.append(QStringLiteral("Line %1 cannot be read (%2); the default is used.")
                                   .arg(n + 1).arg(line.toString()));
            continue;
        }
        // When a name is repeated the last line wins, even with another type, but keeps the first
        // one's position.
        const qsizetype i = d->indexOf(name.toString());
        Entry e{name.toString(), type, value};
        if (i >= 0)
            d->entries[i] = e;
        else
            d->entries.append(e);
    }
}

bool PropertyBag::save(const QString &fileName, QString *error) const
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(toText().toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// If the file cannot be opened, the bag keeps its contents. Unreadable lines do not make this
// return false; they appear in problems().
bool PropertyBag::load(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    fromText(QString::fromUtf8(file.readAll()));
    return true;
}

// Problems add up over reads until clearProblems, clear or fromText empties the list.
QStringList PropertyBag::problems() const
{
    return d->problems;
}

void PropertyBag::clearProblems()
{
    d->problems.clear();
}

bool PropertyBag::sameFont(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.pixelSize() == b.pixelSize()
        && a.weight() == b.weight() && a.italic() == b.italic() && a.underline() == b.underline()
        && a.strikeOut() == b.strikeOut();
}

} // namespace velubar
