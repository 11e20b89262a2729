/*
 * Converts between raw scaled integers, plain text and Decimal's ten-thousandths. Both scale
 * conversions shift by a power of ten: upward they multiply, downward they go through divRound, so
 * rounding is the same everywhere. rounded() and toPlainString() are built on scaled().
 */
#include "Decimal.h"

#include <limits>

namespace data {

namespace {
// Expects n >= 0; pow10(0) is 1.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Divides rounding half away from zero.
qint64 divRound(qint64 value, qint64 divisor)
{
    // C++ division truncates toward zero, so the remainder decides the step outward: -25 / 10
    // gives q = -2, r = -5, and 2 * 5 >= 10 makes it -3.
    const qint64 q = value / divisor;
    const qint64 r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        return q + (value < 0 ? -1 : 1);
    return q;
}
} // namespace

Decimal Decimal::fromScaled(qint64 value, int scale)
{
    // A column NUMERIC(p, s) arrives with scale -s.
    const int shift = scale + Scale;
    if (shift >= 0)
        return fromUnits(value * pow10(shift));
    return fromUnits(divRound(value, pow10(-shift)));
}

qint64 Decimal::scaled(int scale) const
{
    // 1.2345 is 12345 units; at scale -2 the shift is -2, and 12345 / 100 rounds to 123.
    const int shift = -scale - Scale;
    if (shift >= 0)
        return m_units * pow10(shift);
    return divRound(m_units, pow10(-shift));
}

// On failure *out stays untouched. "5." and ".5" pass, a lone "." does not.
bool Decimal::parse(QStringView text, Decimal *out)
{
    int i = 0;
    const int n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 whole = 0;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        if (whole > (std::numeric_limits<qint64>::max() / Factor - 9) / 10)
            return false; // would overflow
        whole = whole * 10 + (text[i].unicode() - '0');
        ++i;
        ++digits;
    }
    qint64 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            if (fracDigits < Scale) {
                frac = frac * 10 + (text[i].unicode() - '0');
                ++fracDigits;
            } else if (fracDigits == Scale) {
                // Only the fifth decimal decides the rounding: "1.23456" gives 12345 units plus 1.
                // Later digits are checked but dropped.
                roundUp = text[i].unicode() >= '5';
                ++fracDigits;
            }
            ++i;
            ++digits;
        }
    }
    if (i != n || digits == 0)
        return false;
    for (int k = fracDigits < Scale ? fracDigits : Scale; k < Scale; ++k)
        frac *= 10;
    qint64 units = whole * Factor + frac + (roundUp ? 1 : 0);
    if (out)
        *out = fromUnits(negative ? -units : units);
    return true;
}

QString Decimal::toPlainString(int places) const
{
    const qint64 v = scaled(-places);
    const bool negative = v < 0;
    // Adding 1 before negating keeps the most negative qint64 from overflowing.
    const quint64 a = negative ? quint64(-(v + 1)) + 1 : quint64(v);
    const quint64 f = quint64(pow10(places));
    QString s = QString::number(a / f);
    if (places > 0)
        s += u'.' + QString::number(a % f).rightJustified(places, u'0');
    return negative ? u'-' + s : s;
}

Decimal Decimal::rounded(int places) const
{
    return fromScaled(scaled(-places), -places);
}

} // namespace data
