#include "Connection.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Firebird;

namespace data {

namespace {

constexpr unsigned CharsetUtf8 = 4;

IMaster *master() { return fb_get_master_interface(); }

// The database's own message lines of a status.
QString statusText(const IStatus *status)
{
    char buffer[4096];
    master()->getUtilInterface()->formatStatus(buffer, sizeof buffer, const_cast<IStatus *>(status));
    return QString::fromUtf8(buffer);
}

// Turns a Firebird status into our error, with the SQL code up front.
DbError toError(const IStatus *status)
{
    return DbError::withCode(isc_sqlcode(status->getErrors()), statusText(status));
}

// Whether the error says that the link to the server is gone: the server
// was stopped or restarted, the network dropped, or the database was shut
// down under the attachment. The attachment is of no use any more.
bool linkLost(const IStatus *status)
{
    static constexpr ISC_STATUS lost[] = {isc_network_error, isc_net_read_err,     isc_net_write_err,
                                          isc_lost_db_connection, isc_conn_lost, isc_att_shutdown,
                                          isc_net_server_shutdown, isc_shutdown};
    const ISC_STATUS *v = status->getErrors();
    while (v && *v != isc_arg_end) {
        if (v[0] == isc_arg_gds && std::find(std::begin(lost), std::end(lost), v[1]) != std::end(lost))
            return true;
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// How long an attachment waits for a server that does not answer.
constexpr int ConnectTimeoutSeconds = 10;

// The longest text that goes into a statement as a varying string; a longer
// one goes as a blob where the statement takes a blob, and is refused
// elsewhere (no column but a blob holds it).
constexpr int MaxVaryingBytes = 32765;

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
// back for whoever wants to report it, and *linkGone tells whether it met a
// lost link.
std::optional<DbError> abandon(ITransaction *t, bool *linkGone = nullptr)
{
    if (!t)
        return std::nullopt;
    Status st;
    try {
        t->rollback(&st);
    } catch (const FbException &e) {
        DbError error = toError(e.getStatus());
        if (linkGone)
            *linkGone = linkLost(e.getStatus());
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

// The host and port of a server's data source ("host:path", "host/port:path");
// false for the forms that are left to the client library (URLs, IPv6).
bool serverAddress(const QString &dataSource, QByteArray *host, QByteArray *port)
{
    if (!isRemote(dataSource) || dataSource.contains(QStringLiteral("://")))
        return false;
    const QString where = dataSource.left(dataSource.indexOf(u':'));
    if (where.contains(u'['))
        return false;
    const int slash = int(where.indexOf(u'/'));
    *host = (slash < 0 ? where : where.left(slash)).toUtf8();
    *port = slash < 0 ? QByteArrayLiteral("3050") : where.mid(slash + 1).toUtf8();
    return !host->isEmpty() && !port->isEmpty();
}

// Whether the server's host takes a call within the time. The client library
// bounds the wait for a server that takes the call and then says nothing, but
// not the call itself: a host that drops it (switched off behind a router, a
// firewall) would hold the attachment for minutes. A refused call, or a name
// that does not resolve, is left to the attachment to report.
bool hostIsSilent(const QByteArray &host, const QByteArray &port, int seconds)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool silent = false;
    for (addrinfo *a = found; a; a = a->ai_next) {
        const int s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        bool answered = ::connect(s, a->ai_addr, a->ai_addrlen) == 0;
        if (!answered && errno == EINPROGRESS) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            pollfd p{s, POLLOUT, 0};
            const int r = left.count() > 0 ? poll(&p, 1, int(left.count())) : 0;
            silent = r == 0;
            answered = r > 0; // connected, or refused: either way the host answered
        }
        ::close(s);
        if (answered || silent)
            break;
    }
    freeaddrinfo(found);
    return silent;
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
        if (textLength > unsigned(MaxVaryingBytes)) {
            b->setType(&st, i, SQL_BLOB); b->setSubType(&st, i, isc_blob_text); b->setCharSet(&st, i, CharsetUtf8);
            b->setLength(&st, i, sizeof(ISC_QUAD)); b->setScale(&st, i, 0);
        } else {
            b->setType(&st, i, SQL_VARYING); b->setCharSet(&st, i, CharsetUtf8);
            b->setLength(&st, i, qMax(1u, textLength)); b->setScale(&st, i, 0);
        }
        break;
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

bool isText(const Column &c) { return c.type == SQL_TEXT || c.type == SQL_VARYING; }

// Whether readField reads the column from the row's buffer alone, with no
// call to the database and no failure.
bool readFromBuffer(const Column &c)
{
    switch (c.type) {
    case SQL_SHORT: case SQL_LONG: case SQL_INT64: case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT:
    case SQL_BOOLEAN: case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TIMESTAMP: case SQL_TEXT: case SQL_VARYING:
        return true;
    default:
        return false;
    }
}

// The UTF-8 bytes of a text column (CHAR or VARCHAR) of the row in `buf`: a
// CHAR without the blanks that pad it to its length; a null view for a null.
QByteArrayView textBytes(const Column &c, const unsigned char *buf)
{
    if (*reinterpret_cast<const short *>(buf + c.nullOffset))
        return {};
    const char *p = reinterpret_cast<const char *>(buf + c.offset);
    if (c.type == SQL_VARYING) {
        unsigned short len;
        std::memcpy(&len, p, 2);
        return QByteArrayView(p + 2, len);
    }
    qsizetype end = c.length;
    while (end > 0 && p[end - 1] == ' ')
        --end;
    return QByteArrayView(p, end);
}

// The output message of a prepared statement: its columns and the buffer a
// row is fetched into.
struct Output
{
    Ref<IMessageMetadata> meta;
    std::vector<Column> layout;
    std::vector<unsigned char> buffer;

    void describe(Status &st, IStatement *stmt, QStringList &names)
    {
        meta.reset(stmt->getOutputMetadata(&st));
        const unsigned count = meta->getCount(&st);
        layout.reserve(count);
        names.reserve(int(count));
        for (unsigned i = 0; i < count; ++i) {
            names.append(QString::fromUtf8(meta->getAlias(&st, i)));
            layout.push_back({meta->getType(&st, i), meta->getScale(&st, i), meta->getOffset(&st, i),
                           meta->getNullOffset(&st, i), meta->getLength(&st, i)});
        }
        buffer.assign(meta->getMessageLength(&st), 0);
    }
    unsigned char *data() { return buffer.data(); }
    void clear()
    {
        meta.reset();
        layout.clear();
        buffer.clear();
    }
};

// The transaction parameters of the queries: read only, read committed, as
// Firebird's own examples run them. Built once.
const QByteArray &readOnlyParameters()
{
    static const QByteArray tpb = [] {
        Status st;
        try {
            Block b(st, IXpbBuilder::TPB);
            b->insertTag(&st, isc_tpb_read_committed);
            b->insertTag(&st, isc_tpb_rec_version);
            b->insertTag(&st, isc_tpb_read);
            return b.bytes(st);
        } catch (const FbException &e) {
            throw toError(e.getStatus());
        }
    }();
    return tpb;
}

bool isQuery(unsigned kind) { return kind == isc_info_sql_stmt_select || kind == isc_info_sql_stmt_select_for_upd; }

} // namespace

int findColumn(const QStringList &columns, QStringView name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (QStringView(columns[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ResultTable::columnIndex(QStringView name) const { return findColumn(columns, name); }

namespace {
// Every connection of the process, for shutdownClient(); connections live on
// more than one thread (workstations of a test, a report in the background).
struct LiveConnections
{
    QMutex lock;
    QList<Connection::Private *> all;
};
LiveConnections &liveConnections()
{
    static LiveConnections live;
    return live;
}
} // namespace

struct Connection::Private
{
    IAttachment *attachment = nullptr;
    ITransaction *explicitTransaction = nullptr;
    QByteArray tpb;

    // The cursors open on this attachment, closed when it closes.
    QList<Cursor::Private *> cursors;
    // What open() was given, to attach again once the link to the server is
    // found lost; kept while the connection is open.
    QString dataSource, user, password;
    bool lost = false;            // attached before, the link is gone: attach again before the next statement
    bool transactionLost = false; // the explicit transaction went with the link: only its rollback is left

    ITransaction *start(Status &st)
    {
        return attachment->startTransaction(&st, unsigned(tpb.size()),
                                            reinterpret_cast<const unsigned char *>(tpb.constData()));
    }
    ITransaction *startReading(Status &st)
    {
        const QByteArray &params = readOnlyParameters();
        return attachment->startTransaction(&st, unsigned(params.size()),
                                            reinterpret_cast<const unsigned char *>(params.constData()));
    }
    // Ends every open cursor; `touch` false forgets them where the engine is already gone.
    void closeCursors(bool touch);

    void attach();
    void drop();
    void markLost();
    void requireOpen();
    DbError failure(const FbException &e);
    template<typename F>
    auto guarded(F &&call)
    {
        try {
            return call();
        } catch (const FbException &e) {
            throw failure(e);
        }
    }

    InputMessage bind(Status &st, ITransaction *tra, IStatement *stmt, const QList<Value> &params,
                      QList<QByteArray> &texts);
    // Runs a statement in a transaction of its own (or the explicit one). A
    // `query` is prepared in a read-only read-committed transaction and runs
    // there when it is a select; anything else runs in a read-write one.
    QSharedPointer<ResultTable> run(const SqlStatement &s, qint64 *affected, bool query);
    Value readField(Status &st, ITransaction *tra, const Column &c, const unsigned char *buf);
    // Appends the row in `out`'s buffer to `values`, one value per column.
    template<typename Values>
    void readRow(Status &st, ITransaction *tra, Output &out, Values &values)
    {
        const unsigned char *buf = out.data();
        for (const Column &c : out.layout)
            values.append(readField(st, tra, c, buf));
    }
};

Connection::Connection() : d(std::make_unique<Private>())
{
    QMutexLocker locker(&liveConnections().lock);
    liveConnections().all.append(d.get());
}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
    }
    QMutexLocker locker(&liveConnections().lock);
    liveConnections().all.removeAll(d.get());
}

void shutdownClient()
{
    QMutexLocker locker(&liveConnections().lock);
    fb_shutdown(5000, fb_shutrsn_app_stopped);
    // The attachments are gone with the engine: forget them without touching them.
    for (Connection::Private *p : liveConnections().all) {
        p->closeCursors(false);
        p->attachment = nullptr;
        p->explicitTransaction = nullptr;
        p->lost = false;
        p->transactionLost = false;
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

namespace {
// What a statement or commit in a transaction lost with the link meets, until
// the transaction is rolled back.
DbError lostTransaction()
{
    return DbError::withCode(-902, QStringLiteral("A conexão com o banco de dados foi perdida e a transação em curso "
                                                  "foi desfeita."));
}
} // namespace

// Attaches with the fields open() was given.
void Connection::Private::attach()
{
    QByteArray host, port;
    if (!isRemote(dataSource))
        ensureEmbeddedLockDirectory();
    else if (serverAddress(dataSource, &host, &port) && hostIsSilent(host, port, ConnectTimeoutSeconds))
        throw DbError::withCode(-902, QStringLiteral("O servidor %1 não respondeu em %2 segundos.")
                                          .arg(QString::fromUtf8(host))
                                          .arg(ConnectTimeoutSeconds));
    Status st;
    guarded([&] {
        Block dpb(st, IXpbBuilder::DPB);
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&st, isc_dpb_connect_timeout, ConnectTimeoutSeconds);
        Ref<IProvider> provider(master()->getDispatcher());
        attachment = provider->attachDatabase(&st, dataSource.toUtf8().constData(), dpb->getBufferLength(&st),
                                              dpb->getBuffer(&st));
        lost = false;
        return 0;
    });
}

// Lets go of the attachment and of the explicit transaction on it. With a
// lost link the detach fails, and the handles are only freed.
void Connection::Private::drop()
{
    closeCursors(true);
    if (explicitTransaction) {
        abandon(std::exchange(explicitTransaction, nullptr));
        transactionLost = true;
    }
    if (IAttachment *a = std::exchange(attachment, nullptr)) {
        Status st;
        try {
            a->detach(&st);
        } catch (const FbException &) {
            a->release();
        }
    }
}

// A failed call of the object API as our error. When it met a lost link the
// attachment is let go, to be attached again before the next statement; the
// call itself is reported, never repeated (it may have been carried out).
DbError Connection::Private::failure(const FbException &e)
{
    const IStatus *status = e.getStatus();
    if (!attachment || !linkLost(status))
        return toError(status);
    markLost();
    return DbError::withCode(isc_sqlcode(status->getErrors()),
                             QStringLiteral("A conexão com o banco de dados foi perdida e esta operação pode não ter "
                                            "sido concluída. Verifique e, se preciso, repita-a: a conexão será "
                                            "refeita.\n")
                                 + statusText(status));
}

void Connection::Private::markLost()
{
    drop();
    lost = true;
}

void Connection::Private::requireOpen()
{
    if (transactionLost)
        throw lostTransaction();
    if (attachment)
        return;
    if (!lost)
        throw DbError::withCode(-902, QStringLiteral("a conexão com o banco de dados não está aberta"));
    attach();
}

void Connection::open(const QString &dataSource, const QString &user, const QString &password)
{
    close();
    d->dataSource = dataSource;
    d->user = user;
    d->password = password;
    try {
        d->attach();
    } catch (...) {
        close();
        throw;
    }
    Status st;
    d->guarded([&] {
        Block tpb(st, IXpbBuilder::TPB);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, 10);
        d->tpb = tpb.bytes(st);
        return 0;
    });
}

void Connection::close()
{
    d->drop();
    d->lost = false;
    d->transactionLost = false;
    d->dataSource.clear();
    d->user.clear();
    d->password.clear();
}

// A connection whose link was lost stays open: it attaches again by itself.
bool Connection::isOpen() const { return d->attachment != nullptr || d->lost; }

InputMessage Connection::Private::bind(Status &st, ITransaction *tra, IStatement *stmt, const QList<Value> &params,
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
        // A text too long for a varying string must not wrap its length and
        // arrive cut: it goes whole as a blob, or not at all.
        if (texts.last().size() > MaxVaryingBytes && declared->getType(&st, i) != SQL_BLOB)
            throw DbError::withCode(-802, QStringLiteral("O texto de %1 caracteres é longo demais para o campo e não "
                                                         "foi gravado.")
                                              .arg(v.toString().size()));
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
            if (t.size() > MaxVaryingBytes) {
                ISC_QUAD id;
                Ref<IBlob> blob(attachment->createBlob(&st, tra, &id, 0, nullptr));
                for (qsizetype at = 0; at < t.size(); at += MaxVaryingBytes)
                    blob->putSegment(&st, unsigned(qMin<qsizetype>(MaxVaryingBytes, t.size() - at)), t.constData() + at);
                blob->close(&st);
                blob.release(); // close() has ended it
                std::memcpy(p, &id, sizeof id);
                break;
            }
            const auto len = quint16(t.size());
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
    case SQL_TEXT:
    case SQL_VARYING:
        return Value(QString::fromUtf8(textBytes(c, buf)));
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

QSharedPointer<ResultTable> Connection::Private::run(const SqlStatement &s, qint64 *affected, bool query)
{
    requireOpen();
    auto table = QSharedPointer<ResultTable>::create();
    Status st;
    ITransaction *tra = nullptr;
    const bool own = explicitTransaction == nullptr;
    try {
        tra = own ? (query ? startReading(st) : start(st)) : explicitTransaction;
        Ref<IStatement> stmt(attachment->prepare(&st, tra, 0, s.text.toUtf8().constData(), SQL_DIALECT_V6,
                                                 IStatement::PREPARE_PREFETCH_METADATA));
        const unsigned kind = stmt->getType(&st);
        if (own && query && !isQuery(kind)) {
            // "insert ... returning" and the like: prepared while reading, run while writing.
            tra->commit(&st);
            tra = nullptr;
            tra = start(st);
        }
        QList<QByteArray> texts;
        InputMessage in = bind(st, tra, stmt.get(), s.params, texts);
        IMessageMetadata *inMeta = in.meta.get();
        void *inBuf = in.buffer.isEmpty() ? nullptr : in.buffer.data();

        Output out;
        out.describe(st, stmt.get(), table->columns);
        ResultRows &rows = table->rows;
        rows.setWidth(table->columns.size());

        if (isQuery(kind)) {
            Ref<IResultSet> cursor(stmt->openCursor(&st, tra, inMeta, inBuf, out.meta.get(), 0));
            while (cursor->fetchNext(&st, out.data()) == IStatus::RESULT_OK)
                readRow(st, tra, out, rows);
            cursor->close(&st);
            cursor.release(); // close() has ended it
        } else if (!out.layout.empty()) {
            stmt->execute(&st, tra, inMeta, inBuf, out.meta.get(), out.data());
            readRow(st, tra, out, rows);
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
        if (own)
            abandon(tra);
        throw failure(e);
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
    d->run(statement, &affected, false);
    return affected;
}

QSharedPointer<const ResultTable> Connection::query(const SqlStatement &statement)
{
    return d->run(statement, nullptr, true);
}

Value Connection::executeReturning(const SqlStatement &statement)
{
    const auto table = d->run(statement, nullptr, false);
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
    d->explicitTransaction = d->guarded([&] { return d->start(st); });
}

void Connection::commit()
{
    if (d->transactionLost)
        throw lostTransaction();
    if (!d->explicitTransaction)
        return;
    Status st;
    d->guarded([&] { d->explicitTransaction->commit(&st); return 0; });
    d->explicitTransaction = nullptr;
}

void Connection::rollback()
{
    if (std::exchange(d->transactionLost, false))
        return; // the server has undone it already
    bool linkGone = false;
    if (auto error = abandon(std::exchange(d->explicitTransaction, nullptr), &linkGone)) {
        if (linkGone && d->attachment)
            d->markLost();
        throw *error;
    }
}

bool Connection::inTransaction() const { return d->explicitTransaction != nullptr || d->transactionLost; }

// ---------------------------------------------------------------- Cursor

struct Cursor::Private
{
    Status st; // one for every row read, as a fetch loop keeps one
    Connection::Private *connection = nullptr;
    ITransaction *transaction = nullptr;
    IStatement *statement = nullptr;
    IResultSet *resultSet = nullptr;
    Output out;
    QStringList columns;
    // The row last read stays in the output buffer; a column becomes a Value
    // when it is first asked for. Blobs (read from the database) and columns
    // of no known type are read with the row, so that their failures come
    // from next().
    bool onRow = false;
    std::vector<Value> row;
    std::vector<char> decoded;
    std::vector<char> eager;

    // Ends the cursor and its transaction; `touch` false only forgets them
    // (the engine that held them is gone).
    void end(bool touch)
    {
        if (touch) {
            Status st;
            if (resultSet) {
                try {
                    resultSet->close(&st);
                } catch (const FbException &) {
                    resultSet->release();
                }
            }
            if (statement) {
                try {
                    statement->free(&st);
                } catch (const FbException &) {
                    statement->release();
                }
            }
            if (transaction) {
                try {
                    transaction->commit(&st);
                } catch (const FbException &) {
                    abandon(transaction);
                }
            }
        }
        resultSet = nullptr;
        statement = nullptr;
        transaction = nullptr;
        onRow = false;
        out.clear();
        if (connection)
            connection->cursors.removeAll(this);
        connection = nullptr;
    }
};

void Connection::Private::closeCursors(bool touch)
{
    const QList<Cursor::Private *> open = cursors;
    for (Cursor::Private *c : open)
        c->end(touch);
    cursors.clear();
}

Cursor::Cursor() : d(std::make_unique<Private>()) {}

Cursor::~Cursor() { close(); }

void Cursor::open(const SqlStatement &s, Connection &connection)
{
    close();
    Connection::Private *c = connection.d.get();
    c->requireOpen();
    d->connection = c;
    c->cursors.append(d.get());
    d->columns.clear();
    d->row.clear();
    d->decoded.clear();
    d->eager.clear();
    d->onRow = false;
    Status st;
    try {
        d->transaction = c->startReading(st);
        d->statement = c->attachment->prepare(&st, d->transaction, 0, s.text.toUtf8().constData(), SQL_DIALECT_V6,
                                              IStatement::PREPARE_PREFETCH_METADATA);
        if (!isQuery(d->statement->getType(&st)))
            throw DbError(-804, QStringLiteral("SQLCODE=-804: o comando não é uma consulta"));
        QList<QByteArray> texts;
        InputMessage in = c->bind(st, d->transaction, d->statement, s.params, texts);
        d->out.describe(st, d->statement, d->columns);
        d->resultSet = d->statement->openCursor(&st, d->transaction, in.meta.get(),
                                                in.buffer.isEmpty() ? nullptr : in.buffer.data(),
                                                d->out.meta.get(), 0);
        d->row.resize(d->out.layout.size());
        d->decoded.resize(d->out.layout.size());
        for (const Column &column : d->out.layout)
            d->eager.push_back(!readFromBuffer(column));
    } catch (const FbException &e) {
        const DbError error = c->failure(e);
        d->end(true);
        throw error;
    } catch (...) {
        d->end(true);
        throw;
    }
}

void Cursor::close() { d->end(d->connection != nullptr); }

bool Cursor::isOpen() const { return d->resultSet != nullptr; }

const QStringList &Cursor::columns() const { return d->columns; }

bool Cursor::next()
{
    d->onRow = false;
    if (!d->resultSet)
        return false;
    Status &st = d->st;
    try {
        if (d->resultSet->fetchNext(&st, d->out.data()) != IStatus::RESULT_OK) {
            close();
            return false;
        }
        const unsigned char *buf = d->out.data();
        for (size_t i = 0; i < d->eager.size(); ++i) {
            d->decoded[i] = d->eager[i];
            if (d->eager[i])
                d->row[i] = d->connection->readField(st, d->transaction, d->out.layout[i], buf);
        }
        d->onRow = true;
    } catch (const FbException &e) {
        const DbError error = d->connection->failure(e);
        close();
        throw error;
    } catch (...) {
        close();
        throw;
    }
    return true;
}

const Value &Cursor::value(int column) const
{
    static const Value none;
    if (!d->onRow || column < 0 || size_t(column) >= d->row.size())
        return none;
    if (!d->decoded[column]) {
        // Only columns read from the buffer are left for now: this neither calls the database nor fails.
        d->row[column] = d->connection->readField(d->st, d->transaction, d->out.layout[column], d->out.data());
        d->decoded[column] = true;
    }
    return d->row[column];
}

bool Cursor::isText(int column) const
{
    return column >= 0 && size_t(column) < d->out.layout.size() && data::isText(d->out.layout[size_t(column)]);
}

QByteArrayView Cursor::utf8(int column) const
{
    if (!d->onRow || !isText(column))
        return {};
    return textBytes(d->out.layout[column], d->out.data());
}

} // namespace data
