#pragma once

#include "data/Value.h"

#include <QList>
#include <QString>

namespace report {

// One comparison of a record-selection formula: {table.column} op value.
struct Comparison
{
    enum class Kind { Number, Text, Date };
    QString table;
    QString column;
    QString op;         // = <> < > <= >=
    Kind kind = Kind::Number;
    data::Value value;  // a whole number, an exact decimal, a text or a date
};

// Reads a record-selection formula: comparisons of a column in braces with a
// number, a text between apostrophes (an apostrophe inside doubled) or
// date('yyyy-mm-dd'), joined by "and", with or without parentheses, blanks
// anywhere between the parts. The empty formula selects every row.
// Anything else throws ReportError ("A fórmula de seleção do relatório não
// pôde ser interpretada: ..."); nothing of the formula ever becomes SQL text.
QList<Comparison> parseSelection(const QString &formula);

// The start of the message for a selection that cannot be used.
QString selectionRefused(const QString &why);

} // namespace report
