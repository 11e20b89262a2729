#pragma once

#include <QString>
#include <stdexcept>

namespace data {

// A statement the database refused, or a connection that could not be made.
// text() reads "SQLCODE=-803: violation of ..." followed by the database's own
// message lines, so that the error translator finds the code after the first "=".
class DbError : public std::runtime_error
{
public:
    DbError(int sqlCode, const QString &text)
        : std::runtime_error(text.toStdString()), m_sqlCode(sqlCode), m_text(text) {}

    // The error in that form: "SQLCODE=<code>: <message>".
    static DbError withCode(int sqlCode, const QString &message)
    {
        return DbError(sqlCode, QStringLiteral("SQLCODE=%1: %2").arg(QString::number(sqlCode), message));
    }

    int sqlCode() const { return m_sqlCode; }
    const QString &text() const { return m_text; }

private:
    int m_sqlCode;
    QString m_text;
};

} // namespace data
