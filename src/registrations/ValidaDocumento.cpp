/*
 * Checks CPF and CNPJ numbers by recomputing their check digits from the text. Each validator
 * settles the length before digit() indexes the text, then compares the results of weighted sums
 * with the final digits. The CNPJ path also needs a leading number above zero.
 */
#include "ValidaDocumento.h"

namespace {

// The position must lie between 1 and the text's length, which the callers ensure by testing the
// size first.
int digit(const QString &text, int position) // position counted from 1
{
    const QChar c = text.at(position - 1);
    return (c >= u'0' && c <= u'9') ? c.unicode() - '0' : 0;
}

int checkDigitCpf(int sum)
{
    // A sum of 162 leaves 8 and gives 3; remainders 0 and 1 give 11 and 10, and both become 0.
    const int dv = 11 - sum % 11;
    return dv >= 10 ? 0 : dv;
}

int checkDigitCnpj(int sum)
{
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// The number that the text begins with: leading blanks skipped, an optional
// sign, digits with at most one decimal point; 0 when it begins with no number.
double leadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        sign = text[i] == u'-' ? -1 : 1;
        ++i;
    }
    double value = 0;
    // Doubles as the flag for a decimal point already seen: in "12.5" it goes from 0 to 0.1, so
    // the 5 adds 0.5, and a second point would end the scan.
    double scale = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            if (scale == 0) {
                value = value * 10 + (c.unicode() - '0');
            } else {
                value += (c.unicode() - '0') * scale;
                scale /= 10;
            }
        } else if (c == u'.' && scale == 0) {
            scale = 0.1;
        } else {
            break;
        }
    }
    return sign * value;
}

} // namespace

bool FU_ValidaCPF(const QString &CPF)
{
    if (CPF.size() != 11)
        return false;
    int s1 = 0;
    for (int i = 1; i <= 9; ++i)
        s1 += digit(CPF, i) * (11 - i);
    if (digit(CPF, 10) != checkDigitCpf(s1))
        return false;
    // The second sum includes the first check digit, with weights from 11 down to 2.
    int s2 = 0;
    for (int i = 1; i <= 10; ++i)
        s2 += digit(CPF, i) * (12 - i);
    return digit(CPF, 11) == checkDigitCpf(s2);
}

bool FU_ValidaCNPJ(const QString &CNPJ)
{
    // Without this test a text of all zeros would pass, because its sums are 0 and so are its
    // check digits.
    if (!(leadingNumber(CNPJ) > 0))
        return false;
    if (CNPJ.size() == 8) {
        int s = 0;
        for (int i = 1; i <= 7; ++i) {
            int p = digit(CNPJ, i) * (i % 2 == 1 ? 2 : 1);
            // A doubled digit above 9 is reduced to its digit sum: 7 gives 14, then 1 + 4 = 5.
            if (p > 9)
                p = p / 10 + p % 10;
            s += p;
        }
        const int dv = s % 10 == 0 ? 0 : 10 - s % 10;
        return digit(CNPJ, 8) == dv;
    }
    if (CNPJ.size() == 14) {
        static constexpr int w1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        static constexpr int w2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int s1 = 0, s2 = 0;
        for (int i = 1; i <= 12; ++i)
            s1 += digit(CNPJ, i) * w1[i - 1];
        for (int i = 1; i <= 13; ++i)
            s2 += digit(CNPJ, i) * w2[i - 1];
        return digit(CNPJ, 13) == checkDigitCnpj(s1) && digit(CNPJ, 14) == checkDigitCnpj(s2);
    }
    return false;
}
