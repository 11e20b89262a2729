/*
 * Quotes a value for a report formula by doubling its apostrophes, and undoes this when reading a
 * formula text back.
 */
#include "Formula.h"

#include "ReportFile.h"

namespace report {

QString formula(const QString &prefix, const QString &value)
{
    QString doubled = value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return prefix + u'\'' + doubled + u'\'';
}

bool parseFormula(const QString &text, FormulaValue *out)
{
    const int eq = int(text.indexOf(u'='));
    if (eq < 0)
        return false;
    const QString name = text.left(eq).trimmed();
    if (!isIdentifier(name))
        return false;
    const QString rest = text.mid(eq + 1).trimmed();
    if (rest.size() < 2 || !rest.startsWith(u'\'') || !rest.endsWith(u'\''))
        return false;
    QString value;
    value.reserve(rest.size());
    // The bounds leave out the two enclosing apostrophes.
    for (int i = 1; i < rest.size() - 1; ++i) {
        if (rest[i] == u'\'') {
            // Inside the value an apostrophe only stands doubled.
            if (i + 1 >= rest.size() - 1 || rest[i + 1] != u'\'')
                return false;
            // Skips the first of a pair so that one is kept: 'd''Ajuda' gives d'Ajuda.
            ++i;
        }
        value += rest[i];
    }
    // Reached only when everything fits, so a failed call leaves out untouched.
    out->name = name;
    out->value = value;
    return true;
}

} // namespace report
