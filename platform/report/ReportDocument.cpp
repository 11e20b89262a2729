/*
 * Builds a report completely in the constructor, as pages of positioned texts, lines and boxes,
 * and afterwards only paints those pages. The formulas are taken in first, then the source's
 * columns are read from the catalogue, the names used in the bands become slots, one query fetches
 * the rows, and layout() places band after band. That order matters: resolving the names fills the
 * list of columns to select, and the layout needs both the rows and the font metrics. The PDF file
 * and the printer go through the same paintPage(), so they differ in resolution and not in layout.
 */
#include "ReportDocument.h"

#include "ReportError.h"
#include "Selection.h"
#include "data/Connection.h"
#include "locale/Regional.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace report {

namespace {

// Pages are laid out in hundredths of a millimetre: fine enough for type
// sizes given as whole pixels, and the same on every device.
constexpr double Unit = 100;
// 72 points and 25.4 mm both make an inch, so a point is about 0.353 mm.
constexpr double PointInMm = 25.4 / 72;

// Stand-ins for the page number and the page count until every page is laid out.
constexpr QChar PageMark(0xE000);
// Both marks lie in Unicode's private use area, where no ordinary character is assigned.
constexpr QChar PagesMark(0xE001);

// The catalogue's types of the source's columns.
constexpr int TypeDate = 12;
constexpr int TypeTimestamp = 35;
// A selection is checked against these three lists; a column whose type is in none of them can
// still be printed, but where() refuses to compare it.
bool isNumericType(int t) { return t == 7 || t == 8 || t == 10 || t == 16 || t == 27; }
bool isTextType(int t) { return t == 14 || t == 37 || t == 261; }
bool isDateType(int t) { return t == TypeDate || t == TypeTimestamp; }

// The catalogue pads names with blanks, hence the trim. The columns come in the order of the
// source, and fetch() falls back on the first of them.
const char *const CatalogueColumns =
    "select trim(rf.rdb$field_name), f.rdb$field_type from rdb$relation_fields rf "
    "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
    "where rf.rdb$relation_name = ? order by rf.rdb$field_position";

// Doubles the quotes inside a name, so a"b becomes "a""b". A quoted name is matched by its exact
// case, which is why the callers pass names as the catalogue holds them.
QString quotedName(const QString &name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

struct SourceColumn
{
    QString name; // as the catalogue holds it
    int type = 0;
};

// One thing to paint, already in its final place. For a line, rect holds the two ends as its top
// left and bottom right corners.
struct Item
{
    enum class Kind { Text, Line, Box };
    Kind kind = Kind::Text;
    QRectF rect; // hundredths of a millimetre on the page
    QString text;
    // Index into Private::fonts; lines and boxes keep -1.
    int font = -1;
    int flags = 0;
    // Line width in hundredths of a millimetre; at 0 no line is drawn.
    double pen = 0;
    // An invalid colour, which is the default, leaves the box unfilled.
    QColor fill;
    // Set when the text holds a page mark, so that layout() replaces marks in these items alone.
    bool pageRefs = false;
};

struct Page
{
    QList<Item> items;
};

// Totals of one column over a run of rows. Nulls enter neither figure; a value that cannot be read
// as a number enters only the count.
struct Aggregate
{
    data::Decimal sum;
    qint64 count = 0;
};

// A null prints as nothing, not as 0 or an empty date. Auto chooses the form by the type of the
// value itself, while the other formats convert the value to the type they need.
QString formatValue(const data::Value &v, Format format)
{
    using T = data::Value::Type;
    if (v.isNull())
        return QString();
    switch (format) {
    case Format::Auto:
        switch (v.type()) {
        case T::Decimal: return regional::number(v.toDecimal());
        case T::Double: return regional::locale().toString(v.toDouble());
        case T::Date: return regional::shortDate(v.toDate());
        case T::Time: return v.toTime().toString(u"HH:mm");
        case T::DateTime: return v.toDateTime().toString(u"dd/MM/yyyy HH:mm");
        default: return v.toString();
        }
    case Format::Text: return v.toString();
    case Format::Money: return regional::currency(v.toDecimal());
    case Format::Date: return regional::shortDate(v.toDate());
    case Format::Time: return v.toTime().toString(u"HH:mm");
    case Format::DateTime: return v.toDateTime().toString(u"dd/MM/yyyy HH:mm");
    case Format::Number: return regional::number(v.toDecimal());
    case Format::Integer: return QString::number(v.toDecimal().scaled(0));
    }
    return v.toString();
}

int alignFlags(Align a)
{
    switch (a) {
    case Align::Left: return Qt::AlignLeft;
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace

struct ReportDocument::Private
{
    ReportFile file;
    QHash<QString, QString> formulas; // by lower-case name
    QList<SourceColumn> sourceColumns;
    QString sourceName;               // as the catalogue holds it
    QStringList selected;             // the columns read, as the catalogue names them
    data::SqlStatement statement;
    QSharedPointer<const data::ResultTable> rows;
    QList<QFont> fonts;
    // Runs parallel to fonts: metrics[i] measures fonts[i].
    QList<QFontMetricsF> metrics;
    QHash<int, Aggregate> reportTotals; // by slot
    QList<Page> pages;

    // Layout state.
    double y = 0;
    // Where the body ends and the page footer begins, measured like y from the top of the page in
    // hundredths of a millimetre.
    double limit = 0;
    // The row the current page was started with, whose values its footer prints; -1 when the
    // report has no rows.
    int pageRow = -1;
    // True once a body band stands on the page. Until then place() does not turn the page, or a
    // band too tall for any page would leave an empty one before it.
    bool pageHasBody = false;

    void readFormulas(const QList<FormulaValue> &values);
    void readSource(data::Connection &connection);
    int slotOf(const QString &column, int line);
    void resolve(QList<Band> &bands);
    void resolveFonts(QList<Band> &bands);
    QString where(const QString &selection, QList<data::Value> &params) const;
    void fetch(data::Connection &connection, const QString &selection);

    data::Value cell(int row, int slot) const;
    Aggregate aggregate(int slot, int first, int last) const;
    QString text(const Element &e, int row, int first, int last, bool *pageRefs) const;
    void layout();
    void startPage(int row);
    void finishPage();
    void place(const Band &band, int row, int first, int last, bool canBreak = true);
    void place(const QList<Band> &bands, int row, int first, int last, bool canBreak = true);
    double heightOf(const Band &band, const QList<QString> &texts) const;
};

void ReportDocument::Private::readFormulas(const QList<FormulaValue> &values)
{
    // The report's own names go in first, with empty values. They are the list against which the
    // given names are checked, and a formula that is given no value prints as nothing. Names
    // compare without regard to case, and of two values for one name the later stays.
    for (const QString &name : file.formulas)
        formulas.insert(name.toLower(), QString());
    for (const FormulaValue &f : values) {
        const QString key = f.name.toLower();
        if (!formulas.contains(key))
            throw ReportError(QStringLiteral("O relatório %1 não tem a fórmula %2.")
                                  .arg(QFileInfo(file.path).fileName(), f.name));
        formulas.insert(key, f.value);
    }
}

void ReportDocument::Private::readSource(data::Connection &connection)
{
    // The database stores unquoted names in upper case, so that spelling is tried first; the name
    // as written comes second, for a source created under a quoted name. A source that yields no
    // columns counts as missing.
    for (const QString &name : {file.source.toUpper(), file.source}) {
        const auto table = connection.query(data::SqlStatement(CatalogueColumns, {name}));
        for (const data::ResultRow r : table->rows)
            sourceColumns.append({r[0].toString(), int(r[1].toInt())});
        if (!sourceColumns.isEmpty()) {
            sourceName = name;
            return;
        }
    }
    throw ReportError(QStringLiteral("A tabela ou visão %1, lida pelo relatório %2, não existe no banco de dados.")
                          .arg(file.source, QFileInfo(file.path).fileName()));
}

// The place of a column in the rows read: the source's columns in the order
// first named, then the computed ones.
int ReportDocument::Private::slotOf(const QString &column, int line)
{
    // Looking a column up also selects it: the first use appends it to selected, and its index
    // there is its place in each row. Every lookup that may add a column must therefore come
    // before fetch() writes the select list. A source column wins over a computed one of the same
    // name.
    for (int i = 0; i < selected.size(); ++i)
        if (selected[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    for (const SourceColumn &c : sourceColumns) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
            selected.append(c.name);
            return int(selected.size()) - 1;
        }
    }
    // Computed columns count down from -2: the first is -2, the second -3, and cell() gets the
    // index back with the same formula. No column ever has the slot -1.
    for (int i = 0; i < file.computed.size(); ++i)
        if (file.computed[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return -2 - i;
    const QString where = line > 0 ? QStringLiteral(" (linha %1)").arg(line) : QString();
    throw ReportError(QStringLiteral("O relatório %1%2 usa a coluna %3, que não existe em %4.")
                          .arg(QFileInfo(file.path).fileName(), where, column, file.source));
}

// Replaces column names by slots, so that the layout reads values by index. An unknown name throws
// here, before the report's rows are queried.
void ReportDocument::Private::resolve(QList<Band> &bands)
{
    for (Band &band : bands) {
        if (!band.when.isEmpty())
            band.whenSlot = slotOf(band.when, band.line);
        for (Element &e : band.elements) {
            if (e.kind == Element::Kind::Field || e.kind == Element::Kind::Sum || e.kind == Element::Kind::Count)
                e.slot = slotOf(e.name, e.line);
            for (TextPiece &p : e.pieces)
                if (p.kind == TextPiece::Kind::Column)
                    p.slot = slotOf(p.text, e.line);
        }
    }
}

void ReportDocument::Private::resolveFonts(QList<Band> &bands)
{
    for (Band &band : bands) {
        for (Element &e : band.elements) {
            if (e.kind == Element::Kind::Line || e.kind == Element::Kind::Box)
                continue;
            QFont f(file.fontFamily);
            // One font pixel is one layout unit, so metrics come out in hundredths of a
            // millimetre. A size of 10 points gives 10 * 25.4 / 72 * 100 = 352.8, rounded to 353
            // pixels. Qt accepts only pixel sizes above 0, hence the minimum of 1. An element
            // without a size takes the report's.
            f.setPixelSize(qMax(1, qRound((e.size > 0 ? e.size : file.fontSize) * PointInMm * Unit)));
            f.setBold(e.bold);
            f.setItalic(e.italic);
            // Hinting fits letters to the pixels of one device; without it a text keeps the
            // proportions measured here when paintPage() scales it.
            f.setHintingPreference(QFont::PreferNoHinting);
            // Any letter spacing turns ligatures off: "fi" stays two letters
            // that a PDF reader finds and copies as typed.
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
            // Elements with equal fonts share one entry, and a new font is appended to both lists
            // together, so one index serves for drawing and for measuring.
            int index = int(fonts.indexOf(f));
            if (index < 0) {
                fonts.append(f);
                metrics.append(QFontMetricsF(f));
                index = int(fonts.size()) - 1;
            }
            e.font = index;
        }
    }
}

// Builds the condition without the word "where" and adds the values to params in the order of
// their question marks. For example, {view_ordem.codigo_ordem}=12 gives the quoted column, the
// operator and "?", with 12 in params. The column name is taken from the catalogue, not from the
// selection, because quoting makes its case count. No comparisons give an empty string.
QString ReportDocument::Private::where(const QString &selection, QList<data::Value> &params) const
{
    const QList<Comparison> comparisons = parseSelection(selection);
    QStringList parts;
    for (const Comparison &c : comparisons) {
        // A report can set its own name for use in selections; the source's name is then refused
        // unless the two are equal.
        const QString &name = file.selectionName.isEmpty() ? file.source : file.selectionName;
        if (c.table.compare(name, Qt::CaseInsensitive) != 0)
            throw ReportError(selectionRefused(
                QStringLiteral("{%1.%2} não é uma coluna de %3, a fonte do relatório").arg(c.table, c.column, name)));
        const SourceColumn *column = nullptr;
        for (const SourceColumn &s : sourceColumns)
            if (s.name.compare(c.column, Qt::CaseInsensitive) == 0)
                column = &s;
        if (!column)
            throw ReportError(selectionRefused(
                QStringLiteral("a coluna %1 não existe em %2").arg(c.column, file.source)));
        const bool fits = (c.kind == Comparison::Kind::Number && isNumericType(column->type))
                          || (c.kind == Comparison::Kind::Text && isTextType(column->type))
                          || (c.kind == Comparison::Kind::Date && isDateType(column->type));
        if (!fits)
            throw ReportError(selectionRefused(
                QStringLiteral("a coluna {%1.%2} não se compara com %3")
                    .arg(c.table, c.column,
                         c.kind == Comparison::Kind::Number ? QStringLiteral("um número")
                         : c.kind == Comparison::Kind::Text ? QStringLiteral("um texto")
                                                            : QStringLiteral("uma data"))));
        // A moment compared with a day compares its day, so each end of a
        // period takes the whole of its day.
        const QString lhs = column->type == TypeTimestamp && c.kind == Comparison::Kind::Date
                                ? QStringLiteral("cast(%1 as date)").arg(quotedName(column->name))
                                : quotedName(column->name);
        // With the cast, 31/01 18:30 still meets "<= 31/01"; without it the day would stand for
        // its midnight and the row would be lost.
        parts << lhs + u' ' + c.op + QStringLiteral(" ?");
        params << c.value;
    }
    return parts.join(QStringLiteral(" and "));
}

void ReportDocument::Private::fetch(data::Connection &connection, const QString &selection)
{
    // Group columns lead the order, outermost first, because layout() finds groups by comparing
    // neighbouring rows; without that sorting one group could appear in several pieces.
    QStringList order;
    for (const Group &g : file.groups)
        order << g.column;
    order << file.order;
    QList<int> orderSlots;
    for (const QString &c : order) {
        const int slot = slotOf(c, 0);
        // The database does the sorting, and a computed column exists only in cell(), so it cannot
        // be ordered by. This also keeps group columns to real ones.
        if (slot < 0)
            throw ReportError(QStringLiteral("O relatório %1 ordena pela coluna calculada %2; ordene pelas colunas "
                                             "de %3.").arg(QFileInfo(file.path).fileName(), c, file.source));
        // A column named both as a group and in the order is sorted once, at its first place.
        if (!orderSlots.contains(slot))
            orderSlots << slot;
    }
    resolve(file.pageHeader);
    resolve(file.pageFooter);
    resolve(file.detail);
    resolve(file.reportFooter);
    for (Group &g : file.groups) {
        resolve(g.header);
        resolve(g.footer);
        g.columnSlot = slotOf(g.column, 0);
    }
    for (ComputedColumn &c : file.computed) {
        for (ComputedColumn::Term &t : c.terms) {
            if (t.column.isEmpty())
                continue;
            t.slot = slotOf(t.column, c.line);
            // cell() reads the terms straight from the row and does not call itself, so a term
            // must be a column of the source.
            if (t.slot < 0)
                throw ReportError(QStringLiteral("O relatório %1 (linha %2) calcula %3 a partir de outra coluna calculada.")
                                      .arg(QFileInfo(file.path).fileName())
                                      .arg(c.line)
                                      .arg(c.name));
        }
    }
    // A report that names no column still needs one row for each detail, so a single column is
    // read to stand for them.
    if (selected.isEmpty())
        selected << sourceColumns.first().name;

    QList<data::Value> params;
    const QString condition = where(selection, params);
    QStringList columns;
    for (const QString &c : selected)
        columns << quotedName(c);
    QString text = QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), quotedName(sourceName));
    if (!condition.isEmpty())
        text += QStringLiteral(" where ") + condition;
    // Slots index selected, so the names come back as the catalogue spells them. Grouping by
    // CIDADE and ordering by NOME gives: order by "CIDADE", "NOME".
    if (!orderSlots.isEmpty()) {
        QStringList by;
        for (int s : orderSlots)
            by << quotedName(selected[s]);
        text += QStringLiteral(" order by ") + by.join(QStringLiteral(", "));
    }
    statement = data::SqlStatement(text, params);
    rows = connection.query(statement);
}

data::Value ReportDocument::Private::cell(int row, int slot) const
{
    // Row -1 stands for "no row" in an empty report; it gives null, so headers and footers still
    // print, with their columns blank.
    if (row < 0 || row >= rows->rows.size())
        return data::Value();
    if (slot >= 0)
        return rows->rows[row][slot];
    const ComputedColumn &c = file.computed[-2 - slot];
    // A null column counts as nothing in the total, but if every column in the terms is null the
    // result is null as well. For A - B + 5, A = 10 with B null gives 15, while both null give
    // null and not 5.
    data::Decimal total;
    bool any = false;
    for (const ComputedColumn::Term &t : c.terms) {
        data::Decimal v = t.constant;
        if (t.slot >= 0) {
            const data::Value x = rows->rows[row][t.slot];
            if (x.isNull())
                continue;
            v = x.toDecimal();
            any = true;
        }
        total += t.minus ? -v : v;
    }
    return any ? data::Value(total) : data::Value();
}

// Covers the rows from first to last, both included. In an empty report last is -1 and before
// first, so both figures stay 0.
Aggregate ReportDocument::Private::aggregate(int slot, int first, int last) const
{
    Aggregate a;
    for (int r = first; r <= last; ++r) {
        const data::Value v = cell(r, slot);
        if (v.isNull())
            continue;
        // Text that is no number still has to be counted, so a failed conversion affects the sum
        // alone.
        bool ok = false;
        const data::Decimal d = v.toDecimal(&ok);
        if (ok)
            a.sum += d;
        ++a.count;
    }
    return a;
}

// Gives what an element prints for this row; lines and boxes give an empty string. pageRefs is set
// to true but not cleared here, so the caller must start it at false.
QString ReportDocument::Private::text(const Element &e, int row, int first, int last, bool *pageRefs) const
{
    switch (e.kind) {
    case Element::Kind::Text: {
        QString out;
        for (const TextPiece &p : e.pieces) {
            switch (p.kind) {
            case TextPiece::Kind::Literal: out += p.text; break;
            case TextPiece::Kind::Column: out += formatValue(cell(row, p.slot), Format::Auto); break;
            case TextPiece::Kind::Formula: out += formulas.value(p.text.toLower()); break;
            case TextPiece::Kind::Page: out += PageMark; *pageRefs = true; break;
            case TextPiece::Kind::Pages: out += PagesMark; *pageRefs = true; break;
            }
        }
        return out;
    }
    case Element::Kind::Field: return formatValue(cell(row, e.slot), e.format);
    case Element::Kind::Formula: return formulas.value(e.name.toLower());
    case Element::Kind::Sum:
    case Element::Kind::Count: {
        // Group bands total their group; every other band the whole report.
        const Aggregate a = first >= 0 ? aggregate(e.slot, first, last) : reportTotals.value(e.slot);
        if (e.kind == Element::Kind::Count)
            return QString::number(a.count);
        return formatValue(data::Value(a.sum), e.format == Format::Auto ? Format::Number : e.format);
    }
    case Element::Kind::Line:
    case Element::Kind::Box: break;
    }
    return QString();
}

// The result is in layout units and at least the band's designed height; only wrapped texts can
// raise it.
double ReportDocument::Private::heightOf(const Band &band, const QList<QString> &texts) const
{
    double h = band.height * Unit;
    for (int i = 0; i < band.elements.size(); ++i) {
        const Element &e = band.elements[i];
        // Lines and boxes have an empty text and are passed over here, which they must be because
        // resolveFonts() gives them no font.
        if (!e.wrap || texts[i].isEmpty())
            continue;
        // 1e7 units are 100 m, so in effect only the width limits the text and the measured height
        // is all it needs.
        const QRectF r(0, 0, e.rect.width() * Unit, 1e7);
        const double need = metrics[e.font].boundingRect(r, Qt::TextWordWrap | alignFlags(e.align), texts[i]).height();
        // A little room below the last line, so that no device cuts it off.
        h = qMax(h, e.rect.y() * Unit + need + Unit / 2);
    }
    return h;
}

// Puts one band at y and moves y below it. The texts are made first because the wrapped ones
// decide the height, and the height decides whether the page turns. With canBreak false, as for
// page headers and footers, the band neither turns the page nor counts as body; startPage() and
// finishPage() call back into this method and rely on that.
void ReportDocument::Private::place(const Band &band, int row, int first, int last, bool canBreak)
{
    QList<QString> texts;
    texts.reserve(band.elements.size());
    QList<bool> refs(band.elements.size(), false);
    for (int i = 0; i < band.elements.size(); ++i) {
        bool r = false;
        texts << text(band.elements[i], row, first, last, &r);
        refs[i] = r;
    }
    double h = heightOf(band, texts);
    // The 0.5 units (0.005 mm) absorb rounding, so a band that just fits stays. With limit 27900
    // and y 27500, a height of 400 fits, while 600 would reach 28100 and turns the page.
    if (canBreak && pageHasBody && y + h > limit + 0.5) {
        // The footer must go first: items are added to the last page in the list, and startPage()
        // appends a new one.
        finishPage();
        startPage(row);
    }
    // A band taller than a whole page keeps to the room there is.
    if (canBreak) {
        h = qMin(h, limit - y);
        pageHasBody = true;
    }
    // Height gained over the design. In a band of 5 mm, a wrapped text at the top that needs 8 mm
    // makes h 800 + 50 = 850 and grow 350, so a line on the bottom edge moves down 3.5 mm. It can
    // be negative when the height was cut to the room left, and then nothing moves.
    const double grow = h - band.height * Unit;
    // In millimetres like e.rect; the 0.01 lets an edge on the bottom count as such despite
    // rounding.
    const double bottom = band.height - 0.01;
    const double left = file.margins.left() * Unit;
    // Taken only after the possible page break, since appending a page can move the list's
    // elements in memory and would leave an earlier reference dangling.
    Page &page = pages.last();
    for (int i = 0; i < band.elements.size(); ++i) {
        const Element &e = band.elements[i];
        Item item;
        QRectF r(left + e.rect.x() * Unit, y + e.rect.y() * Unit, e.rect.width() * Unit, e.rect.height() * Unit);
        // Boxes and lines that reach the band's bottom grow with it; those
        // lying on the bottom move down with it.
        switch (e.kind) {
        case Element::Kind::Line: {
            item.kind = Item::Kind::Line;
            QPointF from(left + e.rect.left() * Unit, y + e.rect.top() * Unit);
            QPointF to(left + e.rect.right() * Unit, y + e.rect.bottom() * Unit);
            if (grow > 0) {
                if (e.rect.top() >= bottom)
                    from.ry() += grow;
                if (e.rect.bottom() >= bottom)
                    to.ry() += grow;
            }
            // Made from the two ends as they are, without normalizing, so a rising line has a
            // negative height and keeps its slope when it is drawn from corner to corner.
            r = QRectF(from, to);
            item.pen = e.pen * Unit;
            break;
        }
        case Element::Kind::Box:
            item.kind = Item::Kind::Box;
            if (grow > 0 && e.rect.top() >= bottom)
                r.translate(0, grow);
            else if (grow > 0 && e.rect.bottom() >= bottom)
                r.setHeight(r.height() + grow);
            item.pen = e.pen * Unit;
            item.fill = e.fill;
            break;
        default:
            // This goes on to the next element, so an empty text adds no item to the page.
            if (texts[i].isEmpty())
                continue;
            item.kind = Item::Kind::Text;
            item.text = texts[i];
            item.font = e.font;
            item.pageRefs = refs[i];
            if (e.wrap) {
                // A wrapped text may use all the room down to the bottom of the grown band, but
                // never gets less than its designed height.
                r.setHeight(qMax(r.height(), h - e.rect.y() * Unit));
                item.flags = alignFlags(e.align) | Qt::AlignTop | Qt::TextWordWrap;
            } else {
                item.flags = alignFlags(e.align) | Qt::AlignVCenter | Qt::TextSingleLine;
            }
            break;
        }
        item.rect = r;
        page.items.append(item);
    }
    y += h;
}

void ReportDocument::Private::place(const QList<Band> &bands, int row, int first, int last, bool canBreak)
{
    for (const Band &b : bands)
        place(b, row, first, last, canBreak);
}

// The header prints the values of the given row, which is kept for the page footer too. The body
// starts wherever the header ends, so a header with wrapped text pushes it down.
void ReportDocument::Private::startPage(int row)
{
    pages.append(Page{});
    pageRow = row;
    pageHasBody = false;
    y = file.margins.top() * Unit;
    place(file.pageHeader, row, -1, -1, false);
}

// Jumping to limit puts the footer at the same height on each page, however little the body fills.
void ReportDocument::Private::finishPage()
{
    y = limit;
    place(file.pageFooter, pageRow, -1, -1, false);
}

void ReportDocument::Private::layout()
{
    const int n = int(rows->rows.size());
    // The report's totals, for the bands outside the groups.
    auto total = [&](const QList<Band> &bands) {
        for (const Band &b : bands)
            for (const Element &e : b.elements)
                if ((e.kind == Element::Kind::Sum || e.kind == Element::Kind::Count) && !reportTotals.contains(e.slot))
                    reportTotals.insert(e.slot, aggregate(e.slot, 0, n - 1));
    };
    // These totals must be ready before startPage(), because the page header may print them. Group
    // bands are left out: place() is given their range of rows and totals are made from that.
    total(file.pageHeader);
    total(file.detail);
    total(file.reportFooter);
    total(file.pageFooter);

    double footer = 0;
    for (const Band &b : file.pageFooter)
        footer += b.height;
    // With a page 297 mm high, a bottom margin of 10 mm and 8 mm of footer bands, the body ends at
    // 279 mm, which is 27900 units.
    limit = (file.pageSize.height() - file.margins.bottom() - footer) * Unit;
    startPage(n > 0 ? 0 : -1);
    const int levels = int(file.groups.size());
    QList<int> groupStart(levels, 0);
    for (int r = 0; r < n; ++r) {
        // The outermost group whose value differs from the row before; levels means that none
        // does. All groups inside it restart too, even with an equal value: after the rows (A, 1)
        // and (A, 2), the row (B, 2) gives 0 and opens both levels anew.
        int changed = levels;
        for (int g = 0; g < levels; ++g) {
            if (r == 0 || !(cell(r, file.groups[g].columnSlot) == cell(r - 1, file.groups[g].columnSlot))) {
                changed = g;
                break;
            }
        }
        // Ended groups close from the innermost outwards, on the row before this one. This must
        // precede the loop below, which overwrites the groupStart their sums begin at.
        if (r > 0)
            for (int g = levels - 1; g >= changed; --g)
                place(file.groups[g].footer, r - 1, groupStart[g], r - 1);
        for (int g = changed; g < levels; ++g) {
            groupStart[g] = r;
            // The header's sums cover its group: find where the group ends.
            int end = r;
            // A row belongs to the group while its value and those of all outer groups equal row
            // r's. For the rows A, A, B the header at row 0 gets end = 1. This relies on the
            // sorting done in fetch().
            while (end + 1 < n) {
                bool same = true;
                for (int k = 0; k <= g && same; ++k)
                    same = cell(end + 1, file.groups[k].columnSlot) == cell(r, file.groups[k].columnSlot);
                if (!same)
                    break;
                ++end;
            }
            place(file.groups[g].header, r, r, end);
        }
        for (const Band &b : file.detail)
            if (b.whenSlot < 0 || !cell(r, b.whenSlot).isNull())
                place(b, r, -1, -1);
    }
    // No later row shows that the last groups have ended, so they are closed here, again from the
    // innermost outwards.
    if (n > 0)
        for (int g = levels - 1; g >= 0; --g)
            place(file.groups[g].footer, n - 1, groupStart[g], n - 1);
    // Without rows this is row -1; the report footer still prints, so even an empty report has a
    // page.
    place(file.reportFooter, n - 1, -1, -1);
    finishPage();

    // The count is known only now. Replacing a mark changes the text but not its rectangle or
    // flags, so a right-aligned "10" still ends where "9" does.
    const QString count = QString::number(pages.size());
    for (int p = 0; p < pages.size(); ++p) {
        const QString number = QString::number(p + 1);
        for (Item &item : pages[p].items) {
            if (item.pageRefs) {
                item.text.replace(PageMark, number);
                item.text.replace(PagesMark, count);
            }
        }
    }
}

// Does all the work that can fail on the data, so an object that exists has its rows and pages
// ready. The report file is copied because slots and font indexes are written into its bands.
ReportDocument::ReportDocument(const ReportFile &file, data::Connection &connection,
                               const QList<FormulaValue> &formulas, const QString &selection)
    : d(std::make_unique<Private>())
{
    d->file = file;
    d->readFormulas(formulas);
    const QString name = QFileInfo(file.path).fileName();
    // Database errors become ReportError, the one type ReportControl::setAction() catches; those
    // thrown inside as ReportError pass through as they are.
    try {
        d->readSource(connection);
        d->fetch(connection, selection);
    } catch (const data::DbError &e) {
        throw ReportError(QStringLiteral("Os dados do relatório %1 não puderam ser lidos do banco de dados.\n\n%2")
                              .arg(name, e.text()));
    }
    // Every list of bands that layout() places must pass through here, since measuring and
    // painting a text both use its font index.
    d->resolveFonts(d->file.pageHeader);
    d->resolveFonts(d->file.pageFooter);
    d->resolveFonts(d->file.detail);
    d->resolveFonts(d->file.reportFooter);
    for (Group &g : d->file.groups) {
        d->resolveFonts(g.header);
        d->resolveFonts(g.footer);
    }
    d->layout();
}

ReportDocument::~ReportDocument() = default;

int ReportDocument::pageCount() const { return int(d->pages.size()); }
QSizeF ReportDocument::pageSize() const { return d->file.pageSize; }
bool ReportDocument::landscape() const { return d->file.landscape; }
const data::SqlStatement &ReportDocument::statement() const { return d->statement; }
int ReportDocument::rowCount() const { return int(d->rows->rows.size()); }

QString ReportDocument::title() const
{
    return d->file.title.isEmpty() ? QFileInfo(d->file.path).completeBaseName() : d->file.title;
}

// Paints one page, counted from 0, with its paper corner at the painter's origin; an index out of
// range paints nothing. The scaling lets items keep their units: at 1200 dots per inch dotsPerMm
// is about 47.24, so one unit becomes 0.4724 dots.
void ReportDocument::paintPage(QPainter &painter, int index, double dotsPerMm) const
{
    if (index < 0 || index >= d->pages.size())
        return;
    painter.save();
    painter.scale(dotsPerMm / Unit, dotsPerMm / Unit);
    // Remembers the font last set, so that runs of texts in one font set it once; -1 forces it for
    // the first text.
    int font = -1;
    for (const Item &item : d->pages[index].items) {
        switch (item.kind) {
        case Item::Kind::Box:
            // The fill goes first, so that the border is drawn over it and keeps its full width.
            if (item.fill.isValid())
                painter.fillRect(item.rect, item.fill);
            if (item.pen > 0) {
                painter.setPen(QPen(Qt::black, item.pen));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(item.rect);
            }
            break;
        case Item::Kind::Line:
            if (item.pen > 0) {
                // Flat caps end the line exactly at its two points instead of half a pen width
                // beyond them.
                painter.setPen(QPen(Qt::black, item.pen, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            }
            break;
        case Item::Kind::Text:
            if (item.font != font) {
                painter.setFont(d->fonts[item.font]);
                font = item.font;
            }
            painter.setPen(Qt::black);
            painter.drawText(item.rect, item.flags, item.text);
            break;
        }
    }
    painter.restore();
}

// QPageSize is given in portrait and the orientation turns it: a landscape page of 297 x 210 mm is
// passed as 210 x 297 plus Landscape. The margins are 0 because the items' positions already
// include the report's own.
QPageLayout ReportDocument::pageLayout() const
{
    const QSizeF size = pageSize();
    const QSizeF portrait = landscape() ? QSizeF(size.height(), size.width()) : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void ReportDocument::writePdf(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so an error
    // before that leaves an existing file at this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("O arquivo %1 não pôde ser gravado: %2").arg(path, file.errorString()));
    {
        // The block ends the painter and then the writer before commit(), so the PDF is complete
        // when the file is put in place. Layout and resolution are set before painting begins.
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayout());
        writer.setResolution(1200);
        writer.setTitle(title());
        writer.setCreator(QStringLiteral("Mirvanta"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("O arquivo %1 não pôde ser gravado.").arg(path));
        const double dotsPerMm = writer.resolution() / 25.4;
        for (int i = 0; i < pageCount(); ++i) {
            // A new page is asked for only between pages, as begin() already opens the first.
            if (i > 0)
                writer.newPage();
            paintPage(painter, i, dotsPerMm);
        }
        painter.end();
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("O arquivo %1 não pôde ser gravado: %2").arg(path, file.errorString()));
}

// Prints the range chosen in the printer, whose pages count from 1. Paper size and orientation are
// not set here; pageLayout() supplies them. Full page mode puts the origin at the paper's corner,
// as paintPage() expects, because the margins are already in the items.
void ReportDocument::print(QPrinter &printer) const
{
    printer.setFullPage(true);
    // Qt gives 0 for a page that was not chosen, which here means the first or the last. The end
    // is held to the report's length: pages 2 to 9 of a report with 5 print 2 to 5.
    int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int to = printer.toPage() > 0 ? qMin(printer.toPage(), pageCount()) : pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("A impressora %1 não pôde ser usada.").arg(printer.printerName()));
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        paintPage(painter, i - 1, dotsPerMm);
    }
    painter.end();
}

} // namespace report
