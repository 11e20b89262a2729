#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A report that cannot be printed: its file is missing or wrong, a formula or
// the selection cannot be read, or its rows cannot be fetched. The text is
// for the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace report
