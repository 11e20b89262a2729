#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>

namespace data {

// An exact decimal with four places, kept as a scaled 64-bit integer.
// Money travels through the program in this form, never through a double.
class Decimal
{
public:
    static constexpr int Scale = 4;
    static constexpr qint64 Factor = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal fromUnits(qint64 units) { Decimal d; d.m_units = units; return d; }
    static constexpr Decimal fromInt(qint64 whole) { return fromUnits(whole * Factor); }
    // value * 10^scale, for any scale the database may hand over (rounded half away from zero).
    static Decimal fromScaled(qint64 value, int scale);
    // Parses a plain decimal: optional sign, digits, optional '.' and digits. No grouping.
    static bool parse(QStringView text, Decimal *out);

    constexpr qint64 units() const { return m_units; }
    // The value at another scale (e.g. -2 for a NUMERIC(x,2) column), rounded half away from zero.
    qint64 scaled(int scale) const;

    // Plain text with a point and exactly `places` decimals ("1234.5678", "-0.10").
    QString toPlainString(int places = Scale) const;
    double toDouble() const { return double(m_units) / Factor; }
    Decimal rounded(int places) const;

    Decimal operator+(Decimal o) const { return fromUnits(m_units + o.m_units); }
    Decimal operator-(Decimal o) const { return fromUnits(m_units - o.m_units); }
    Decimal operator-() const { return fromUnits(-m_units); }
    Decimal &operator+=(Decimal o) { m_units += o.m_units; return *this; }
    Decimal &operator-=(Decimal o) { m_units -= o.m_units; return *this; }
    auto operator<=>(const Decimal &) const = default;

private:
    qint64 m_units = 0;
};

} // namespace data
