#pragma once

#include "Formula.h"
#include "ReportFile.h"
#include "data/SqlStatement.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>

class QPageLayout;
class QPainter;
class QPrinter;

namespace data {
class Connection;
}

namespace report {

// A report filled with its rows and laid out in pages, ready to be shown,
// printed or written to PDF.
class ReportDocument
{
public:
    // Reads the report's rows (the selection becomes a WHERE clause with bound
    // values) and lays them out. Throws ReportError for a formula the report
    // does not know, a selection it cannot use, a column its source lacks or
    // rows the database does not hand over.
    ReportDocument(const ReportFile &file, data::Connection &connection, const QList<FormulaValue> &formulas,
                   const QString &selection);
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    int pageCount() const;
    QSizeF pageSize() const; // millimetres, as printed
    bool landscape() const;
    // The paper and its orientation, with no margins of the device's own.
    QPageLayout pageLayout() const;
    QString title() const;
    // The statement the rows were read with.
    const data::SqlStatement &statement() const;
    int rowCount() const;

    // Paints page `index` (from 0) with the painter's origin at the paper's
    // top left corner, at `dotsPerMm` device pixels per millimetre.
    void paintPage(QPainter &painter, int index, double dotsPerMm) const;
    // Writes every page to a PDF file; a file that was there is replaced only
    // once the new one is complete. Throws ReportError when it cannot be written.
    void writePdf(const QString &path) const;
    // Prints the pages the printer's range names (all when none), on the
    // printer's paper with the report's own margins.
    void print(QPrinter &printer) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace report
