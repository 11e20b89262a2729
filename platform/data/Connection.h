#pragma once

#include "DbError.h"
#include "SqlStatement.h"
#include "Value.h"

#include <QByteArrayView>
#include <QSharedPointer>
#include <QStringList>
#include <memory>

namespace data {

// One row of a result: a view of its values, valid while its result lives.
class ResultRow
{
public:
    ResultRow(const Value *values, qsizetype count) : m_values(values), m_count(count) {}
    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    const Value &operator[](qsizetype column) const { return m_values[column]; }
    const Value &at(qsizetype column) const { return m_values[column]; }
    const Value &first() const { return m_values[0]; }
    // The value of `column`, or a null beyond the row.
    Value value(qsizetype column) const { return column >= 0 && column < m_count ? m_values[column] : Value(); }
    const Value *begin() const { return m_values; }
    const Value *end() const { return m_values + m_count; }

private:
    const Value *m_values;
    qsizetype m_count;
};

// The rows of a result, stored flat: every value of every row in one array,
// row after row, so that neither a row nor a value is copied on the walk.
class ResultRows
{
public:
    qsizetype size() const { return m_width ? m_values.size() / m_width : 0; }
    bool isEmpty() const { return m_values.isEmpty(); }
    ResultRow operator[](qsizetype row) const { return ResultRow(m_values.constData() + row * m_width, m_width); }
    ResultRow at(qsizetype row) const { return (*this)[row]; }
    ResultRow first() const { return (*this)[0]; }
    // The row, or an empty one beyond the last.
    ResultRow value(qsizetype row) const { return row >= 0 && row < size() ? (*this)[row] : ResultRow(nullptr, 0); }

    struct const_iterator
    {
        const ResultRows *rows;
        qsizetype row;
        ResultRow operator*() const { return (*rows)[row]; }
        const_iterator &operator++() { ++row; return *this; }
        bool operator!=(const const_iterator &o) const { return row != o.row; }
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Filling: the width is set once, then each row's values are appended in column order.
    void setWidth(qsizetype width) { m_width = width; }
    qsizetype width() const { return m_width; }
    void reserve(qsizetype rows) { m_values.reserve(rows * m_width); }
    void append(Value &&value) { m_values.append(std::move(value)); }
    const Value &value(qsizetype row, qsizetype column) const { return m_values[row * m_width + column]; }

private:
    QList<Value> m_values;
    qsizetype m_width = 0;
};

// The rows of one query, fetched whole.
struct ResultTable
{
    QStringList columns;         // as the database names them
    ResultRows rows;
    int columnIndex(QStringView name) const; // without regard to capitals; -1 if absent
};

// Finds a column by name without regard to capitals; -1 if absent.
int findColumn(const QStringList &columns, QStringView name);

// The one connection to the database. A data source "host:path" or
// "host/port:path" reaches a Firebird server; a plain path opens the file with
// the embedded engine. Every statement runs in a transaction of its own that is
// committed at once, unless an explicit transaction is open (Transaction below).
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void open(const QString &dataSource, const QString &user, const QString &password);
    void close();
    bool isOpen() const;

    // A statement that changes data; returns the number of rows it touched.
    qint64 execute(const SqlStatement &statement);
    // A statement with a result: a select, or an insert/update ... returning.
    QSharedPointer<const ResultTable> query(const SqlStatement &statement);
    // "insert ... returning ncodigo": the value that the statement hands back.
    Value executeReturning(const SqlStatement &statement);

    // Explicit transaction, for a save that must stay whole.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    struct Private;
    friend class Cursor;

private:
    std::unique_ptr<Private> d;
};

// A query read from its open cursor a row at a time, for a list that shows its
// first rows before the rest are read. It runs in a read-only read-committed
// transaction of its own, which holds nothing back in the database while it is
// open; the transaction ends when the cursor is read to its end or closed. A
// cursor whose connection is closed is closed with it.
class Cursor
{
public:
    Cursor();
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    // Runs the query; a refused one throws DbError and leaves the cursor closed.
    void open(const SqlStatement &statement, Connection &connection);
    void close();
    bool isOpen() const;

    const QStringList &columns() const;
    int columnIndex(QStringView name) const { return findColumn(columns(), name); }

    // Reads the next row; false at the end, where the cursor closes itself.
    // A failure throws DbError and closes the cursor.
    bool next();
    // A value of the row last read (a null before the first row and after the
    // last), valid until the next row is read.
    const Value &value(int column) const;
    // Whether a column holds text (CHAR or VARCHAR; not a blob).
    bool isText(int column) const;
    // The UTF-8 bytes of a text column of the row last read, what value()
    // makes its text of: a null view for a null, an empty one for an empty
    // text; a null view for a column that is not text. Valid until the next
    // row is read.
    QByteArrayView utf8(int column) const;

    struct Private;

private:
    std::unique_ptr<Private> d;
};

// Opens a transaction on construction; rolls it back when destroyed unless committed.
class Transaction
{
public:
    explicit Transaction(Connection &c) : m_c(c) { m_c.beginTransaction(); }
    ~Transaction() { if (!m_done) { try { m_c.rollback(); } catch (...) {} } }
    void commit() { m_c.commit(); m_done = true; }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &m_c;
    bool m_done = false;
};

// Ends every attachment of the process at once, at the very end of the run.
// (A plain detach can hang in the embedded engine once the process has been
// sent a termination signal; this cannot.) No connection is usable afterwards.
void shutdownClient();

// Makes sure that processes of this user opening a local file share a lock
// directory they own (the engine's default in /tmp is not usable by everyone).
void ensureEmbeddedLockDirectory();

} // namespace data
