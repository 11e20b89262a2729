// What the program relies on the database to do: keys from generators,
// references guarded, dependent rows going with their parent.

#include "TestSupport.h"
#include "frame/Inicio.h"

#include <QTest>

using data::DbError;
using data::SqlStatement;
using data::Value;

namespace {
// Suits queries that give exactly one row with one number, which is what the callers pass:
// count(*) and gen_id read from rdb$database. Anything beyond the first column of the first row is
// ignored.
qint64 scalar(const SqlStatement &s)
{
    const auto t = conexao.query(s);
    return t->rows.value(0).value(0).toInt();
}
// Turns the outcome of a statement into a number that can be compared. Database error codes such
// as -803 and -530 are negative, so 0 can stand for success. A statement that succeeds really
// takes effect, and an exception other than DbError passes through to the test.
int sqlCodeOf(const SqlStatement &s)
{
    try {
        conexao.execute(s);
    } catch (const DbError &e) {
        return e.sqlCode();
    }
    return 0;
}
// Names only the client and the moment, and lets the database choose the key, which comes back
// through the returning clause. Client 1 is the reserved row checked in reservedRows, so no setup
// is needed first. A call adds a row and uses up a key.
qint64 newOrder()
{
    return conexao
        .executeReturning(SqlStatement(
            "insert into ordem (ncliente, ddata, thora) values (1, current_date, current_time) returning ncodigo"))
        .toInt();
}
} // namespace

// Many statements below write generated keys as literal numbers, such as city 2 or order 1. They
// hold only if each test, and each data row of a test, starts with just the reserved rows and with
// generators that have given nothing beyond them. A new reserved row in one of these tables would
// shift those numbers.
class TestSchema : public testing::ProgramTest
{
    Q_OBJECT
private slots:

    void reservedRows();
    void keyGivenByInsertIsOverridden_data();
    void keyGivenByInsertIsOverridden();
    void abandonedKeyIsNotGivenAgain();
    void previewShowsNextKey();
    void duplicateKeyIs803();
    void deletingRowInUseIs530_data();
    void deletingRowInUseIs530();
    void dependentRowsGoWithParent_data();
    void dependentRowsGoWithParent();
    void orderWithInstalmentsCannotBeDeleted();
    void viewsExposeWhatWindowsRead();
    void keysPass32767();
};

void TestSchema::reservedRows()
{
    // The rs recordset is opened again by other tests, so each use here ends with a close before
    // the next open.
    rs.open(SqlStatement("select cdescricao, nparcela from condicao_pagto where ncodigo = 1"), conexao);
    QCOMPARE(rs.field(u"cdescricao").toString(), QStringLiteral("A vista"));
    QCOMPARE(rs.field(u"nparcela").toInt(), 1);
    rs.close();
    QCOMPARE(scalar(SqlStatement("select count(*) from cliente where ncodigo = 1")), 1);
    QCOMPARE(scalar(SqlStatement("select count(*) from cidade where ncodigo = 1")), 1);
    // Both keys are checked because the link matters: the establishment pointing at city 1 is what
    // makes deleting that city fail in deletingRowInUseIs530 without any setup.
    QCOMPARE(scalar(SqlStatement("select count(*) from estabelecimento where ncodigo = 1 and ncidade = 1")), 1);
}

// Covers the ways an insert can treat the key column: a value of its own, zero, null, or leaving
// the column out. All four rows share one expected result, so the data holds only the statement.
void TestSchema::keyGivenByInsertIsOverridden_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("a number") << QStringLiteral("insert into cidade values (77, 'Xique-Xique', 'BA') returning ncodigo");
    QTest::newRow("zero") << QStringLiteral("insert into cidade values (0, 'Xique-Xique', 'BA') returning ncodigo");
    QTest::newRow("null") << QStringLiteral("insert into cidade values (null, 'Xique-Xique', 'BA') returning ncodigo");
    QTest::newRow("nothing") << QStringLiteral("insert into cidade (cnome, cuf) values ('Xique-Xique', 'BA') returning ncodigo");
}

void TestSchema::keyGivenByInsertIsOverridden()
{
    QFETCH(QString, statement);
    // City 1 is reserved, so the generator gives 2 next. The row that asks for 77 must also come
    // back as 2, which shows that the number sent is replaced and not merely used when it is
    // missing.
    QCOMPARE(conexao.executeReturning(SqlStatement(statement)).toInt(), 2);
    // Looks the row up again, so that the key handed back is shown to be the key stored.
    QCOMPARE(scalar(SqlStatement("select count(*) from cidade where ncodigo = 2")), 1);
}

// Tells a generator apart from a key computed as the highest one plus one. With client 1 reserved,
// the new client gets 2 and is deleted; the next must get 3, where highest plus one would give 2 a
// second time and let old references point at a different client.
void TestSchema::abandonedKeyIsNotGivenAgain()
{
    const qint64 first = newOrder();
    conexao.execute(SqlStatement("delete from ordem where ncodigo = ?", {first}));
    QCOMPARE(newOrder(), first + 1);
    const qint64 client = conexao.executeReturning(
        SqlStatement("insert into cliente (ncidade) values (1) returning ncodigo")).toInt();
    conexao.execute(SqlStatement("delete from cliente where ncodigo = ?", {client}));
    QCOMPARE(conexao.executeReturning(SqlStatement("insert into cliente (ncidade) values (1) returning ncodigo")).toInt(),
             client + 1);
}

void TestSchema::previewShowsNextKey()
{
    // A step of 0 makes gen_id return the last key given without moving the generator, so the next
    // key is that number plus one. After the reserved city this gives 1 + 1 = 2.
    const qint64 preview = scalar(SqlStatement("select gen_id(codigo_cidade, 0) from rdb$database")) + 1;
    QCOMPARE(scalar(SqlStatement("select gen_id(codigo_cidade, 0) + 1 from rdb$database")), preview); // not advanced
    // The preview reserves nothing. It matches here because no other insert into cidade comes
    // between the reading and this one.
    QCOMPARE(conexao.executeReturning(SqlStatement("insert into cidade (cnome, cuf) values ('A', 'SP') returning ncodigo"))
                 .toInt(),
             preview);
}

void TestSchema::duplicateKeyIs803()
{
    // Unlike cidade, this table keeps the key it is sent. Were the 1 replaced by a generated key,
    // the insert would succeed and sqlCodeOf would return 0 instead of the unique key error.
    QCOMPARE(sqlCodeOf(SqlStatement("insert into estabelecimento (ncodigo, ncidade) values (1, 1)")), -803);
}

// Each setup is a list of statements separated by semicolons, run in order, so parents are
// inserted before the rows that refer to them. The split knows nothing of SQL quoting, so a text
// value in a setup must not contain a semicolon.
void TestSchema::deletingRowInUseIs530_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("deletion");
    // The empty setup yields no statements at all: the reserved establishment already uses city 1.
    QTest::newRow("city used by the establishment") << QString() << QStringLiteral("delete from cidade where ncodigo = 1");
    QTest::newRow("city used by a client")
        << QStringLiteral("insert into cidade values (null, 'Bauru', 'SP'); update estabelecimento set ncidade = 2; "
                          "insert into cliente (ncidade) values (2)")
        << QStringLiteral("delete from cidade where ncodigo = 2");
    // The inserted client gets key 2, since 1 is reserved, and both the quote and the deletion
    // rely on that number.
    QTest::newRow("client with documents") << QStringLiteral("insert into cliente (ncidade) values (1); "
                                                             "insert into orcamento (ncliente, ddata, thora) values (2, current_date, current_time)")
                                           << QStringLiteral("delete from cliente where ncodigo = 2");
    // Condition 1 is the reserved "A vista", so the one inserted here is 2.
    QTest::newRow("condition used by an order")
        << QStringLiteral("insert into condicao_pagto values (null, '030', 1); "
                          "insert into ordem (ncliente, ddata, thora, ncondicao) values (1, current_date, current_time, 2)")
        << QStringLiteral("delete from condicao_pagto where ncodigo = 2");
    // An order item needs an order, a machine and a technician, and the machine needs a type,
    // hence the long chain. These tables start without rows, so the first insert into each gets
    // key 1.
    QTest::newRow("technician named by an item")
        << QStringLiteral("insert into tecnico (cfantasia, ncidade) values ('Ana', 1); "
                          "insert into equipamento values (null, 'Impressora'); "
                          "insert into equipamento_cliente values (null, 1, 1, 'HP 1'); "
                          "insert into ordem (ncliente, ddata, thora) values (1, current_date, current_time); "
                          "insert into item_ordem values (null, 1, 1, 'Limpeza', 10, 1)")
        << QStringLiteral("delete from tecnico where ncodigo = 1");
    // The refusal comes from the machine. A type that no machine uses can be deleted, and takes
    // its properties with it, as dependentRowsGoWithParent shows.
    QTest::newRow("equipment type used by a machine")
        << QStringLiteral("insert into equipamento values (null, 'Monitor'); insert into equipamento_cliente values (null, 1, 1, 'LG')")
        << QStringLiteral("delete from equipamento where ncodigo = 1");
    // A property goes when its type is deleted, but deleting the property itself is refused while
    // a machine holds a value for it.
    QTest::newRow("property with values")
        << QStringLiteral("insert into equipamento values (null, 'Monitor'); insert into propriedade values (null, 1, 'Cor'); "
                          "insert into equipamento_cliente values (null, 1, 1, 'LG'); "
                          "insert into propriedade_equipamento_cliente values (1, 1, 'Preto')")
        << QStringLiteral("delete from propriedade where ncodigo = 1");
}

void TestSchema::deletingRowInUseIs530()
{
    QFETCH(QString, setup);
    QFETCH(QString, deletion);
    // The setup runs directly and not through sqlCodeOf, so an error in it surfaces as an
    // exception and cannot be mistaken for the refusal the test expects.
    for (const QString &s : setup.split(u';', Qt::SkipEmptyParts))
        conexao.execute(SqlStatement(s.trimmed()));
    QCOMPARE(sqlCodeOf(SqlStatement(deletion)), -530);
    QTest::newRow("instalment with a settlement")
        << QStringLiteral("insert into ordem (ncliente, ddata, thora) values (1, current_date, current_time); "
                          "insert into conta_receber values (null, 1, '1/1', 50, 0, current_date, 0); "
                          "insert into baixa_conta_receber values (null, 1, 20, 0, 0, 0, 'P', '', current_timestamp)")
        << QStringLiteral("delete from conta_receber");
}

// The deletions carry no where clause, since the setup creates a single parent row in a table that
// starts empty. The third column is a bare table name, which the test joins into its count query.
void TestSchema::dependentRowsGoWithParent_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("deletion");
    QTest::addColumn<QString>("dependent");
    QTest::newRow("intake items")
        << QStringLiteral("insert into entrada_equipamento (ncodigo, ncliente, ddata, thora) values (null, 1, current_date, current_time); "
                          "insert into item_da_entrada values (null, 1, 'Notebook', 'Não liga')")
        << QStringLiteral("delete from entrada_equipamento") << QStringLiteral("item_da_entrada");
    QTest::newRow("quote items")
        << QStringLiteral("insert into equipamento values (null, 'Monitor'); insert into equipamento_cliente values (null, 1, 1, 'LG'); "
                          "insert into orcamento values (null, 1, current_date, current_time, 0, '', 0, 1); "
                          "insert into item_orcamento values (null, 1, 1, 'Troca de fonte', 120)")
        << QStringLiteral("delete from orcamento") << QStringLiteral("item_orcamento");
    // The same item row that keeps its technician from being deleted disappears without protest
    // when its order is deleted.
    QTest::newRow("order items")
        << QStringLiteral("insert into tecnico (cfantasia, ncidade) values ('Ana', 1); insert into equipamento values (null, 'Monitor'); "
                          "insert into equipamento_cliente values (null, 1, 1, 'LG'); "
                          "insert into ordem (ncliente, ddata, thora) values (1, current_date, current_time); "
                          "insert into item_ordem values (null, 1, 1, 'Limpeza', 10, 1)")
        << QStringLiteral("delete from ordem") << QStringLiteral("item_ordem");
    QTest::newRow("properties of a type")
        << QStringLiteral("insert into equipamento values (null, 'Monitor'); insert into propriedade values (null, 1, 'Cor')")
        << QStringLiteral("delete from equipamento") << QStringLiteral("propriedade");
    // The value row refers both to a machine and to a property. Deleting the machine removes it,
    // while deleting the property is refused.
    QTest::newRow("values of a machine")
        << QStringLiteral("insert into equipamento values (null, 'Monitor'); insert into propriedade values (null, 1, 'Cor'); "
                          "insert into equipamento_cliente values (null, 1, 1, 'LG'); "
                          "insert into propriedade_equipamento_cliente values (1, 1, 'Preto')")
        << QStringLiteral("delete from equipamento_cliente") << QStringLiteral("propriedade_equipamento_cliente");
}

void TestSchema::dependentRowsGoWithParent()
{
    QFETCH(QString, setup);
    QFETCH(QString, deletion);
    QFETCH(QString, dependent);
    for (const QString &s : setup.split(u';', Qt::SkipEmptyParts))
        conexao.execute(SqlStatement(s.trimmed()));
    // The count of 1 before the deletion proves that the setup stored the dependent row; without
    // it, the 0 afterwards could come from a table that was empty all along. The name is
    // concatenated because a table name cannot be bound to a question mark.
    QCOMPARE(scalar(SqlStatement(QStringLiteral("select count(*) from ") + dependent)), 1);
    conexao.execute(SqlStatement(deletion));
    QCOMPARE(scalar(SqlStatement(QStringLiteral("select count(*) from ") + dependent)), 0);
}

// Instalments guard their order, whereas its items go with it. The deletion is tried twice, with
// the instalment and after removing it, so the instalment is shown to be the sole obstacle.
void TestSchema::orderWithInstalmentsCannotBeDeleted()
{
    const qint64 order = newOrder();
    conexao.execute(SqlStatement("insert into conta_receber values (null, ?, '1/1', 50, 0, current_date, 0)", {order}));
    QCOMPARE(sqlCodeOf(SqlStatement("delete from ordem where ncodigo = ?", {order})), -530);
    conexao.execute(SqlStatement("delete from conta_receber where nordem = ?", {order}));
    // The 0 means the order was really deleted, not just that it could be.
    QCOMPARE(sqlCodeOf(SqlStatement("delete from ordem where ncodigo = ?", {order})), 0);
}

void TestSchema::viewsExposeWhatWindowsRead()
{
    const qint64 order = newOrder();
    // Two instalments of one order, meant to land in different views: this one with 0 in its fifth
    // value and 30.50 of 100 settled, the next with 1 there and its full 100 settled.
    const Value open = conexao.executeReturning(SqlStatement(
        "insert into conta_receber values (null, ?, '1/2', 100, 0, '2013-03-10', 0) returning ncodigo", {order}));
    const Value paid = conexao.executeReturning(SqlStatement(
        "insert into conta_receber values (null, ?, '2/2', 100, 1, '2013-04-10', 0) returning ncodigo", {order}));
    conexao.execute(SqlStatement("insert into baixa_conta_receber values (null, ?, 30.5, 0, 0, 0, 'P', '', '2013-03-01 10:00:00')", {open}));
    conexao.execute(SqlStatement("insert into baixa_conta_receber values (null, ?, 100, 0, 0, 0, 'I', '', '2013-04-02 11:00:00')", {paid}));

    rs.open(SqlStatement("select * from view_contas_a_receber order by vencimento"), conexao);
    // Both instalments have a settlement by now, so a single record shows that having one is not
    // enough to leave this view.
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.field(u"codigo_conta").toInt(), open.toInt());
    QCOMPARE(rs.field(u"nome_cliente").toString(), QStringLiteral("Consumidor"));
    QCOMPARE(rs.field(u"codigo_cliente").toInt(), 1);
    QCOMPARE(rs.field(u"vencimento").toDate(), QDate(2013, 3, 10));
    QCOMPARE(rs.field(u"parcela").toString(), QStringLiteral("1/2"));
    // Two fixed decimals make the comparison independent of how the amount was written: 30.5 goes
    // in and 30.50 is expected.
    QCOMPARE(rs.field(u"valor_parcela").toDecimal().toPlainString(2), QStringLiteral("100.00"));
    QCOMPARE(rs.field(u"valor_pago").toDecimal().toPlainString(2), QStringLiteral("30.50"));
    rs.close();

    rs.open(SqlStatement("select * from view_contas_recebidas"), conexao);
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.field(u"codigo_conta").toInt(), paid.toInt());
    QCOMPARE(rs.field(u"total").toDecimal().toPlainString(2), QStringLiteral("100.00"));
    QCOMPARE(rs.field(u"data_baixa").toDateTime(), QDateTime(QDate(2013, 4, 2), QTime(11, 0)));
    // These columns are checked just for being present and filled. The column name is passed as
    // the message, so a failure tells which one it was.
    for (const char *c : {"codigo_cliente", "nome_cliente", "vencimento", "valor_parcela", "parcela", "codigo_entrada"})
        QVERIFY2(!rs.field(QString::fromUtf8(c)).isNull(), c);
    rs.close();

    // An instalment without settlements shows zero paid, never an empty value.
    conexao.execute(SqlStatement("insert into conta_receber values (null, ?, '1/1', 10, 0, '2013-05-01', 0)", {order}));
    // The due date singles out the new instalment, as the first open one is still in the view with
    // its date in March.
    rs.open(SqlStatement("select valor_pago from view_contas_a_receber where vencimento = '2013-05-01'"), conexao);
    QCOMPARE(rs.field(u"valor_pago").toDecimal(), data::Decimal());
    // Checked apart from the amount, so that a null read as zero cannot pass for a sum of zero.
    QVERIFY(!rs.field(u"valor_pago").isNull());
    rs.close();

    // The other views answer with the columns the reports and the history select on.
    for (const char *q : {"select codigo, data, servico, valor, equipamento_cliente from servico_equipamento",
                          "select codigo_ordem from view_ordem where codigo_ordem = 1",
                          "select data, codigo_tecnico, codigo_cliente from servico_por_tecnico "
                          "where data between '2013-01-01' and '2013-01-31'"})
        conexao.query(SqlStatement(q));
    // The queries above only have to run, whereas this one checks a row. The order has three
    // instalments and no items by now, and must still appear exactly once.
    QCOMPARE(scalar(SqlStatement("select count(*) from view_ordem where codigo_ordem = ?", {order})), 1);
}

void TestSchema::keysPass32767()
{
    // The generator holds the last key given, so setting it to 40000 makes 40001 the next. That is
    // above 32767, the limit of a signed 16-bit number; cut to 16 bits it would come back as 40001
    // - 65536 = -25535.
    conexao.execute(SqlStatement("set generator codigo_cidade to 40000"));
    QCOMPARE(conexao.executeReturning(SqlStatement("insert into cidade (cnome, cuf) values ('Grande', 'SP') returning ncodigo"))
                 .toInt(),
             40001);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
