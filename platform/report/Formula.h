#pragma once

#include <QString>

namespace report {

// A report formula as the launchers hand it to the report control: the name,
// "=", and the value between apostrophes, an apostrophe inside the value
// written twice ("Rodape='Oficina do Zé - Rua d''Ajuda'"). Blanks may stand
// around the "=" ("Periodo= 'Periodo de ...'").

// The formula text for `prefix` (the name and "=", with any blank the report
// expects after it, as in "Rodape=" or "Periodo= ") and the value.
QString formula(const QString &prefix, const QString &value);

struct FormulaValue
{
    QString name;
    QString value;
};

// Reads a formula text back into its name and value. Returns false when the
// text is not of that form (no name, no "=", a value not closed by its
// apostrophe, a lone apostrophe inside it, or text after the closing one).
bool parseFormula(const QString &text, FormulaValue *out);

} // namespace report
