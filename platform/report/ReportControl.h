#pragma once

#include "ReportDocument.h"
#include "ReportError.h"

#include <QString>
#include <array>
#include <memory>

namespace data {
class Connection;
}

namespace report {

// The report control through which every print-out runs: a report file, ten
// formulas and a record-selection formula, kept from one print-out to the
// next until they are set again; setting the action to 1 runs the report.
class ReportControl
{
public:
    static constexpr int FormulaCount = 10;

    QString reportFileName;
    std::array<QString, FormulaCount> formulas; // each "Name='value'" (see Formula.h), or empty
    QString selectionFormula;                   // e.g. "{view_ordem.codigo_ordem}=12"; empty selects every row
    QString windowTitle = QStringLiteral("Módulo de Relatórios");
    int setting24 = 0; // where the report goes; reset to 0 before every report, and 0 is the preview window

    // Where the reports read their rows, and the title of the boxes that
    // report a failure (set once by the window that owns the control).
    data::Connection *connection = nullptr;
    QString messageTitle;

    // 1 runs the report: it opens in the preview window, modal over the
    // active window, and returns when that closes. A report that cannot be
    // printed (missing or wrong file, refused formula or selection, database
    // error) is reported in a message box instead; nothing is thrown.
    void setAction(int action);

    // The report as action 1 would show it; throws ReportError.
    std::unique_ptr<ReportDocument> document() const;
    // Writes the report as action 1 would show it to a PDF file; throws ReportError.
    void exportPdf(const QString &pdfPath) const;
};

} // namespace report
