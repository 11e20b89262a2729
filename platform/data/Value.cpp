/*
 * Reads the stored variant as the type the caller asks for. Each conversion switches on type(),
 * which casts the variant's index, so the enum and the variant's alternatives must keep the same
 * order. Where no conversion applies, the result is a zero, an empty text or an invalid date, and
 * toInt() and toDecimal() also report it through ok.
 */
#include "Value.h"

#include <limits>

namespace data {

namespace {
// Whether a double rounds to a 64-bit whole number (a NaN does not).
bool fitsInt64(double d)
{
    // The upper bound is 2^63 and is excluded, because the largest qint64 has no exact double.
    // Comparisons with NaN are false, which refuses it too.
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0;
}
} // namespace

QString Value::toString() const
{
    switch (type()) {
    case Type::Null: return QString();
    case Type::Int: return QString::number(std::get<qint64>(m_v));
    case Type::Decimal: {
        // Trailing zeros after the point are not part of the value's text.
        QString s = std::get<Decimal>(m_v).toPlainString();
        // toPlainString() gives four places here, so the loop stops at the point at the latest:
        // "100.0000" becomes "100." and then "100", never "1".
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        return s;
    }
    case Type::Double: return QString::number(std::get<double>(m_v), 'g', 15);
    case Type::Text: return std::get<QString>(m_v);
    case Type::Date: return std::get<QDate>(m_v).toString(u"yyyy-MM-dd");
    case Type::Time: return std::get<QTime>(m_v).toString(u"HH:mm:ss");
    case Type::DateTime: return std::get<QDateTime>(m_v).toString(u"yyyy-MM-dd HH:mm:ss");
    case Type::Bool: return std::get<bool>(m_v) ? QStringLiteral("1") : QStringLiteral("0");
    }
    return QString();
}

qint64 Value::toInt(bool *ok) const
{
    // Success is assumed; only the failing branches below overwrite it. A null value ends in
    // default, giving 0 with ok false.
    if (ok)
        *ok = true;
    switch (type()) {
    case Type::Int: return std::get<qint64>(m_v);
    // Rounds half away from zero, so 2.5 gives 3.
    case Type::Decimal: return std::get<Decimal>(m_v).scaled(0);
    case Type::Double: {
        const double d = std::get<double>(m_v);
        if (fitsInt64(d))
            return qRound64(d);
        if (ok)
            *ok = false;
        return 0;
    }
    case Type::Bool: return std::get<bool>(m_v) ? 1 : 0;
    case Type::Text: {
        bool good = false;
        const qint64 v = std::get<QString>(m_v).trimmed().toLongLong(&good);
        if (ok)
            *ok = good;
        return good ? v : 0;
    }
    default:
        if (ok)
            *ok = false;
        return 0;
    }
}

Decimal Value::toDecimal(bool *ok) const
{
    if (ok)
        *ok = true;
    switch (type()) {
    case Type::Int: {
        // A whole number with no room left for the four places is no amount.
        const qint64 v = std::get<qint64>(m_v);
        // The limit is 922337203685477; a larger whole number would overflow when multiplied by
        // 10000.
        constexpr qint64 largest = std::numeric_limits<qint64>::max() / Decimal::Factor;
        if (v >= -largest && v <= largest)
            return Decimal::fromInt(v);
        if (ok)
            *ok = false;
        return Decimal();
    }
    case Type::Decimal: return std::get<Decimal>(m_v);
    case Type::Double: {
        // The range is tested after scaling, since the units are what must fit. 1.23456 becomes
        // 12345.6 and rounds to 12346 units.
        const double units = std::get<double>(m_v) * Decimal::Factor;
        if (fitsInt64(units))
            return Decimal::fromUnits(qRound64(units));
        if (ok)
            *ok = false;
        return Decimal();
    }
    case Type::Bool: return Decimal::fromInt(std::get<bool>(m_v) ? 1 : 0);
    case Type::Text: {
        Decimal d;
        const bool good = Decimal::parse(QStringView(std::get<QString>(m_v)).trimmed(), &d);
        if (ok)
            *ok = good;
        return good ? d : Decimal();
    }
    default:
        if (ok)
            *ok = false;
        return Decimal();
    }
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Double: return std::get<double>(m_v);
    case Type::Decimal: return std::get<Decimal>(m_v).toDouble();
    default: return double(toInt());
    }
}

QDate Value::toDate() const
{
    switch (type()) {
    case Type::Date: return std::get<QDate>(m_v);
    case Type::DateTime: return std::get<QDateTime>(m_v).date();
    // The text must have exactly this form, the one toString() writes; otherwise the date is
    // invalid.
    case Type::Text: return QDate::fromString(std::get<QString>(m_v), u"yyyy-MM-dd");
    default: return QDate();
    }
}

QTime Value::toTime() const
{
    switch (type()) {
    case Type::Time: return std::get<QTime>(m_v);
    case Type::DateTime: return std::get<QDateTime>(m_v).time();
    case Type::Text: return QTime::fromString(std::get<QString>(m_v), u"HH:mm:ss");
    default: return QTime();
    }
}

QDateTime Value::toDateTime() const
{
    switch (type()) {
    case Type::DateTime: return std::get<QDateTime>(m_v);
    // A date alone becomes midnight of that day.
    case Type::Date: return QDateTime(std::get<QDate>(m_v), QTime(0, 0));
    case Type::Text: return QDateTime::fromString(std::get<QString>(m_v), u"yyyy-MM-dd HH:mm:ss");
    default: return QDateTime();
    }
}

} // namespace data
