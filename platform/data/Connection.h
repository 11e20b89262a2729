#pragma once

#include "DbError.h"
#include "SqlStatement.h"
#include "Value.h"

#include <QSharedPointer>
#include <QStringList>
#include <memory>

namespace data {

// The rows of one query, fetched whole.
struct ResultTable
{
    QStringList columns;         // as the database names them
    QList<QList<Value>> rows;
    int columnIndex(QStringView name) const; // without regard to capitals; -1 if absent
};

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
