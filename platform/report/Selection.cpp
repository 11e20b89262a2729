/*
 * Reads a selection formula by recursive descent over one string and returns its comparisons as a
 * flat list. parseSelection builds a new parser for each call; parse() goes through selection and
 * term to column, comparator and value, and a term joins the list only once all three have
 * succeeded. The steps share one index into the text that only moves forward, so the order in
 * which they run is the grammar. Errors leave by exception, so a caller gets the complete list or
 * none.
 */
#include "Selection.h"

#include "ReportError.h"
#include "ReportFile.h"

namespace report {

QString selectionRefused(const QString &why)
{
    return QStringLiteral("A fórmula de seleção do relatório não pôde ser interpretada: %1").arg(why);
}

namespace {

// selection := term ("and" term)*
// term       := "(" selection ")" | "{" table "." column "}" op value
// value      := number | 'text' | date('yyyy-mm-dd')
class SelectionParser
{
public:
    explicit SelectionParser(const QString &text) : m_s(text) {}

    QList<Comparison> parse()
    {
        skipBlanks();
        if (atEnd())
            return {};
        selection();
        skipBlanks();
        // What selection() leaves over is refused: in "{a.b} = 1 or {a.c} = 2" reading stops at
        // "or", and returning here without the check would silently drop the second condition.
        if (!atEnd())
            fail(QStringLiteral("\"%1\" não é esperado aqui").arg(rest()));
        return m_out;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        // The formula is put into its own piece before joining, so a "%1" inside the formula or
        // the reason is not taken for a placeholder.
        throw ReportError(selectionRefused(why) + QStringLiteral(" (em: %1)").arg(m_s));
    }
    bool atEnd() const { return m_i >= m_s.size(); }
    QString rest() const { return m_s.mid(m_i, 30); }
    void skipBlanks()
    {
        while (!atEnd() && m_s[m_i].isSpace())
            ++m_i;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (!atEnd() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    // Matches in any letter case and only as a whole word: "and{" counts as "and", but "android"
    // and "and_x" do not. On a mismatch only blanks have been passed, so the caller can try
    // another reading.
    bool takeWord(QStringView word)
    {
        skipBlanks();
        if (m_s.mid(m_i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const int after = m_i + int(word.size());
        if (after < m_s.size() && (m_s[after].isLetterOrNumber() || m_s[after] == u'_'))
            return false;
        m_i = after;
        return true;
    }

    // Parentheses are checked for pairing but leave no trace in the result. With "and" as the only
    // connective, grouping cannot change the meaning.
    void selection()
    {
        term();
        while (takeWord(u"and"))
            term();
    }

    void term()
    {
        if (take(u'(')) {
            selection();
            if (!take(u')'))
                fail(QStringLiteral("falta o \")\""));
            return;
        }
        Comparison c;
        column(c);
        comparator(c);
        value(c);
        m_out.append(c);
    }

    void column(Comparison &c)
    {
        if (!take(u'{'))
            fail(atEnd() ? QStringLiteral("a fórmula termina antes da comparação")
                         : QStringLiteral("esperava uma coluna entre chaves em \"%1\"").arg(rest()));
        const int close = int(m_s.indexOf(u'}', m_i));
        if (close < 0)
            fail(QStringLiteral("falta o \"}\""));
        const QString inside = m_s.mid(m_i, close - m_i).trimmed();
        m_i = close + 1;
        // The first dot divides the names and blanks around each are dropped: "{ orders . id }"
        // gives "orders" and "id". In "{a.b.c}" the second name is "b.c", which isIdentifier has
        // to judge.
        const int dot = int(inside.indexOf(u'.'));
        const QString table = dot < 0 ? QString() : inside.left(dot).trimmed();
        const QString name = dot < 0 ? QString() : inside.mid(dot + 1).trimmed();
        if (!isIdentifier(table) || !isIdentifier(name))
            fail(QStringLiteral("{%1} não é uma coluna na forma {tabela.coluna}").arg(inside));
        c.table = table;
        c.column = name;
    }

    void comparator(Comparison &c)
    {
        skipBlanks();
        // The two-character operators come first because the first match wins: with "<" ahead of
        // "<=", "<= 5" would leave "= 5" to be read as the value.
        static const QStringList ops = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                        QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
        for (const QString &op : ops) {
            if (m_s.mid(m_i, op.size()) == op) {
                c.op = op;
                m_i += int(op.size());
                return;
            }
        }
        fail(QStringLiteral("esperava uma comparação (=, <>, <, >, <=, >=) depois de {%1.%2}").arg(c.table, c.column));
    }

    QString quoted()
    {
        // After the opening apostrophe: up to the closing one, '' standing for one.
        QString text;
        while (!atEnd()) {
            const QChar ch = m_s[m_i++];
            if (ch == u'\'') {
                // For 'it''s' the apostrophe after "it" is followed by another, so one is kept,
                // both are passed and reading goes on to "s".
                if (!atEnd() && m_s[m_i] == u'\'') {
                    text += ch;
                    ++m_i;
                    continue;
                }
                return text;
            }
            text += ch;
        }
        fail(QStringLiteral("texto sem o apóstrofo final"));
    }

    void value(Comparison &c)
    {
        skipBlanks();
        if (take(u'\'')) {
            c.kind = Comparison::Kind::Text;
            c.value = quoted();
            return;
        }
        if (takeWord(u"date")) {
            if (!take(u'(') || !take(u'\''))
                fail(QStringLiteral("a data vai na forma date('aaaa-mm-dd')"));
            const QString text = quoted();
            const QDate date = QDate::fromString(text, u"yyyy-MM-dd");
            // The length test insists on ten characters whatever fromString lets through; isValid
            // refuses impossible days such as 2024-02-30.
            if (text.size() != 10 || !date.isValid())
                fail(QStringLiteral("'%1' não é uma data na forma aaaa-mm-dd").arg(text));
            if (!take(u')'))
                fail(QStringLiteral("falta o \")\" da data"));
            c.kind = Comparison::Kind::Date;
            c.value = date;
            return;
        }
        const int start = m_i;
        if (!atEnd() && (m_s[m_i] == u'-' || m_s[m_i] == u'+'))
            ++m_i;
        // isDigit also accepts digits of other scripts, hence the limit to ASCII. Dots are not
        // counted here: "1.2.3" is collected whole and left to Decimal::parse.
        while (!atEnd() && ((m_s[m_i].isDigit() && m_s[m_i].unicode() < 128) || m_s[m_i] == u'.'))
            ++m_i;
        const QString number = m_s.mid(start, m_i - start);
        data::Decimal d;
        if (number.isEmpty() || !data::Decimal::parse(number, &d))
            fail(QStringLiteral("esperava um número, um texto entre apóstrofos ou date('aaaa-mm-dd') em \"%1\"")
                     .arg(m_s.mid(start, 30)));
        // A letter directly after the digits is an error, so "5and {a.b} = 1" is refused although
        // "5 and {a.b} = 1" is read.
        if (!atEnd() && (m_s[m_i].isLetter() || m_s[m_i] == u'_'))
            fail(QStringLiteral("\"%1\" não é um número").arg(m_s.mid(start, 30)));
        c.kind = Comparison::Kind::Number;
        // The way the number is written decides, not its size: "5" is stored through scaled(0),
        // while "5.0" stays the parsed decimal.
        if (number.contains(u'.'))
            c.value = d;
        else
            c.value = d.scaled(0);
    }

    const QString m_s;
    int m_i = 0;
    QList<Comparison> m_out;
};

} // namespace

QList<Comparison> parseSelection(const QString &formula)
{
    return SelectionParser(formula).parse();
}

} // namespace report
