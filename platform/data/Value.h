#pragma once

#include "Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <variant>

namespace data {

// One value as it crosses between the program and the database: a bound
// parameter on the way in, a field of a result set on the way out.
class Value
{
public:
    enum class Type { Null, Int, Decimal, Double, Text, Date, Time, DateTime, Bool };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_v(qint64(v)) {}
    Value(qint64 v) : m_v(v) {}
    Value(Decimal v) : m_v(v) {}
    Value(double v) : m_v(v) {}
    Value(const QString &v) : m_v(v) {}
    Value(const char *v) : m_v(QString::fromUtf8(v)) {}
    Value(QDate v) : m_v(v) {}
    Value(QTime v) : m_v(v) {}
    Value(const QDateTime &v) : m_v(v) {}
    Value(bool v) : m_v(v) {}

    Type type() const { return Type(m_v.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Conversions as the windows use them; a null reads as empty text, 0, an invalid date.
    QString toString() const;
    qint64 toInt(bool *ok = nullptr) const;
    Decimal toDecimal(bool *ok = nullptr) const;
    double toDouble() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;

    bool operator==(const Value &o) const { return m_v == o.m_v; }

private:
    std::variant<std::monostate, qint64, Decimal, double, QString, QDate, QTime, QDateTime, bool> m_v;
};

} // namespace data
