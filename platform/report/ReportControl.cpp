/*
 * Turns the control's settings into a finished report and shows it or writes it to a PDF file.
 * Both ways go through document(), which checks the settings, reads the report file and builds the
 * pages; setAction() turns its errors into a message box, while exportPdf() lets them through to
 * the caller.
 */
#include "ReportControl.h"

#include "Formula.h"
#include "PreviewWindow.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "forms/MessageBox.h"

#include <QApplication>

namespace report {

std::unique_ptr<ReportDocument> ReportControl::document() const
{
    if (reportFileName.isEmpty())
        throw ReportError(QStringLiteral("Nenhum arquivo de relatório foi indicado."));
    if (!connection)
        throw ReportError(QStringLiteral("O módulo de relatórios não tem conexão com o banco de dados."));
    const ReportFile file = readReportFile(reportFileName);
    QList<FormulaValue> values;
    for (int i = 0; i < FormulaCount; ++i) {
        // Blank entries are left out, so the values passed on may skip some indexes; the error
        // below names the entry by its index from 0.
        if (formulas[i].trimmed().isEmpty())
            continue;
        FormulaValue v;
        if (!parseFormula(formulas[i], &v))
            throw ReportError(QStringLiteral("A fórmula %1 do relatório não pôde ser interpretada: %2\n"
                                             "Uma fórmula tem a forma Nome='valor'.")
                                  .arg(i)
                                  .arg(formulas[i]));
        values << v;
    }
    return std::make_unique<ReportDocument>(file, *connection, values, selectionFormula);
}

void ReportControl::exportPdf(const QString &pdfPath) const
{
    document()->writePdf(pdfPath);
}

void ReportControl::setAction(int action)
{
    if (action != 1)
        return;
    std::unique_ptr<ReportDocument> doc;
    try {
        doc = document();
    } catch (const ReportError &e) {
        forms::msg::box(e.text(), forms::msg::Buttons::Ok, forms::msg::Icon::Information, messageTitle);
        return;
    }
    // The preview keeps a reference to the document, so doc must outlive it; exec() returns when
    // the window closes.
    PreviewWindow preview(*doc, windowTitle, messageTitle, QApplication::activeWindow());
    preview.exec();
}

} // namespace report
