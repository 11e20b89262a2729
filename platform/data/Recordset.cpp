/*
 * Keeps the fetched table and a row index, m_pos, that runs from -1 (before the first row) to
 * recordCount() (past the last). The moves change only the index, and both field() overloads check
 * it through requireRow() before touching the table. Faults leave as DbError.
 */
#include "Recordset.h"

namespace data {

namespace {
// The codes are the engine's own for the same cursor faults.
constexpr int CursorAlreadyOpen = -502;
constexpr int CursorNotOpen = -501;
constexpr int NoCurrentRecord = -508;
constexpr int ColumnUnknown = -206;

[[noreturn]] void fail(int sqlCode, const QString &what) { throw DbError::withCode(sqlCode, what); }
} // namespace

void Recordset::open(const SqlStatement &statement, Connection &connection)
{
    if (isOpen())
        fail(CursorAlreadyOpen, QStringLiteral("O conjunto de registros já está aberto."));
    // If the query throws, m_table is still null, so the set stays closed.
    m_table = connection.query(statement);
    m_pos = 0;
}

void Recordset::close()
{
    m_table.reset();
    m_pos = 0;
}

int Recordset::recordCount() const { return isOpen() ? int(m_table->rows.size()) : 0; }
// An empty or closed set is at eof and bof at once, so neither moveNext() nor movePrevious() can
// leave it.
bool Recordset::eof() const { return !isOpen() || m_pos >= recordCount(); }
bool Recordset::bof() const { return !isOpen() || m_pos < 0 || recordCount() == 0; }

void Recordset::moveNext()
{
    if (eof())
        fail(NoCurrentRecord, QStringLiteral("Fim do conjunto de registros."));
    ++m_pos;
}

void Recordset::movePrevious()
{
    if (bof())
        fail(NoCurrentRecord, QStringLiteral("Início do conjunto de registros."));
    // From the first row this steps to -1, which is bof; from past the end it returns to the last
    // row.
    --m_pos;
}

void Recordset::moveFirst() { m_pos = 0; }
void Recordset::moveLast() { m_pos = qMax(0, recordCount() - 1); }

void Recordset::requireRow() const
{
    if (!isOpen())
        fail(CursorNotOpen, QStringLiteral("O conjunto de registros está fechado."));
    if (m_pos < 0 || m_pos >= recordCount())
        fail(NoCurrentRecord, QStringLiteral("Não há registro atual."));
}

const Value &Recordset::field(QStringView name) const
{
    // Must come first: it also proves m_table is not null.
    requireRow();
    const int i = m_table->columnIndex(name);
    if (i < 0)
        fail(ColumnUnknown, QStringLiteral("Campo não encontrado: %1").arg(name));
    return m_table->rows.value(m_pos, i);
}

const Value &Recordset::field(int index) const
{
    requireRow();
    if (index < 0 || index >= fieldCount())
        fail(ColumnUnknown, QStringLiteral("Campo não encontrado: %1").arg(index));
    return m_table->rows.value(m_pos, index);
}

int Recordset::fieldCount() const { return isOpen() ? int(m_table->columns.size()) : 0; }
QString Recordset::fieldName(int index) const { return isOpen() ? m_table->columns.value(index) : QString(); }

} // namespace data
