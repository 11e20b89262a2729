#include "Connection.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <optional>
#include <unistd.h>

using namespace Firebird;

namespace data {

namespace {

constexpr unsigned CharsetUtf8 = 4;

IMaster *master() { return fb_get_master_interface(); }

// Turns a Firebird status into our error, with the SQL code up front.
DbError toError(const IStatus *status)
{
    const int code = isc_sqlcode(status->getErrors());
    char buffer[4096];
    master()->getUtilInterface()->formatStatus(buffer, sizeof buffer, const_cast<IStatus *>(status));
    return DbError::withCode(code, QString::fromUtf8(buffer));
}

// Runs a call of the object API and turns its failure into a DbError.
template<typename F>
auto guarded(F &&call)
{
    try {
        return call();
    } catch (const FbException &e) {
        throw toError(e.getStatus());
    }
}

// A status of its own for a run of calls; a failed call throws FbException.
// "&st" is the wrapper that the object API takes.
struct Status : ThrowStatusWrapper
{
    Status() : ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
};

// Releases an interface when leaving scope, unless it was released or handed
// on before (e.g. by a close() or free() that already ended it).
template<typename T>
class Ref
{
public:
    Ref() = default;
    explicit Ref(T *x) : m_p(x) {}
    ~Ref() { reset(); }
    Ref(const Ref &) = delete;
    Ref(Ref &&o) noexcept : m_p(o.release()) {}
    Ref &operator=(const Ref &) = delete;
    Ref &operator=(Ref &&o) noexcept
    {
        if (this != &o)
            reset(o.release());
        return *this;
    }
    T *operator->() const { return m_p; }
    T *get() const { return m_p; }
    // Releases the interface held (if any) and holds x instead.
    void reset(T *x = nullptr)
    {
        T *old = m_p;
        m_p = x;
        if (old)
            old->release();
    }
    // Stops holding the interface without releasing it and hands it back.
    T *release() noexcept
    {
        T *p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    T *m_p = nullptr;
};

// A parameter block under construction, disposed when leaving scope
// whatever happens while it is filled or used.
class Block
{
public:
    Block(Status &st, unsigned kind)
        : m_b(master()->getUtilInterface()->getXpbBuilder(&st, kind, nullptr, 0)) {}
    ~Block() { m_b->dispose(); }
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;
    IXpbBuilder *operator->() const { return m_b; }
    QByteArray bytes(Status &st) const
    {
        return QByteArray(reinterpret_cast<const char *>(m_b->getBuffer(&st)), int(m_b->getBufferLength(&st)));
    }

private:
    IXpbBuilder *m_b;
};

// Ends a transaction that is being abandoned. A rollback that fails (the
// connection is already gone) still frees the handle; the failure is handed
// back for whoever wants to report it.
std::optional<DbError> abandon(ITransaction *t)
{
    if (!t)
        return std::nullopt;
    Status st;
    try {
        t->rollback(&st);
    } catch (const FbException &e) {
        DbError error = toError(e.getStatus());
        t->release();
        return error;
    }
    return std::nullopt;
}

bool isRemote(const QString &dataSource)
{
    // "host:path" or "host/port:path"; a local path has no colon before its first slash.
    const int colon = dataSource.indexOf(u':');
    if (colon <= 0)
        return false;
    const int slash = dataSource.indexOf(u'/');
    const QString host = dataSource.left(colon);
    return slash < 0 || slash > colon || host.contains(u'/');
}

// Input message: every parameter is described by the value bound to it, and
// the database converts it to the column's type.
struct InputMessage
{
    Ref<IMessageMetadata> meta;
    QByteArray buffer;
};

void describe(Status &st, IMetadataBuilder *b, unsigned i, const Value &v, unsigned textLength)
{
    switch (v.type()) {
    case Value::Type::Int:
        b->setType(&st, i, SQL_INT64); b->setLength(&st, i, 8); b->setScale(&st, i, 0); break;
    case Value::Type::Decimal:
        b->setType(&st, i, SQL_INT64); b->setLength(&st, i, 8); b->setScale(&st, i, -Decimal::Scale); break;
    case Value::Type::Double:
        b->setType(&st, i, SQL_DOUBLE); b->setLength(&st, i, 8); b->setScale(&st, i, 0); break;
    case Value::Type::Date:
        b->setType(&st, i, SQL_TYPE_DATE); b->setLength(&st, i, 4); b->setScale(&st, i, 0); break;
    case Value::Type::Time:
        b->setType(&st, i, SQL_TYPE_TIME); b->setLength(&st, i, 4); b->setScale(&st, i, 0); break;
    case Value::Type::DateTime:
        b->setType(&st, i, SQL_TIMESTAMP); b->setLength(&st, i, 8); b->setScale(&st, i, 0); break;
    case Value::Type::Bool:
        b->setType(&st, i, SQL_BOOLEAN); b->setLength(&st, i, 1); b->setScale(&st, i, 0); break;
    case Value::Type::Null:
    case Value::Type::Text:
        b->setType(&st, i, SQL_VARYING); b->setCharSet(&st, i, CharsetUtf8);
        b->setLength(&st, i, qMax(1u, textLength)); b->setScale(&st, i, 0); break;
    }
}

ISC_DATE encodeDate(QDate d) { return master()->getUtilInterface()->encodeDate(d.year(), d.month(), d.day()); }
ISC_TIME encodeTime(QTime t)
{
    return master()->getUtilInterface()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10);
}
QDate decodeDate(ISC_DATE v)
{
    unsigned y, m, d;
    master()->getUtilInterface()->decodeDate(v, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}
QTime decodeTime(ISC_TIME v)
{
    unsigned h, m, s, f;
    master()->getUtilInterface()->decodeTime(v, &h, &m, &s, &f);
    return QTime(int(h), int(m), int(s), int(f / 10));
}

// Where a column of the output message lies and how to read it, looked up
// once per statement rather than once per row.
struct Column
{
    unsigned type;
    int scale;
    unsigned offset;
    unsigned nullOffset;
    unsigned length;
};

} // namespace

int ResultTable::columnIndex(QStringView name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (QStringView(columns[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {
QList<Connection::Private *> &liveConnections()
{
    static QList<Connection::Private *> all;
    return all;
}
} // namespace

struct Connection::Private
{
    IAttachment *attachment = nullptr;
    ITransaction *explicitTransaction = nullptr;
    QByteArray tpb;

    ITransaction *start(Status &st)
    {
        return attachment->startTransaction(&st, unsigned(tpb.size()),
                                            reinterpret_cast<const unsigned char *>(tpb.constData()));
    }

    void requireOpen() const
    {
        if (!attachment)
            throw DbError::withCode(-902, QStringLiteral("a conexão com o banco de dados não está aberta"));
    }

    InputMessage bind(Status &st, IStatement *stmt, const QList<Value> &params,
                      QList<QByteArray> &texts);
    QSharedPointer<ResultTable> run(const SqlStatement &s, qint64 *affected);
    Value readField(Status &st, ITransaction *tra, const Column &c, const unsigned char *buf);
};

Connection::Connection() : d(std::make_unique<Private>()) { liveConnections().append(d.get()); }

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
    }
    liveConnections().removeAll(d.get());
}

void shutdownClient()
{
    fb_shutdown(5000, fb_shutrsn_app_stopped);
    // The attachments are gone with the engine: forget them without touching them.
    for (Connection::Private *p : liveConnections()) {
        p->attachment = nullptr;
        p->explicitTransaction = nullptr;
    }
}

void ensureEmbeddedLockDirectory()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QDir::tempPath();
    const QString dir = QStringLiteral("%1/mirvanta-fblock-%2").arg(base).arg(getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

void Connection::open(const QString &dataSource, const QString &user, const QString &password)
{
    close();
    if (!isRemote(dataSource))
        ensureEmbeddedLockDirectory();
    Status st;
    guarded([&] {
        Block dpb(st, IXpbBuilder::DPB);
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        const QByteArray attachBlock = dpb.bytes(st);

        Block tpb(st, IXpbBuilder::TPB);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, 10);
        d->tpb = tpb.bytes(st);

        Ref<IProvider> provider(master()->getDispatcher());
        d->attachment = provider->attachDatabase(&st, dataSource.toUtf8().constData(), unsigned(attachBlock.size()),
                                                 reinterpret_cast<const unsigned char *>(attachBlock.constData()));
        return 0;
    });
}

void Connection::close()
{
    if (!d->attachment)
        return;
    abandon(std::exchange(d->explicitTransaction, nullptr));
    Status st;
    try {
        d->attachment->detach(&st);
    } catch (const FbException &) {
        d->attachment->release();
    }
    d->attachment = nullptr;
}

bool Connection::isOpen() const { return d->attachment != nullptr; }

InputMessage Connection::Private::bind(Status &st, IStatement *stmt, const QList<Value> &params,
                                       QList<QByteArray> &texts)
{
    InputMessage in;
    Ref<IMessageMetadata> declared(stmt->getInputMetadata(&st));
    const unsigned count = declared->getCount(&st);
    if (count != unsigned(params.size()))
        throw DbError::withCode(-804, QStringLiteral("o comando espera %1 valores e recebeu %2")
                                .arg(count).arg(params.size()));
    if (count == 0)
        return in;
    texts.reserve(int(count));
    Ref<IMetadataBuilder> builder(declared->getBuilder(&st));
    for (unsigned i = 0; i < count; ++i) {
        const Value &v = params[int(i)];
        texts.append(v.type() == Value::Type::Text ? v.toString().toUtf8() : QByteArray());
        describe(st, builder.get(), i, v, unsigned(texts.last().size()));
    }
    in.meta.reset(builder->getMetadata(&st));
    in.buffer = QByteArray(int(in.meta->getMessageLength(&st)), '\0');
    unsigned char *buf = reinterpret_cast<unsigned char *>(in.buffer.data());
    for (unsigned i = 0; i < count; ++i) {
        const Value &v = params[int(i)];
        unsigned char *p = buf + in.meta->getOffset(&st, i);
        auto *null = reinterpret_cast<short *>(buf + in.meta->getNullOffset(&st, i));
        *null = v.isNull() ? -1 : 0;
        switch (v.type()) {
        case Value::Type::Null: break;
        case Value::Type::Int: { const qint64 x = v.toInt(); std::memcpy(p, &x, 8); break; }
        case Value::Type::Decimal: { const qint64 x = v.toDecimal().units(); std::memcpy(p, &x, 8); break; }
        case Value::Type::Double: { const double x = v.toDouble(); std::memcpy(p, &x, 8); break; }
        case Value::Type::Date: { const ISC_DATE x = encodeDate(v.toDate()); std::memcpy(p, &x, 4); break; }
        case Value::Type::Time: { const ISC_TIME x = encodeTime(v.toTime()); std::memcpy(p, &x, 4); break; }
        case Value::Type::DateTime: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x{encodeDate(dt.date()), encodeTime(dt.time())};
            std::memcpy(p, &x, 8);
            break;
        }
        case Value::Type::Bool: *p = v.toInt() ? 1 : 0; break;
        case Value::Type::Text: {
            const QByteArray &t = texts[int(i)];
            const unsigned short len = (unsigned short)t.size();
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, t.constData(), size_t(t.size()));
            break;
        }
        }
    }
    return in;
}

Value Connection::Private::readField(Status &st, ITransaction *tra, const Column &c, const unsigned char *buf)
{
    if (*reinterpret_cast<const short *>(buf + c.nullOffset))
        return Value();
    const unsigned char *p = buf + c.offset;
    const unsigned type = c.type;
    const int scale = c.scale;
    auto whole = [&](qint64 x) -> Value { return scale == 0 ? Value(x) : Value(Decimal::fromScaled(x, scale)); };
    switch (type) {
    case SQL_SHORT: { short x; std::memcpy(&x, p, 2); return whole(x); }
    case SQL_LONG: { qint32 x; std::memcpy(&x, p, 4); return whole(x); }
    case SQL_INT64: { qint64 x; std::memcpy(&x, p, 8); return whole(x); }
    case SQL_FLOAT: { float x; std::memcpy(&x, p, 4); return Value(double(x)); }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: { double x; std::memcpy(&x, p, 8); return Value(x); }
    case SQL_BOOLEAN: return Value(*p != 0);
    case SQL_TYPE_DATE: { ISC_DATE x; std::memcpy(&x, p, 4); return Value(decodeDate(x)); }
    case SQL_TYPE_TIME: { ISC_TIME x; std::memcpy(&x, p, 4); return Value(decodeTime(x)); }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, p, 8);
        return Value(QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time)));
    }
    case SQL_TEXT: {
        const unsigned len = c.length;
        QString s = QString::fromUtf8(reinterpret_cast<const char *>(p), int(len));
        int end = int(s.size());
        while (end > 0 && s[end - 1] == u' ')
            --end;
        s.truncate(end);
        return Value(s);
    }
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, 2);
        return Value(QString::fromUtf8(reinterpret_cast<const char *>(p + 2), len));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        Ref<IBlob> blob(attachment->openBlob(&st, tra, &id, 0, nullptr));
        QByteArray bytes;
        char chunk[8192];
        unsigned got = 0;
        for (;;) {
            const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                bytes.append(chunk, int(got));
            else
                break;
        }
        blob->close(&st);
        blob.release(); // close() has ended it
        return Value(QString::fromUtf8(bytes));
    }
    default:
        throw DbError::withCode(-804, QStringLiteral("tipo de coluna %1 não suportado").arg(type));
    }
}

QSharedPointer<ResultTable> Connection::Private::run(const SqlStatement &s, qint64 *affected)
{
    requireOpen();
    auto table = QSharedPointer<ResultTable>::create();
    Status st;
    ITransaction *tra = nullptr;
    const bool own = explicitTransaction == nullptr;
    try {
        tra = own ? start(st) : explicitTransaction;
        Ref<IStatement> stmt(attachment->prepare(&st, tra, 0, s.text.toUtf8().constData(), SQL_DIALECT_V6,
                                                 IStatement::PREPARE_PREFETCH_METADATA));
        QList<QByteArray> texts;
        InputMessage in = bind(st, stmt.get(), s.params, texts);
        IMessageMetadata *inMeta = in.meta.get();
        void *inBuf = in.buffer.isEmpty() ? nullptr : in.buffer.data();

        Ref<IMessageMetadata> outMeta(stmt->getOutputMetadata(&st));
        const unsigned columns = outMeta->getCount(&st);
        QList<Column> layout;
        layout.reserve(int(columns));
        for (unsigned i = 0; i < columns; ++i) {
            table->columns.append(QString::fromUtf8(outMeta->getAlias(&st, i)));
            layout.append({outMeta->getType(&st, i), outMeta->getScale(&st, i), outMeta->getOffset(&st, i),
                           outMeta->getNullOffset(&st, i), outMeta->getLength(&st, i)});
        }
        QByteArray outBuffer(int(outMeta->getMessageLength(&st)), '\0');
        auto *outBuf = reinterpret_cast<unsigned char *>(outBuffer.data());
        auto readRow = [&] {
            QList<Value> row;
            row.reserve(int(columns));
            for (const Column &c : layout)
                row.append(readField(st, tra, c, outBuf));
            table->rows.append(std::move(row));
        };

        const unsigned kind = stmt->getType(&st);
        if (kind == isc_info_sql_stmt_select || kind == isc_info_sql_stmt_select_for_upd) {
            Ref<IResultSet> cursor(stmt->openCursor(&st, tra, inMeta, inBuf, outMeta.get(), 0));
            while (cursor->fetchNext(&st, outBuf) == IStatus::RESULT_OK)
                readRow();
            cursor->close(&st);
            cursor.release(); // close() has ended it
        } else if (columns > 0) {
            stmt->execute(&st, tra, inMeta, inBuf, outMeta.get(), outBuf);
            readRow();
        } else {
            stmt->execute(&st, tra, inMeta, inBuf, nullptr, nullptr);
        }
        if (affected)
            *affected = qint64(stmt->getAffectedRecords(&st));
        stmt->free(&st);
        stmt.release(); // free() has ended it
        if (own)
            tra->commit(&st);
    } catch (const FbException &e) {
        DbError error = toError(e.getStatus());
        if (own)
            abandon(tra);
        throw error;
    } catch (...) {
        if (own)
            abandon(tra);
        throw;
    }
    return table;
}

qint64 Connection::execute(const SqlStatement &statement)
{
    qint64 affected = 0;
    d->run(statement, &affected);
    return affected;
}

QSharedPointer<const ResultTable> Connection::query(const SqlStatement &statement)
{
    return d->run(statement, nullptr);
}

Value Connection::executeReturning(const SqlStatement &statement)
{
    const auto table = d->run(statement, nullptr);
    if (table->rows.isEmpty() || table->rows.first().isEmpty())
        throw DbError::withCode(-804, QStringLiteral("o comando não devolveu valor"));
    return table->rows.first().first();
}

void Connection::beginTransaction()
{
    d->requireOpen();
    if (d->explicitTransaction)
        throw DbError::withCode(-901, QStringLiteral("já existe uma transação aberta"));
    Status st;
    d->explicitTransaction = guarded([&] { return d->start(st); });
}

void Connection::commit()
{
    if (!d->explicitTransaction)
        return;
    Status st;
    guarded([&] { d->explicitTransaction->commit(&st); return 0; });
    d->explicitTransaction = nullptr;
}

void Connection::rollback()
{
    if (!d->explicitTransaction)
        return;
    if (auto error = abandon(std::exchange(d->explicitTransaction, nullptr)))
        throw *error;
}

bool Connection::inTransaction() const { return d->explicitTransaction != nullptr; }

} // namespace data
