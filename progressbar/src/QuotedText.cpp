/*
 * Writes a string as quoted text without raw control characters and reads it back. unquoteText
 * stops at the closing quote and hands over what follows, so a caller can parse more after it.
 */
#include "QuotedText.h"

namespace velubar {

QString quoteText(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Both outputs are set only on success; a missing opening or closing quote or an unknown escape
// returns false.
bool unquoteText(QStringView s, QString *text, QStringView *rest)
{
    if (s.isEmpty() || s.front() != QLatin1Char('"'))
        return false;
    QString out;
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            *text = out;
            *rest = s.mid(i + 1);
            return true;
        }
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (++i >= s.size())
            return false;
        switch (s[i].unicode()) {
        case '"': out += QLatin1Char('"'); break;
        case '\\': out += QLatin1Char('\\'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'u': {
            bool ok = false;
            // All four digits must lie inside the text.
            const uint code = i + 4 < s.size() ? s.mid(i + 1, 4).toUInt(&ok, 16) : 0;
            if (!ok)
                return false;
            out += QChar(char16_t(code));
            // Moves to the last digit; the loop's own step then passes it.
            i += 4;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

} // namespace velubar
