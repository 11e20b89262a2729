#pragma once

// A report file read into memory: which table or view the report reads, how
// its rows are ordered and grouped, and the bands that print them. The text
// format is described at the top of ReportFile.cpp.

#include "data/Decimal.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace report {

enum class Align { Left, Center, Right };

// How a value becomes text. Auto follows the value's own type: dates
// dd/mm/yyyy, times hh:mm, decimals with the decimal comma, texts as they are.
enum class Format { Auto, Text, Money, Date, Time, DateTime, Number, Integer };

// A piece of a text element: literal text, or a value put in its place.
struct TextPiece
{
    enum class Kind { Literal, Column, Formula, Page, Pages };
    Kind kind = Kind::Literal;
    QString text; // the literal, or the column's or formula's name
    int slot = -1; // the column's place in the rows read (set when the report runs)
};

struct Element
{
    enum class Kind { Text, Field, Formula, Sum, Count, Line, Box };
    Kind kind = Kind::Text;
    QRectF rect;            // millimetres from the band's top left corner; a line runs from topLeft to bottomRight
    QString name;           // the column (field, sum, count) or the formula
    QList<TextPiece> pieces; // a text element's literal with its placeholders
    Format format = Format::Auto;
    Align align = Align::Left;
    double size = 0;        // points; 0 takes the report's size
    bool bold = false;
    bool italic = false;
    bool wrap = false;      // breaks into lines and lets the band grow
    double pen = 0.25;      // millimetres, for lines and boxes
    QColor fill;            // boxes; invalid = not filled
    int line = 0;           // in the file, for messages
    int slot = -1;          // the column's place in the rows read (set when the report runs)
    int font = -1;          // the type to draw with (set when the report runs)
};

struct Band
{
    enum class Kind { PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };
    Kind kind = Kind::Detail;
    double height = 0;      // millimetres; the band grows with its wrapped texts
    QString when;           // detail: printed only for rows where this column is not null
    QList<Element> elements;
    int line = 0;
    int whenSlot = -1;      // set when the report runs
};

// One level of grouping: its rows share the value of `column`.
struct Group
{
    QString column;
    QList<Band> header;
    QList<Band> footer;
    int columnSlot = -1; // set when the report runs
};

// A column the report computes from others: the terms are added or subtracted.
struct ComputedColumn
{
    struct Term
    {
        bool minus = false;
        QString column;     // empty for a constant
        data::Decimal constant; // when `column` is empty
        int slot = -1;      // set when the report runs
    };
    QString name;
    QList<Term> terms;
    int line = 0;
};

struct ReportFile
{
    QString path;
    QString title;
    QString source;          // the table or view
    QString selectionName;   // the name the record selection gives the source; empty: the source's own
    QStringList order;       // columns, after the group columns
    QStringList formulas;    // the formula names the launchers may set
    QList<ComputedColumn> computed;
    QSizeF pageSize{210, 297}; // millimetres, as printed (landscape already turned)
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    // Each part of the report is a list of bands printed one below the other,
    // so that a band that grows pushes the next one down.
    QList<Band> pageHeader;
    QList<Group> groups;     // outermost first
    QList<Band> detail;
    QList<Band> reportFooter;
    QList<Band> pageFooter;
};

// A name as the report files and the formulas write it: a letter, then
// letters, digits, "_" or "$", at most 63 characters.
bool isIdentifier(const QString &name);

// Reads and checks a report file; throws ReportError with the file's name
// and the line at fault.
ReportFile readReportFile(const QString &path);
// The same from text already read (`name` names it in messages).
ReportFile parseReportFile(const QString &text, const QString &name);

} // namespace report
