#pragma once

#include <velubar/Export.h>

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

namespace velubar {

class PropertyBagPrivate;

// A control's saved settings: named, typed values in the order they were
// written. A value written equal to its default is not stored, so a bag
// holds only what differs from a new control.
//
// Its text form has one line per value, "Name = type value":
//     BackColor = color &H00C0FFC0
//     Value = single 40
//     BarText = text "40 done"
//     Orientation = integer 1
//     Font = font "DejaVu Sans" size=9 weight=700 italic
// Singles are written in the shortest form that reads back to the same number.
//
// A value that cannot be read (a line that does not parse, a value of another
// type than the one asked for, or one the control refuses) is a problem: the
// reader takes the default and the problem is kept for the host to show.
class VELUBAR_EXPORT PropertyBag
{
public:
    enum class Type { Single, Color, Text, Integer, Font };

    PropertyBag();
    PropertyBag(const PropertyBag &other);
    PropertyBag &operator=(const PropertyBag &other);
    ~PropertyBag();

    void writeSingle(const QString &name, float value, float defaultValue);
    void writeColor(const QString &name, quint32 value, quint32 defaultValue);
    void writeText(const QString &name, const QString &value, const QString &defaultValue);
    void writeInteger(const QString &name, qint16 value, qint16 defaultValue);
    void writeFont(const QString &name, const QFont &value, const QFont &defaultValue);

    float readSingle(const QString &name, float defaultValue);
    quint32 readColor(const QString &name, quint32 defaultValue);
    QString readText(const QString &name, const QString &defaultValue);
    qint16 readInteger(const QString &name, qint16 defaultValue);
    QFont readFont(const QString &name, const QFont &defaultValue);

    // The reader refused the stored value of name and took its default.
    void reportInvalid(const QString &name);

    bool contains(const QString &name) const;
    QStringList names() const;
    bool isEmpty() const;
    void clear();

    QString toText() const;
    // Replaces the contents by the values of text; lines that do not parse
    // become problems.
    void fromText(const QString &text);

    bool save(const QString &fileName, QString *error = nullptr) const;
    bool load(const QString &fileName, QString *error = nullptr);

    QStringList problems() const;
    void clearProblems();

    // Fonts count as equal when everything a bag keeps of them is.
    static bool sameFont(const QFont &a, const QFont &b);

private:
    std::unique_ptr<PropertyBagPrivate> d;
};

} // namespace velubar
