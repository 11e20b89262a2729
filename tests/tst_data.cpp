// The data layer against a real database: bound values round-trip exactly,
// keys come back from their insert, errors carry the database's code.

#include "TestSupport.h"
#include "frame/Inicio.h"

#include <QTest>
#include <QThread>

using data::Connection;
using data::DbError;
using data::Decimal;
using data::SqlStatement;
using data::Value;

// The tests rely on the starting data: one city with code 1, one client with code 1 and an
// establishment with code 1. That is why the first city a test inserts gets code 2 and a count
// after one insert is 2. The program's connection and recordset, conexao and rs, are shared, so a
// test closes rs before it opens it again.
class TestData : public testing::ProgramTest
{
    Q_OBJECT
private slots:

    void textRoundTrips_data();
    void textRoundTrips();
    void decimalIsExact_data();
    void decimalIsExact();
    void datesAndTimes();
    void nullsBindAndRead();
    void returnedKeyIsSeenAtOnceByAnotherConnection();
    void errorTextCarriesCodeAfterFirstEquals_data();
    void errorTextCarriesCodeAfterFirstEquals();
    void failedStatementLeavesConnectionUsable();
    void recordsetWalksCountsAndReadsByName();
    void explicitTransactionRollsBackWhole();
    void wrongNumberOfValuesIsAnError();
    void longTextIsNeverStoredCut_data();
    void longTextIsNeverStoredCut();
    void longTextReachesABlobWhole();
    void connectionsComeAndGoOnManyThreads();
    void recordsetErrorsCarryTheCode_data();
    void recordsetErrorsCarryTheCode();
    void queriesRunReadOnlyReadCommitted_data();
    void queriesRunReadOnlyReadCommitted();
    void cursorReadsRowsOneAtATime();
    void cursorEndsWithItsConnection();
    void cursorRefusesWhatIsNotAQuery();
    void cursorTextBytesAgreeWithValues_data();
    void cursorTextBytesAgreeWithValues();
    void cursorValuesAreOfTheRowLastRead();
};

// Each text travels as a bound value. The apostrophe and the SQL-looking row would break or change
// a statement built by joining strings.
void TestData::textRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << QStringLiteral("D'Ávila's");
    QTest::newRow("accents") << QStringLiteral("São João do Piauí - Ação");
    QTest::newRow("sql-looking") << QStringLiteral("x'); delete from cidade; --");
    QTest::newRow("empty") << QString(u""_qs);
    QTest::newRow("full width") << QStringLiteral("ÇÃÕÉÍÓÚ").repeated(7).left(50);
}

void TestData::textRoundTrips()
{
    QFETCH(QString, text);
    const Value key = conexao.executeReturning(
        SqlStatement("insert into cidade (cnome, cuf) values (?, ?) returning ncodigo", {text, QStringLiteral("SP")}));
    rs.open(SqlStatement("select cnome from cidade where ncodigo = ?", {key}), conexao);
    QCOMPARE(rs.recordCount(), 1);
    // The column was selected in lower case and is asked for in capitals: names are matched
    // without regard to case.
    QCOMPARE(rs.field(u"CNOME").toString(), text);
    rs.close();
    // Nothing else was touched by a text that looks like SQL.
    rs.open(SqlStatement("select count(*) from cidade"), conexao);
    // The starting city and the one just inserted. Had the text been run as SQL, the cities would
    // be gone.
    QCOMPARE(rs.field(0).toInt(), 2);
    rs.close();
}

// All samples are written with exactly four places, since the test also compares the printed form:
// 10 has to come back as 10.0000. The negative one has a whole part of 0, where a sign is easily
// lost.
void TestData::decimalIsExact_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("four places") << QStringLiteral("1234.5678");
    QTest::newRow("negative") << QStringLiteral("-0.0001");
    QTest::newRow("large") << QStringLiteral("98765432109.9999");
    QTest::newRow("whole") << QStringLiteral("10.0000");
}

void TestData::decimalIsExact()
{
    QFETCH(QString, plain);
    Decimal d;
    QVERIFY(Decimal::parse(plain, &d));
    const Value order = conexao.executeReturning(SqlStatement(
        "insert into ordem (ncliente, ddata, thora, nvalor) values (1, current_date, current_time, ?) returning ncodigo",
        {d}));
    rs.open(SqlStatement("select nvalor from ordem where ncodigo = ?", {order}), conexao);
    // The type is checked before the value, so a column that arrived as a floating-point number
    // would fail here even if it happened to compare equal.
    QCOMPARE(rs.field(u"nvalor").type(), Value::Type::Decimal);
    QCOMPARE(rs.field(u"nvalor").toDecimal(), d);
    // Equal numbers could still print differently; this holds the number of places and the sign as
    // well.
    QCOMPARE(rs.field(u"nvalor").toDecimal().toPlainString(), plain);
    rs.close();
    // The database sees the same number: it compares equal to the literal.
    rs.open(SqlStatement(QStringLiteral("select count(*) from ordem where nvalor = %1").arg(plain)), conexao);
    QCOMPARE(rs.field(0).toInt(), 1);
    rs.close();
}

// The three inserts go in this order because each row needs the key of the one before: order,
// instalment, settlement.
void TestData::datesAndTimes()
{
    const QDate date(2013, 3, 12);
    const QTime time(14, 35, 7);
    const Value order = conexao.executeReturning(
        SqlStatement("insert into ordem (ncliente, ddata, thora) values (1, ?, ?) returning ncodigo", {date, time}));
    // The due date is bound as text in year-month-day form, not as a QDate, and must still be
    // stored as 12 April 2013; the other dates and times are bound as their own types.
    const Value instalment = conexao.executeReturning(SqlStatement(
        "insert into conta_receber (nordem, cparcela, nvalor_parcela, npago, dvencimento, nreservado) "
        "values (?, '1/1', 10, 0, ?, 0) returning ncodigo",
        {order, QStringLiteral("2013-04-12")}));
    const QDateTime stamp(QDate(2013, 4, 1), QTime(9, 30, 15));
    conexao.execute(SqlStatement(
        "insert into baixa_conta_receber (nconta_receber, nvalor_baixa, nforma_pagto, ndesconto, nacrescimo, "
        "ctipo_baixa, cobs, ddata_baixa) values (?, 10, 0, 0, 0, 'I', '', ?)",
        {instalment, stamp}));
    rs.open(SqlStatement("select o.ddata, o.thora, c.dvencimento, b.ddata_baixa from ordem o "
                         "join conta_receber c on c.nordem = o.ncodigo "
                         "join baixa_conta_receber b on b.nconta_receber = c.ncodigo"),
            conexao);
    QCOMPARE(rs.field(u"ddata").toDate(), date);
    QCOMPARE(rs.field(u"thora").toTime(), time);
    QCOMPARE(rs.field(u"dvencimento").toDate(), QDate(2013, 4, 12));
    QCOMPARE(rs.field(u"ddata_baixa").toDateTime(), stamp);
    rs.close();
}

void TestData::nullsBindAndRead()
{
    conexao.execute(SqlStatement("update cliente set cobs = ? where ncodigo = 1", {Value()}));
    rs.open(SqlStatement("select cobs from cliente where ncodigo = 1"), conexao);
    QVERIFY(rs.field(u"cobs").isNull());
    // A null reads as empty text, so toString() cannot tell it from a stored empty one; code that
    // cares has to ask isNull().
    QCOMPARE(rs.field(u"cobs").toString(), QString());
    rs.close();
}

// With no Transaction open, a statement commits by itself before the call returns. If the insert's
// transaction stayed open, the other connection would not find the row.
void TestData::returnedKeyIsSeenAtOnceByAnotherConnection()
{
    Connection other;
    banco().connectWorkstation(other);
    const int key = int(conexao.executeReturning(
        SqlStatement("insert into cidade (cnome, cuf) values ('Campinas', 'SP') returning ncodigo")).toInt());
    QCOMPARE(key, 2);
    const auto seen = other.query(SqlStatement("select cnome from cidade where ncodigo = ?", {key}));
    QCOMPARE(seen->rows.size(), 1);
    QCOMPARE(seen->rows[0][0].toString(), QStringLiteral("Campinas"));
    // And the other connection can change it at once: nothing holds the row.
    QCOMPARE(other.execute(SqlStatement("update cidade set cuf = 'MG' where ncodigo = ?", {key})), 1);
}

// Each row provokes a different refusal: a duplicate key, a row still referred to, an exception
// raised by the database itself and a table that does not exist. The code and a piece of the
// message are both checked.
void TestData::errorTextCarriesCodeAfterFirstEquals_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("part");
    QTest::newRow("duplicate") << QStringLiteral("insert into estabelecimento (ncodigo, ncidade) values (1, 1)") << -803
                               << QStringLiteral("PRIMARY or UNIQUE KEY");
    QTest::newRow("in use") << QStringLiteral("delete from cidade where ncodigo = 1") << -530
                            << QStringLiteral("FOREIGN KEY");
    QTest::newRow("exception") << QStringLiteral("insert into conta_receber (nordem, cparcela, nvalor_parcela, npago, "
                                                 "dvencimento, nreservado) values (?, '1/1', -1, 0, current_date, 0)")
                               << -836 << QStringLiteral("{ini}O valor da parcela não pode ser negativo.{ini}");
    QTest::newRow("unknown table") << QStringLiteral("select * from nada") << -204 << QStringLiteral("NADA");
}

void TestData::errorTextCarriesCodeAfterFirstEquals()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    QFETCH(QString, part);
    QList<Value> params;
    // The statement with a placeholder is the negative instalment. It gets a real order, so that
    // the refusal comes from the amount and not from a missing order.
    if (statement.contains(u'?'))
        params.append(conexao.executeReturning(SqlStatement(
            "insert into ordem (ncliente, ddata, thora) values (1, current_date, current_time) returning ncodigo")));
    try {
        conexao.execute(SqlStatement(statement, params));
        QFAIL("the statement should have failed");
    } catch (const DbError &e) {
        QCOMPARE(e.sqlCode(), code);
        const QString text = e.text();
        const int eq = int(text.indexOf(u'='));
        QVERIFY(eq > 0);
        // The code is what stands between the first "=" and the first ":". In "SQLCODE=-803: ..."
        // these are at 7 and 12, so four characters from position 8 are taken: -803.
        QCOMPARE(text.mid(eq + 1, text.indexOf(u':') - eq - 1), QString::number(code));
        QVERIFY2(text.contains(part), qPrintable(text));
    }
}

// The failed delete must not leave a transaction open or the connection unusable: the next
// statement runs at once and changes its one row.
void TestData::failedStatementLeavesConnectionUsable()
{
    QVERIFY_THROWS_EXCEPTION(DbError, conexao.execute(SqlStatement("delete from cidade where ncodigo = 1")));
    QCOMPARE(conexao.execute(SqlStatement("update cidade set cuf = 'RJ' where ncodigo = 1")), 1);
    rs.open(SqlStatement("select cuf from cidade where ncodigo = 1"), conexao);
    QCOMPARE(rs.field(u"cuf").toString(), QStringLiteral("RJ"));
    rs.close();
}

void TestData::recordsetWalksCountsAndReadsByName()
{
    // Inserted out of alphabetical order, so that the expected sequence can come from nothing but
    // the query's "order by".
    for (const char *name : {"Bauru", "Avaré", "Campinas"})
        conexao.execute(SqlStatement("insert into cidade (cnome, cuf) values (?, 'SP')", {QString::fromUtf8(name)}));
    // The starting city is left out by "ncodigo > 1". The column is then known by its alias, again
    // without regard to case.
    rs.open(SqlStatement("select ncodigo, cnome as Nome from cidade where ncodigo > 1 order by cnome"), conexao);
    QCOMPARE(rs.recordCount(), 3);
    QStringList names;
    while (!rs.eof()) {
        // Positions count from 1: on the first row no name has been collected yet, so 0 + 1 is
        // expected.
        QCOMPARE(rs.absolutePosition(), int(names.size()) + 1);
        names << rs.field(u"nome").toString();
        rs.moveNext();
    }
    QCOMPARE(names, QStringList({QStringLiteral("Avaré"), QStringLiteral("Bauru"), QStringLiteral("Campinas")}));
    // The loop has left the recordset past its last row, where reading a field is an error and not
    // a null.
    QVERIFY_THROWS_EXCEPTION(DbError, rs.field(u"nome"));
    // Going back to a real row first makes sure that the next error comes from the unknown column
    // name and not from the position.
    rs.moveFirst();
    QVERIFY_THROWS_EXCEPTION(DbError, rs.field(u"sem_coluna"));
    rs.close();
    QVERIFY(!rs.isOpen());
}

void TestData::explicitTransactionRollsBackWhole()
{
    {
        // While this object lives, statements on the connection no longer commit one by one. The
        // refused delete does not end the transaction: the insert before it is still pending and
        // is undone by the destructor.
        data::Transaction t(conexao);
        conexao.execute(SqlStatement("insert into cidade (cnome, cuf) values ('Um', 'SP')"));
        QVERIFY_THROWS_EXCEPTION(DbError, conexao.execute(SqlStatement("delete from cidade where ncodigo = 1")));
        // not committed: leaving the scope rolls both back
    }
    rs.open(SqlStatement("select count(*) from cidade"), conexao);
    QCOMPARE(rs.field(0).toInt(), 1);
    rs.close();
    {
        // A new transaction on the same connection also shows that the one rolled back has really
        // ended. After commit() the destructor has nothing left to undo, so the second city stays.
        data::Transaction t(conexao);
        conexao.execute(SqlStatement("insert into cidade (cnome, cuf) values ('Dois', 'SP')"));
        t.commit();
    }
    rs.open(SqlStatement("select count(*) from cidade"), conexao);
    QCOMPARE(rs.field(0).toInt(), 2);
    rs.close();
}

// Two placeholders and one value: the statement is refused instead of running with the missing one
// taken as null.
void TestData::wrongNumberOfValuesIsAnError()
{
    QVERIFY_THROWS_EXCEPTION(DbError, conexao.execute(SqlStatement("update cidade set cnome = ? where ncodigo = ?",
                                                                   {QStringLiteral("X")})));
}

// The lengths sit where a 16-bit length or the limit of 32765 bytes would go wrong: 66036 - 65536
// = 500, and 65536 leaves 0. The last text has 16400 letters but 32800 bytes in UTF-8, so a check
// that counts letters would let it through.
void TestData::longTextIsNeverStoredCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("length wraps to 500") << QString(66036, u'a');
    QTest::newRow("length wraps to 0") << QString(65536, u'b');
    QTest::newRow("one byte past a varying string") << QString(32766, u'c');
    QTest::newRow("fewer letters than bytes") << QString(16400, u'ç');
}

// A text longer than any column but a blob holds is refused before the
// statement runs: the row keeps what it had, nothing cut is stored.
void TestData::longTextIsNeverStoredCut()
{
    QFETCH(QString, text);
    // The row starts with a known text, so that a cut or emptied value would show up afterwards.
    const Value intake = conexao.executeReturning(SqlStatement(
        "insert into entrada_equipamento (ncliente, cobs) values (1, 'antes') returning ncodigo"));
    try {
        conexao.execute(SqlStatement("update entrada_equipamento set cobs = ? where ncodigo = ?", {text, intake}));
        QFAIL("a text that cannot fit must be refused");
    } catch (const DbError &e) {
        // The data layer reports its own refusal with a code and text like those of a database
        // error, so callers handle both in one way.
        QCOMPARE(e.sqlCode(), -802);
        QVERIFY2(e.text().contains(QStringLiteral("longo demais")), qPrintable(e.text()));
    }
    rs.open(SqlStatement("select cobs from entrada_equipamento where ncodigo = ?", {intake}), conexao);
    QCOMPARE(rs.field(u"cobs").toString(), QStringLiteral("antes"));
    rs.close();
}

void TestData::longTextReachesABlobWhole()
{
    // The table is created and committed by this call, so the insert that follows can use it.
    conexao.execute(SqlStatement("create table nota_longa (ncodigo integer, ctexto blob sub_type text)"));
    // Twenty letters, three of them accented, make 23 bytes; 4000 times that is 92 000 bytes,
    // beyond both the 32765 of a varying string and what a 16-bit length can count.
    const QString text = QStringLiteral("Observação d'água - ").repeated(4000); // 80 000 letters, more bytes
    conexao.execute(SqlStatement("insert into nota_longa (ncodigo, ctexto) values (1, ?)", {text}));
    rs.open(SqlStatement("select ctexto, char_length(ctexto) as letras from nota_longa"), conexao);
    // The database counts the letters itself, so a text cut on its way in is told apart from one
    // cut while being read.
    QCOMPARE(rs.field(u"letras").toInt(), text.size());
    QCOMPARE(rs.field(u"ctexto").toString(), text);
    rs.close();
}

// Connections are made and ended on several threads at once (workstations of
// the server test): the process's list of them stays whole.
void TestData::connectionsComeAndGoOnManyThreads()
{
    QList<QThread *> threads;
    // Eight threads make and end 3000 pairs each, 48 000 connections in all. None is opened: what
    // is put under load is the entering and leaving of the shared list. The threads are first all
    // created and then started together so that they overlap.
    for (int t = 0; t < 8; ++t)
        threads << QThread::create([] {
            for (int i = 0; i < 3000; ++i) {
                Connection a, b;
            }
        });
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        // The time limit turns a deadlock into a failed test. A QThread must have finished before
        // it is deleted, so the order of these two lines matters.
        QVERIFY(t->wait(60000));
        delete t;
    }
    // The program's own connection is still known and still works.
    rs.open(SqlStatement("select count(*) from cidade"), conexao);
    QCOMPARE(rs.field(0).toInt(), 1);
    rs.close();
}

// The first number selects the misuse in the switch of the test function, the second is the code
// expected for it.
void TestData::recordsetErrorsCarryTheCode_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("code");
    QTest::newRow("opened twice") << 0 << -502;
    QTest::newRow("field past the end") << 1 << -508;
    QTest::newRow("move past the end") << 2 << -508;
    QTest::newRow("unknown column") << 3 << -206;
    QTest::newRow("closed") << 4 << -501;
}

void TestData::recordsetErrorsCarryTheCode()
{
    QFETCH(int, fault);
    QFETCH(int, code);
    const SqlStatement one("select cnome from cidade where ncodigo = 1");
    // Opened here for every case on a query with one row, so a single moveNext() already stands
    // past the end. That first step is allowed; reading a field there, or moving once more, is
    // what fails.
    rs.open(one, conexao);
    try {
        switch (fault) {
        case 0: rs.open(one, conexao); break;
        case 1: rs.moveNext(); rs.field(u"cnome"); break;
        case 2: rs.moveNext(); rs.moveNext(); break;
        case 3: rs.field(u"sem_coluna"); break;
        case 4: rs.close(); rs.field(0); break;
        }
        QFAIL("the recordset should have refused");
    } catch (const DbError &e) {
        QCOMPARE(e.sqlCode(), code);
        QVERIFY2(e.text().startsWith(QStringLiteral("SQLCODE=%1: ").arg(code)), qPrintable(e.text()));
    }
    // Closing has to work in the "closed" case too, where the recordset is closed already. In the
    // others it is needed: rs is shared, and left open it would make the next row fail with -502
    // on its first open.
    rs.close();
}

// Result sets and cursors start their transactions separately, so both ways are checked.
void TestData::queriesRunReadOnlyReadCommitted_data()
{
    QTest::addColumn<bool>("cursor");
    QTest::newRow("result set") << false;
    QTest::newRow("cursor") << true;
}

// The transaction a query runs in, as the database's monitoring tables see it:
// read only (1), read committed with record versions (isolation mode 2).
void TestData::queriesRunReadOnlyReadCommitted()
{
    QFETCH(bool, cursor);
    // The query looks up the very transaction it runs in, so it gives exactly one row whatever
    // other connections are doing.
    const SqlStatement own("select mon$read_only, mon$isolation_mode from mon$transactions "
                           "where mon$transaction_id = current_transaction");
    QList<qint64> seen;
    if (cursor) {
        data::Cursor c;
        c.open(own, conexao);
        QVERIFY(c.next());
        seen << c.value(0).toInt() << c.value(1).toInt();
    } else {
        const auto t = conexao.query(own);
        QCOMPARE(t->rows.size(), 1);
        seen << t->rows[0][0].toInt() << t->rows[0][1].toInt();
    }
    QCOMPARE(seen, QList<qint64>({1, 2}));

    // A statement that writes still writes, through query() too ("insert ... returning").
    const auto inserted =
        conexao.query(SqlStatement("insert into cidade (cnome, cuf) values ('Itu', 'SP') returning ncodigo"));
    QCOMPARE(inserted->rows[0][0].toInt(), 2);
    Connection other;
    banco().connectWorkstation(other);
    // Read through a second connection, so the row counts as written only if query() has committed
    // it.
    QCOMPARE(other.query(SqlStatement("select cnome from cidade where ncodigo = 2"))->rows[0][0].toString(),
             QStringLiteral("Itu"));
}

void TestData::cursorReadsRowsOneAtATime()
{
    for (const char *name : {"Bauru", "Avaré", "Campinas"})
        conexao.execute(SqlStatement("insert into cidade (cnome, cuf) values (?, 'SP')", {QString::fromUtf8(name)}));
    data::Cursor c;
    c.open(SqlStatement("select ncodigo, cnome as Nome from cidade where ncodigo > ? order by cnome", {1}), conexao);
    QVERIFY(c.isOpen());
    // Columns count from 0. An unknown name gives -1 here, where the recordset's field() throws.
    QCOMPARE(c.columnIndex(u"nome"), 1);
    QCOMPARE(c.columnIndex(u"sem_coluna"), -1);
    QStringList names;
    while (c.next())
        names << c.value(1).toString();
    QCOMPARE(names, QStringList({QStringLiteral("Avaré"), QStringLiteral("Bauru"), QStringLiteral("Campinas")}));
    // Read to its end, it has closed itself: its transaction is over.
    QVERIFY(!c.isOpen());
    // Once at the end, a cursor may still be asked: next() stays false and values are null. The
    // recordset throws in the same place.
    QVERIFY(!c.next());
    QVERIFY(c.value(0).isNull());
}

// A list still open when the program closes its connection: the cursor ends
// with the attachment and reads nothing more, and the connection opens again.
void TestData::cursorEndsWithItsConnection()
{
    data::Cursor c;
    c.open(SqlStatement("select ncodigo from cidade"), conexao);
    QVERIFY(c.isOpen());
    // The connection is closed under an open cursor, without closing the cursor first. It must
    // notice by itself: a next() on the ended attachment has to return false and not reach for the
    // old statement.
    conexao.close();
    QVERIFY(!c.isOpen());
    QVERIFY(!c.next());
    banco().connectProgram();
    // The same cursor object is used again, so being cut off has left nothing in it that prevents
    // a new open().
    c.open(SqlStatement("select ncodigo from cidade"), conexao);
    QVERIFY(c.next());
    QCOMPARE(c.value(0).toInt(), 1);
}

void TestData::cursorRefusesWhatIsNotAQuery()
{
    const SqlStatement uf("select cuf from cidade where ncodigo = 1");
    // Read before the attempt, to prove at the end that the refused update changed no row; the
    // refusal alone would not show whether it came before or after running it.
    const QString antes = conexao.query(uf)->rows[0][0].toString();
    data::Cursor c;
    // The statement is valid SQL and is refused for its kind: a cursor opens only what returns
    // rows to read.
    QVERIFY_THROWS_EXCEPTION(DbError, c.open(SqlStatement("update cidade set cuf = 'MG'"), conexao));
    QVERIFY(!c.isOpen());
    try {
        c.open(SqlStatement("select ncodigo from tabela_que_nao_existe"), conexao);
        QFAIL("an unknown table was not refused");
    } catch (const DbError &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("SQLCODE=-204")), qPrintable(e.text()));
    }
    QVERIFY(!c.isOpen());
    QCOMPARE(conexao.query(uf)->rows[0][0].toString(), antes); // the update never ran
}

void TestData::cursorTextBytesAgreeWithValues_data()
{
    QTest::addColumn<QVariant>("name"); // a null QVariant stores a null name
    QTest::newRow("plain") << QVariant(QStringLiteral("Campinas"));
    QTest::newRow("accents and apostrophe") << QVariant(QStringLiteral("D'Ávila - São João"));
    // The two columns differ here: the varying one keeps both blanks, while the fixed-length one
    // comes back as "Itu".
    QTest::newRow("blanks at the end") << QVariant(QStringLiteral("Itu  "));
    QTest::newRow("empty") << QVariant(QString(u""_qs));
    QTest::newRow("null") << QVariant();
    // Eight times seven letters cut to 50. In UTF-8 that is 100 bytes, so a length taken in
    // letters where bytes are meant would lose half of the text.
    QTest::newRow("full width") << QVariant(QStringLiteral("ÇÃÕÉÍÓÚ").repeated(8).left(50));
}

// What a list copies as bytes reads as the value itself: the same text, the
// same null, for a varying and for a fixed-length (blank-padded) column.
void TestData::cursorTextBytesAgreeWithValues()
{
    QFETCH(QVariant, name);
    const Value stored = name.isNull() ? Value() : Value(name.toString());
    const Value key = conexao.executeReturning(
        SqlStatement("insert into cidade (cnome, cuf) values (?, 'SP') returning ncodigo", {stored}));
    data::Cursor c;
    // The fixed column is wider than any of the names: even the one of 50 letters is padded with
    // 10 blanks, so there is padding to remove in every row that is not null.
    c.open(SqlStatement("select cnome, cast(cnome as char(60)) as fixo, ncodigo from cidade where ncodigo = ?", {key}),
           conexao);
    QVERIFY(c.next());
    QVERIFY(c.isText(0));
    QVERIFY(c.isText(1));
    QVERIFY(!c.isText(2));
    for (int column : {0, 1}) {
        // The bytes are asked for before the value and once more after it, so neither way of
        // reading may disturb the other.
        const QByteArrayView bytes = c.utf8(column);
        const Value &value = c.value(column);
        QCOMPARE(bytes.isNull(), value.isNull());
        QCOMPARE(bytes.isNull(), name.isNull());
        QCOMPARE(QString::fromUtf8(bytes), value.toString());
        // QString compares a null and an empty text as equal, so the line above would accept one
        // for the other; this one keeps them apart.
        QCOMPARE(QString::fromUtf8(bytes).isNull(), value.toString().isNull());
        QCOMPARE(c.utf8(column).size(), bytes.size()); // asking again gives the same
    }
    const QString text = name.toString();
    QCOMPARE(c.value(0).toString(), text);
    QString trimmed = text; // a fixed-length column loses the blanks at its end
    while (trimmed.endsWith(u' '))
        trimmed.chop(1);
    QCOMPARE(c.value(1).toString(), trimmed);
    QVERIFY(c.utf8(2).isNull()); // a number has no text bytes
    QCOMPARE(c.value(2), key);
    QVERIFY(!c.next());
    QVERIFY(c.utf8(0).isNull());
    QVERIFY(c.value(0).isNull());
}

// A value is of the row last read, whether it was asked for on an earlier
// row or first asked for after the row moved on.
void TestData::cursorValuesAreOfTheRowLastRead()
{
    // Inserted one after the other, they get the codes 2, 3 and 4, and ordering by code gives them
    // in this order.
    for (const char *name : {"Avaré", "Bauru", "Campinas"})
        conexao.execute(SqlStatement("insert into cidade (cnome, cuf) values (?, 'SP')", {QString::fromUtf8(name)}));
    data::Cursor c;
    c.open(SqlStatement("select ncodigo, cnome, cuf from cidade where ncodigo > 1 order by ncodigo"), conexao);
    QVERIFY(c.next());
    QCOMPARE(c.value(1).toString(), QStringLiteral("Avaré")); // the code and the state are not asked for
    QVERIFY(c.next());
    // Column 0 was not read on the first row. Its value must come from the second row, 3, and not
    // from the 2 that was passed over.
    QCOMPARE(c.value(0).toInt(), 3);
    // This column was read on the first row, so a value kept from then would still say "Avaré".
    QCOMPARE(c.value(1).toString(), QStringLiteral("Bauru"));
    QCOMPARE(c.value(2).toString(), QStringLiteral("SP"));
    QCOMPARE(QString::fromUtf8(c.utf8(1)), QStringLiteral("Bauru"));
    QVERIFY(c.next());
    QCOMPARE(QString::fromUtf8(c.utf8(1)), QStringLiteral("Campinas")); // the bytes first, then the values
    QCOMPARE(c.value(1).toString(), QStringLiteral("Campinas"));
    QCOMPARE(c.value(0).toInt(), 4);
    // The query has columns 0 to 2. An index past them gives null from both ways of reading, not
    // an error.
    QVERIFY(c.value(3).isNull()); // beyond the row
    QVERIFY(c.utf8(3).isNull());
    QVERIFY(!c.next());
    QVERIFY(c.value(1).isNull());
}

// As in the other tests, the class with Q_OBJECT is declared in this .cpp, so its .moc has to be
// included after it.
QTEST_MAIN(TestData)
#include "tst_data.moc"
