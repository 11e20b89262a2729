/*
 * Reads and writes dates, numbers and amounts of money in the Brazilian form, without consulting
 * the machine's settings. Reading is strict: the whole text must fit the grammar, and an output
 * argument is written only on success. Numbers and currency share parseNumber, which splits a text
 * into sign, whole digits and fraction; readsAsCurrency then rebuilds a plain text from these for
 * the exact decimal. The writing functions go the other way, from the decimal's plain text to
 * commas and groups.
 */
#include "Regional.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace regional {

namespace {

const QString CurrencySymbol = QStringLiteral("R$");
constexpr QChar DecimalSeparator = u',';
constexpr QChar GroupSeparator = u'.';

// QChar::isDigit would also accept the digits of other scripts, so the range is compared directly.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// An empty text is refused, which is how readsAsDate turns down "12//2013" with its empty middle
// part.
bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

void skipBlanks(QStringView t, qsizetype &i)
{
    while (i < t.size() && t[i].isSpace())
        ++i;
}

struct NumberText
{
    bool negative = false;
    QString whole; // digits only, groups joined
    QString fraction;
};

// The grammar shared by readsAsNumber and readsAsCurrency.
bool parseNumber(QStringView t, NumberText *out)
{
    NumberText n;
    qsizetype i = 0;
    // One sign at most, wherever it stands: "-R$ 5" and "R$ -5" both read, but in "-R$ -5" the
    // second sign is not taken and the text fails at the end.
    bool signSeen = false;
    auto takeSign = [&] {
        if (!signSeen && i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
            n.negative = t[i] == u'-';
            signSeen = true;
            ++i;
            skipBlanks(t, i);
        }
    };
    skipBlanks(t, i);
    takeSign();
    if (t.mid(i).startsWith(CurrencySymbol)) {
        i += CurrencySymbol.size();
        skipBlanks(t, i);
        takeSign();
    }

    const qsizetype wholeStart = i;
    while (i < t.size() && (isAsciiDigit(t[i]) || t[i] == GroupSeparator))
        ++i;
    const QStringView wholeText = t.mid(wholeStart, i - wholeStart);
    if (wholeText.contains(GroupSeparator)) {
        const auto groups = wholeText.split(GroupSeparator);
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const QStringView group = groups[g];
            // The first group has one to three digits and the later ones exactly three, so
            // "12.345" reads while "1234.567" and ".234" do not.
            const bool sized = g == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3;
            if (!sized || !allDigits(group))
                return false;
            n.whole += group;
        }
    } else {
        n.whole = wholeText.toString();
    }

    if (i < t.size() && t[i] == DecimalSeparator) {
        ++i;
        const qsizetype fractionStart = i;
        while (i < t.size() && isAsciiDigit(t[i]))
            ++i;
        n.fraction = t.mid(fractionStart, i - fractionStart).toString();
    }
    skipBlanks(t, i);
    // Nothing may be left over, and one side of the comma must have digits: "5," and ",5" read,
    // "," and "R$" do not.
    if (i != t.size() || (n.whole.isEmpty() && n.fraction.isEmpty()))
        return false;
    if (out)
        *out = n;
    return true;
}

int twoDigitYear(int y) { return y < 30 ? 2000 + y : 1900 + y; }

// Puts a separator wherever the digits still to come are a multiple of three: "1234567" gets one
// before k = 1 (six left) and k = 4 (three left), giving "1.234.567". Expects digits only.
QString groupedDigits(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0)
            out += GroupSeparator;
        out += digits[k];
    }
    return out;
}

} // namespace

void install(QCoreApplication &app)
{
    QLocale::setDefault(locale());
    // The application does not own its translators, so this one is static to outlive the call.
    // Once it is loaded, a second call does not install it again.
    static QTranslator qtbase;
    if (qtbase.isEmpty()
        && qtbase.load(locale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtbase);
}

QLocale locale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

bool readsAsDate(const QString &text, QDate *date)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    QList<QStringView> parts;
    qsizetype start = 0;
    // Runs one step past the end so that the last part is closed too; the size is tested before
    // t[i] is read.
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == u'/' || t[i] == u'-' || t[i] == u'.') {
            parts.append(QStringView(t).mid(start, i - start));
            start = i + 1;
        }
    }
    for (QStringView p : parts)
        if (!allDigits(p))
            return false;

    int day = 0, month = 0, year = 0;
    // Four digits in front mean year first, with any of the separators: "2013/3/12" is 12 March.
    if (parts.size() == 3 && parts[0].size() == 4) {
        if (parts[1].size() > 2 || parts[2].size() > 2)
            return false;
        year = parts[0].toInt();
        month = parts[1].toInt();
        day = parts[2].toInt();
    } else if (parts.size() == 3 || parts.size() == 2) {
        if (parts[0].size() > 2 || parts[1].size() > 2)
            return false;
        day = parts[0].toInt();
        month = parts[1].toInt();
        if (parts.size() == 2) {
            // The current year also decides whether "29/2" is a date at all.
            year = QDate::currentDate().year();
        } else if (parts[2].size() <= 2) {
            year = twoDigitYear(parts[2].toInt());
        } else if (parts[2].size() == 4) {
            year = parts[2].toInt();
        } else {
            return false;
        }
    } else {
        return false;
    }
    // Only a four-digit year such as "0050" can be caught here, as twoDigitYear gives 1930 to
    // 2029.
    if (year < 100)
        return false;
    const QDate d(year, month, day);
    if (!d.isValid())
        return false;
    if (date)
        *date = d;
    return true;
}

bool readsAsNumber(const QString &text) { return parseNumber(text, nullptr); }

bool readsAsCurrency(const QString &text, data::Decimal *value)
{
    NumberText n;
    if (!parseNumber(text, &n))
        return false;
    // "-R$ 1.234,50" becomes "-1234.50".
    QString plain = n.negative ? QStringLiteral("-") : QString();
    plain += n.whole;
    if (!n.fraction.isEmpty())
        plain += u'.' + n.fraction;
    // The exact decimal refuses what it cannot hold (too many whole digits).
    return data::Decimal::parse(plain, value);
}

QString currency(data::Decimal value)
{
    const data::Decimal cents = value.rounded(2);
    QString plain = cents.toPlainString(2);
    const bool negative = plain.startsWith(u'-');
    // The sign must go before grouping, which counts characters: "-123" would come out as "-.123".
    if (negative)
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(u'.');
    QString out = negative ? QStringLiteral("-") : QString();
    out += CurrencySymbol + u' ' + groupedDigits(plain.left(point)) + DecimalSeparator + plain.mid(point + 1);
    return out;
}

QString number(data::Decimal value, int maxPlaces)
{
    QString plain = value.toPlainString(qBound(0, maxPlaces, int(data::Decimal::Scale)));
    // Zeros are cut only behind a point, or "10" would become "1". "1234.5000" ends as "1234.5",
    // and "10.0000" as "10" once the bare point goes as well.
    if (plain.contains(u'.')) {
        while (plain.endsWith(u'0'))
            plain.chop(1);
        if (plain.endsWith(u'.'))
            plain.chop(1);
    }
    if (plain == u"-0")
        plain = QStringLiteral("0");
    plain.replace(u'.', DecimalSeparator);
    return plain;
}

QString shortDate(QDate date) { return date.isValid() ? date.toString(u"dd/MM/yyyy") : QString(); }

QString longTime(QTime time) { return time.isValid() ? time.toString(u"HH:mm:ss") : QString(); }

} // namespace regional
