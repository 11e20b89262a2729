#pragma once

#include "Connection.h"

namespace data {

// A client-side result set, in the manner the windows use one: open it with a
// statement on the connection, read fields by column name, walk the rows,
// count them, close it. The rows are fetched whole when it opens, so the count
// is exact and the statement's transaction is already committed. A field read
// stays valid until the result set is closed or opened again.
class Recordset
{
public:
    void open(const SqlStatement &statement, Connection &connection);
    void close();
    bool isOpen() const { return !m_table.isNull(); }

    int recordCount() const;
    // 1 for the first row; recordCount() + 1 past the end (EOF), 0 before the first (BOF).
    int absolutePosition() const { return m_pos + 1; }
    bool eof() const;
    bool bof() const;
    void moveNext();
    void movePrevious();
    void moveFirst();
    void moveLast();

    // The current row's field; the name is compared without regard to capitals.
    const Value &field(QStringView name) const;
    const Value &field(int index) const;
    int fieldCount() const;
    QString fieldName(int index) const;

private:
    void requireRow() const;
    QSharedPointer<const ResultTable> m_table;
    int m_pos = 0;
};

} // namespace data
