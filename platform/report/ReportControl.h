#pragma once

#include <QString>
#include <array>
#include <stdexcept>

namespace report {

// The report control through which every print-out runs: a report file, ten
// formulas and a record-selection formula; setting the action to 1 runs the report.
class ReportControl
{
public:
    static constexpr int FormulaCount = 10;

    QString reportFileName;
    std::array<QString, FormulaCount> formulas;
    QString selectionFormula;
    QString windowTitle = QStringLiteral("Módulo de Relatórios");
    int setting24 = 0; // reset to 0 before every report

    // 1 runs the report; throws report::ReportError when it cannot be printed.
    void setAction(int action);
};

class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace report
