#pragma once

// The bare cost of reading rows: the raw Firebird object API, with no layer
// of ours in between. It attaches to the file, runs a statement written in
// the bench in a read-only read-committed transaction (as Firebird's own
// examples do) and hands every fetched row to the bench, which decodes what
// it needs from the message buffer.

#include "data/Decimal.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <cstring>

class RawFetch
{
public:
    // Reads the columns of the row just fetched.
    class Row
    {
    public:
        bool isNull(int i) const { return *reinterpret_cast<const short *>(m_buf + m_nulls[i]) != 0; }
        unsigned type(int i) const { return m_types[i]; }
        QString text(int i) const
        {
            unsigned short len;
            std::memcpy(&len, m_buf + m_offsets[i], 2);
            return QString::fromUtf8(reinterpret_cast<const char *>(m_buf + m_offsets[i] + 2), len);
        }
        qint64 whole(int i) const
        {
            const unsigned char *p = m_buf + m_offsets[i];
            switch (m_types[i]) {
            case SQL_SHORT: { short x; std::memcpy(&x, p, 2); return x; }
            case SQL_LONG: { qint32 x; std::memcpy(&x, p, 4); return x; }
            default: { qint64 x; std::memcpy(&x, p, 8); return x; }
            }
        }
        data::Decimal decimal(int i) const { return data::Decimal::fromScaled(whole(i), m_scales[i]); }
        QDate date(int i) const
        {
            ISC_DATE d;
            std::memcpy(&d, m_buf + m_offsets[i], 4);
            unsigned y, m, day;
            m_util->decodeDate(d, &y, &m, &day);
            return QDate(int(y), int(m), int(day));
        }
        int count() const { return int(m_types.size()); }

    private:
        friend class RawFetch;
        const unsigned char *m_buf = nullptr;
        Firebird::IUtil *m_util = nullptr;
        QList<unsigned> m_offsets, m_nulls, m_types;
        QList<int> m_scales;
    };

    explicit RawFetch(const QString &path)
    {
        using namespace Firebird;
        m_master = fb_get_master_interface();
        ThrowStatusWrapper st(m_master->getStatus());
        IXpbBuilder *dpb = m_master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_password, "masterkey");
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        IProvider *provider = m_master->getDispatcher();
        m_attachment = provider->attachDatabase(&st, QFile::encodeName(path).constData(), dpb->getBufferLength(&st),
                                                dpb->getBuffer(&st));
        provider->release();
        dpb->dispose();
        st.dispose();
    }
    ~RawFetch()
    {
        Firebird::ThrowStatusWrapper st(m_master->getStatus());
        m_attachment->detach(&st);
        st.dispose();
    }
    RawFetch(const RawFetch &) = delete;
    RawFetch &operator=(const RawFetch &) = delete;

    // Runs `sql` (no parameters) and calls onRow(const Row &) for each row, at
    // most `limit` rows when limit >= 0; returns the number of rows fetched.
    template<typename OnRow>
    int walk(const char *sql, OnRow &&onRow, int limit = -1)
    {
        using namespace Firebird;
        ThrowStatusWrapper st(m_master->getStatus());
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                            isc_tpb_rec_version};
        ITransaction *tra = m_attachment->startTransaction(&st, sizeof tpb, tpb);
        IStatement *stmt = m_attachment->prepare(&st, tra, 0, sql, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = stmt->getOutputMetadata(&st);
        Row row;
        row.m_util = m_master->getUtilInterface();
        const unsigned n = meta->getCount(&st);
        for (unsigned i = 0; i < n; ++i) {
            row.m_offsets << meta->getOffset(&st, i);
            row.m_nulls << meta->getNullOffset(&st, i);
            row.m_types << (meta->getType(&st, i) & ~1u);
            row.m_scales << meta->getScale(&st, i);
        }
        QByteArray buffer(int(meta->getMessageLength(&st)), '\0');
        row.m_buf = reinterpret_cast<const unsigned char *>(buffer.constData());
        IResultSet *cursor = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        int rows = 0;
        while ((limit < 0 || rows < limit) && cursor->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
            onRow(row);
            ++rows;
        }
        cursor->close(&st);
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
        st.dispose();
        return rows;
    }

    // The texts of the rows as a list shows them: every value as text, one
    // flat list of cells; at most `limit` rows when limit >= 0.
    QList<QString> texts(const char *sql, int limit = -1)
    {
        QList<QString> cells;
        walk(
            sql,
            [&](const Row &r) {
                for (int i = 0; i < r.count(); ++i) {
                    if (r.isNull(i))
                        cells << QString();
                    else if (r.type(i) == SQL_VARYING)
                        cells << r.text(i);
                    else
                        cells << QString::number(r.whole(i));
                }
            },
            limit);
        return cells;
    }

private:
    Firebird::IMaster *m_master = nullptr;
    Firebird::IAttachment *m_attachment = nullptr;
};
