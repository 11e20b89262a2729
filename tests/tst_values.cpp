// Money and the other values as they cross between the program and the
// database: every scale the database hands over, rounding half away from zero
// beyond the fourth place, the limits of the 64-bit units, negative amounts,
// nulls, and each value read as text, as a whole number and as a decimal.

#include "TestSupport.h"
#include "frame/Inicio.h"

#include <QTest>
#include <limits>

using data::Decimal;
using data::SqlStatement;
using data::Value;

// Needed for the Value and QList<Value> columns of the data tables and for fetching them with
// QFETCH.
Q_DECLARE_METATYPE(data::Value)

namespace {
// Read as units of a ten-thousandth, these two limits are the amounts 922337203685477.5807 and
// -922337203685477.5808. The negative side reaches one unit further, so Menor has no positive
// counterpart and cannot simply be negated.
constexpr qint64 Maior = std::numeric_limits<qint64>::max();
constexpr qint64 Menor = std::numeric_limits<qint64>::min();
// The largest whole number that the four decimal places leave room for.
constexpr qint64 MaiorInteiro = Maior / Decimal::Factor;

// Takes units, not an amount: dec(25000) is 2.5 and dec(-1) is -0.0001.
Value dec(qint64 units) { return Value(Decimal::fromUnits(units)); }
} // namespace

// No test here opens conexao itself; the set-up comes with ProgramTest. Only readFromTheDatabase()
// talks to the database, while the other three work on Decimal and Value in memory.
class TestValues : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    void readFromTheDatabase_data();
    void readFromTheDatabase();
    void decimalFromText_data();
    void decimalFromText();
    void decimalAtOtherScales_data();
    void decimalAtOtherScales();
    void valueConversions_data();
    void valueConversions();
};

void TestValues::readFromTheDatabase_data()
{
    // The expression is placed in a select and each "?" in it takes its value from params. The
    // remaining columns are what the returned Value must give: its type, its text, its whole
    // number and its units. Where decimalOk is false, units is 0, because a refused conversion
    // must return zero.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QList<Value>>("params");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<bool>("decimalOk");
    QTest::addColumn<qint64>("units");

    // The type crosses the table as an int, so the enum needs no metatype of its own.
    const int Null = int(Value::Type::Null), Int = int(Value::Type::Int), Dec = int(Value::Type::Decimal),
              Dbl = int(Value::Type::Double);
    const QList<Value> none;
    // A numeric with no decimal places arrives as Int, not Decimal. Its units are still counted in
    // ten-thousandths: 12345 becomes 123450000.
    QTest::newRow("scale 0") << "cast(12345 as numeric(18,0))" << none << Int << "12345" << qint64(12345) << true
                             << qint64(123450000);
    // As a whole number an amount is rounded, not cut: -1234.5 gives -1235, half going away from
    // zero, while -0.125 further down gives 0.
    QTest::newRow("scale 1") << "cast(-1234.5 as numeric(18,1))" << none << Dec << "-1234.5" << qint64(-1235) << true
                             << qint64(-12345000);
    QTest::newRow("scale 2") << "cast(0.05 as numeric(18,2))" << none << Dec << "0.05" << qint64(0) << true
                             << qint64(500);
    QTest::newRow("scale 3") << "cast(-0.125 as numeric(18,3))" << none << Dec << "-0.125" << qint64(0) << true
                             << qint64(-1250);
    QTest::newRow("scale 4") << "cast(1234.5678 as numeric(18,4))" << none << Dec << "1234.5678" << qint64(1235)
                             << true << qint64(12345678);
    // Firebird stores a numeric in 16, 32 or 64 bits depending on its precision, so the short
    // forms have rows of their own. Here -1234 at scale 2 is multiplied by 100 to give -123400
    // units; in the next row 123456789 at scale 3 is multiplied by 10.
    QTest::newRow("16-bit, scale 2") << "cast(-12.34 as numeric(4,2))" << none << Dec << "-12.34" << qint64(-12)
                                     << true << qint64(-123400);
    QTest::newRow("32-bit, scale 3") << "cast(123456.789 as numeric(9,3))" << none << Dec << "123456.789"
                                     << qint64(123457) << true << qint64(1234567890);
    // Beyond four places the stored number has to be divided: 100005 at scale 5 is 10000.5 units
    // and becomes 10001, whereas 100004 becomes 10000.
    QTest::newRow("5 at the fifth place rounds up") << "cast(1.00005 as numeric(18,5))" << none << Dec << "1.0001"
                                                    << qint64(1) << true << qint64(10001);
    QTest::newRow("4 at the fifth place rounds down") << "cast(1.00004 as numeric(18,5))" << none << Dec << "1"
                                                      << qint64(1) << true << qint64(10000);
    QTest::newRow("negative half rounds away from zero") << "cast(-1.00005 as numeric(18,5))" << none << Dec
                                                         << "-1.0001" << qint64(-1) << true << qint64(-10001);
    // At scale 6 the divisor is 100: -50 is exactly half a unit and becomes -1, while 49 in the
    // next row falls short of half and becomes 0.
    QTest::newRow("negative half of the last place, scale 6") << "cast(-0.000050 as numeric(18,6))" << none << Dec
                                                              << "-0.0001" << qint64(0) << true << qint64(-1);
    QTest::newRow("below half of the last place, scale 6") << "cast(0.000049 as numeric(18,6))" << none << Dec << "0"
                                                           << qint64(0) << true << qint64(0);
    // The whole number rounds up to 922337203685478 because of the .5807. Adding half of 10000 to
    // these units before dividing would overflow 64 bits, so the rounding must work without that
    // step.
    QTest::newRow("largest amount") << "cast(922337203685477.5807 as numeric(18,4))" << none << Dec
                                    << "922337203685477.5807" << qint64(922337203685478) << true << Maior;
    QTest::newRow("smallest amount") << "cast(-922337203685477.5808 as numeric(18,4))" << none << Dec
                                     << "-922337203685477.5808" << qint64(-922337203685478) << true << Menor;
    // The bound rows go the other way as well: the Value is sent as a parameter and read back, so
    // both limits must survive the round trip unchanged.
    QTest::newRow("largest amount bound") << "cast(? as numeric(18,4))" << QList<Value>{dec(Maior)} << Dec
                                          << "922337203685477.5807" << qint64(922337203685478) << true << Maior;
    QTest::newRow("smallest amount bound") << "cast(? as numeric(18,4))" << QList<Value>{dec(Menor)} << Dec
                                           << "-922337203685477.5808" << qint64(-922337203685478) << true << Menor;
    QTest::newRow("negative amount bound") << "cast(? as numeric(18,4))" << QList<Value>{dec(-1)} << Dec << "-0.0001"
                                           << qint64(0) << true << qint64(-1);
    // The type that comes back follows the column, not the parameter: an Int 7 returns as a
    // Decimal of 70000 units. Its text is "7", without the zeros of scale 2.
    QTest::newRow("whole number bound at scale 2") << "cast(? as numeric(18,2))" << QList<Value>{Value(7)} << Dec
                                                   << "7" << qint64(7) << true << qint64(70000);
    QTest::newRow("integer") << "cast(-7 as integer)" << none << Int << "-7" << qint64(-7) << true << qint64(-70000);
    // A bigint at the limit can be read as a whole number, but multiplied by 10000 it no longer
    // fits the units, so toDecimal() must refuse it.
    QTest::newRow("largest bigint") << "cast(9223372036854775807 as bigint)" << none << Int << "9223372036854775807"
                                    << Maior << false << qint64(0);
    QTest::newRow("smallest bigint") << "cast(-9223372036854775808 as bigint)" << none << Int
                                     << "-9223372036854775808" << Menor << false << qint64(0);
    QTest::newRow("double") << "cast(0.1 as double precision)" << none << Dbl << "0.1" << qint64(0) << true
                            << qint64(1000);
    // A null keeps the type Null whatever the type of its column. It reads as empty text and as 0,
    // and only the flag of toDecimal() tells it from a real zero.
    QTest::newRow("null") << "cast(null as numeric(18,2))" << none << Null << "" << qint64(0) << false << qint64(0);
    QTest::newRow("null bound") << "cast(? as numeric(18,4))" << QList<Value>{Value()} << Null << "" << qint64(0)
                                << false << qint64(0);
}

void TestValues::readFromTheDatabase()
{
    QFETCH(QString, expression);
    QFETCH(QList<Value>, params);
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(qint64, whole);
    QFETCH(bool, decimalOk);
    QFETCH(qint64, units);
    // rdb$database is Firebird's own table with a single row, which makes it fit for selecting a
    // bare expression; hence exactly one row is expected.
    const auto t = conexao.query(SqlStatement(QStringLiteral("select %1 from rdb$database").arg(expression), params));
    QCOMPARE(t->rows.size(), 1);
    const Value v = t->rows[0][0];
    QCOMPARE(int(v.type()), type);
    QCOMPARE(v.toString(), text);
    QCOMPARE(v.toInt(), whole);
    // Starts at the opposite of the expected flag, so a toDecimal() that never sets it fails the
    // row.
    bool ok = !decimalOk;
    QCOMPARE(v.toDecimal(&ok).units(), units);
    QCOMPARE(ok, decimalOk);
}

void TestValues::decimalFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("units");

    // The fifth place decides the rounding: 1.00005 is 10000.5 units and becomes 10001, and its
    // negative becomes -10001. In 0.99995 the carry runs through all four places and gives 10000,
    // a full 1.
    QTest::newRow("5 at the fifth place rounds up") << "1.00005" << true << qint64(10001);
    QTest::newRow("negative 5 at the fifth place rounds away from zero") << "-1.00005" << true << qint64(-10001);
    QTest::newRow("4 at the fifth place rounds down") << "1.00004" << true << qint64(10000);
    QTest::newRow("rounding carries into the whole part") << "0.99995" << true << qint64(10000);
    QTest::newRow("negative half of the last place") << "-0.00005" << true << qint64(-1);
    // The places after the fifth must be dropped, not rounded first. Rounding 0.000049 to 0.00005
    // and then to four places would wrongly give one unit.
    QTest::newRow("only the fifth place counts") << "0.000049" << true << qint64(0);
    QTest::newRow("plus sign") << "+2" << true << qint64(20000);
    QTest::newRow("no whole part") << ".5" << true << qint64(5000);
    QTest::newRow("nothing after the point") << "5." << true << qint64(50000);
    QTest::newRow("negative zero") << "-0" << true << qint64(0);
    // One digit on either side of the point is enough, as ".5" and "5." show, but a text with no
    // digit at all is refused. The 0 in the units of refused rows is not compared.
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("only a point") << "." << false << qint64(0);
    QTest::newRow("only a sign") << "-" << false << qint64(0);
    QTest::newRow("decimal comma") << "1,5" << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << false << qint64(0);
    QTest::newRow("blank before") << " 1" << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    // These are digits to Unicode, and QChar::isDigit() would accept them; only 0 to 9 may count
    // here.
    QTest::newRow("digits of another script") << QStringLiteral("١٢") << false << qint64(0);
    QTest::newRow("more than the units hold") << "99999999999999999999" << false << qint64(0);
}

void TestValues::decimalFromText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, units);
    // No row expects 77 units, so an accepted text whose result was never stored is noticed too.
    Decimal d = Decimal::fromUnits(77);
    QCOMPARE(Decimal::parse(text, &d), ok);
    QCOMPARE(d.units(), ok ? units : 77); // a refused text leaves the target alone
}

void TestValues::decimalAtOtherScales_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("places");
    QTest::addColumn<qint64>("scaled");
    QTest::addColumn<QString>("plain");

    // Fewer than four places means dividing and rounding half away from zero: 12350 units at 2
    // places are 123.5 and become 124. More than four means multiplying: 12345 units at 6 places
    // become 1234500. The plain text keeps its trailing zeros, unlike Value::toString().
    QTest::newRow("1.2345 at 2 places") << qint64(12345) << 2 << qint64(123) << "1.23";
    QTest::newRow("1.2350 at 2 places rounds up") << qint64(12350) << 2 << qint64(124) << "1.24";
    QTest::newRow("-1.2350 at 2 places rounds away from zero") << qint64(-12350) << 2 << qint64(-124) << "-1.24";
    QTest::newRow("-1.2349 at 2 places") << qint64(-12349) << 2 << qint64(-123) << "-1.23";
    // The sign must come from the rounded number, not from the units: -49 units round to 0, and
    // the text is "0.00", not "-0.00".
    QTest::newRow("-0.0049 at 2 places has no sign") << qint64(-49) << 2 << qint64(0) << "0.00";
    QTest::newRow("0.5 at 0 places") << qint64(5000) << 0 << qint64(1) << "1";
    QTest::newRow("-0.5 at 0 places") << qint64(-5000) << 0 << qint64(-1) << "-1";
    QTest::newRow("0.4999 at 0 places") << qint64(4999) << 0 << qint64(0) << "0";
    QTest::newRow("1.2345 at 6 places") << qint64(12345) << 6 << qint64(1234500) << "1.234500";
    QTest::newRow("largest at 4 places") << Maior << 4 << Maior << "922337203685477.5807";
    QTest::newRow("smallest at 4 places") << Menor << 4 << Menor << "-922337203685477.5808";
    // Rounding at the limits must not overflow on the way. Maior at 0 places leaves a remainder of
    // 5807 out of 10000 and rounds up to ...478; Menor at 2 places leaves 8 out of 100 and stays
    // at ...758.
    QTest::newRow("largest at 0 places") << Maior << 0 << qint64(922337203685478) << "922337203685478";
    QTest::newRow("smallest at 0 places") << Menor << 0 << qint64(-922337203685478) << "-922337203685478";
    QTest::newRow("smallest at 2 places") << Menor << 2 << qint64(-92233720368547758) << "-922337203685477.58";
}

void TestValues::decimalAtOtherScales()
{
    QFETCH(qint64, units);
    QFETCH(int, places);
    QFETCH(qint64, scaled);
    QFETCH(QString, plain);
    const Decimal d = Decimal::fromUnits(units);
    // scaled() takes the exponent with its sign, as a database scale is given: -2 means two
    // decimal places. toPlainString() takes the number of places as a positive count.
    QCOMPARE(d.scaled(-places), scaled);
    QCOMPARE(d.toPlainString(places), plain);
}

void TestValues::valueConversions_data()
{
    // The two flags are independent: the text "1.5" is a decimal but no whole number, and Maior is
    // a whole number but no decimal. Where a flag is false, the number beside it is 0.
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<bool>("wholeOk");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<bool>("decimalOk");

    QTest::newRow("null") << Value() << "" << qint64(0) << false << qint64(0) << false;
    QTest::newRow("whole number") << Value(42) << "42" << qint64(42) << true << qint64(420000) << true;
    QTest::newRow("negative whole number") << Value(-7) << "-7" << qint64(-7) << true << qint64(-70000) << true;
    // MaiorInteiro is 922337203685477, and times 10000 it still fits in 64 bits. One more would
    // need 9223372036854780000 units, above the limit of 9223372036854775807, so the row after the
    // next two limits is refused as a decimal.
    QTest::newRow("largest whole number with room for the places")
        << Value(MaiorInteiro) << "922337203685477" << MaiorInteiro << true << MaiorInteiro * Decimal::Factor << true;
    QTest::newRow("smallest whole number with room for the places")
        << Value(-MaiorInteiro) << "-922337203685477" << -MaiorInteiro << true << -MaiorInteiro * Decimal::Factor
        << true;
    QTest::newRow("whole number without room for the places")
        << Value(MaiorInteiro + 1) << "922337203685478" << MaiorInteiro + 1 << true << qint64(0) << false;
    QTest::newRow("largest whole number") << Value(Maior) << "9223372036854775807" << Maior << true << qint64(0)
                                          << false;
    QTest::newRow("smallest whole number") << Value(Menor) << "-9223372036854775808" << Menor << true << qint64(0)
                                           << false;
    QTest::newRow("amount") << dec(25000) << "2.5" << qint64(3) << true << qint64(25000) << true;
    QTest::newRow("negative amount") << dec(-25000) << "-2.5" << qint64(-3) << true << qint64(-25000) << true;
    // Rounding to 0 is still a successful conversion, so the flag is true here, unlike for a null
    // or a text that is no number.
    QTest::newRow("smallest negative amount") << dec(-1) << "-0.0001" << qint64(0) << true << qint64(-1) << true;
    QTest::newRow("whole amount") << dec(100000) << "10" << qint64(10) << true << qint64(100000) << true;
    QTest::newRow("zero amount") << dec(0) << "0" << qint64(0) << true << qint64(0) << true;
    // Value ignores blanks around a number when converting, while Decimal::parse() refuses them,
    // as the row "blank before" shows. toString() still returns the text with its blanks.
    QTest::newRow("text number with blanks") << Value(" 12 ") << " 12 " << qint64(12) << true << qint64(120000)
                                             << true;
    QTest::newRow("text with a letter") << Value("12a") << "12a" << qint64(0) << false << qint64(0) << false;
    QTest::newRow("text with a point") << Value("1.5") << "1.5" << qint64(0) << false << qint64(15000) << true;
    QTest::newRow("text with a comma") << Value("1,5") << "1,5" << qint64(0) << false << qint64(0) << false;
    QTest::newRow("empty text") << Value("") << "" << qint64(0) << false << qint64(0) << false;
    QTest::newRow("largest whole number as text") << Value("9223372036854775807") << "9223372036854775807" << Maior
                                                  << true << qint64(0) << false;
    // One above Maior, so it fits neither a qint64 nor the units. It must be refused, not wrapped
    // round or held at the limit.
    QTest::newRow("beyond the largest as text") << Value("9223372036854775808") << "9223372036854775808"
                                                << qint64(0) << false << qint64(0) << false;
    QTest::newRow("double") << Value(2.5) << "2.5" << qint64(3) << true << qint64(25000) << true;
    QTest::newRow("negative double") << Value(-2.5) << "-2.5" << qint64(-3) << true << qint64(-25000) << true;
    // The binary value is not exactly 0.1, yet rounding to the nearest unit gives exactly 1000,
    // and the text is the short "0.1".
    QTest::newRow("double with no exact binary form") << Value(0.1) << "0.1" << qint64(0) << true << qint64(1000)
                                                      << true;
    // Converting a double outside the range of qint64 is undefined in C++, so the range has to be
    // checked before the conversion.
    QTest::newRow("double beyond every unit") << Value(1e30) << "1e+30" << qint64(0) << false << qint64(0) << false;
    QTest::newRow("true") << Value(true) << "1" << qint64(1) << true << qint64(10000) << true;
    // A date has an ISO text but no number: both conversions refuse it.
    QTest::newRow("date") << Value(QDate(2013, 3, 12)) << "2013-03-12" << qint64(0) << false << qint64(0) << false;
}

void TestValues::valueConversions()
{
    QFETCH(Value, value);
    QFETCH(QString, text);
    QFETCH(qint64, whole);
    QFETCH(bool, wholeOk);
    QFETCH(qint64, units);
    QFETCH(bool, decimalOk);
    QCOMPARE(value.toString(), text);
    // Each flag is set to the opposite of what is expected just before its call, so neither a
    // conversion that leaves it alone nor the result of the previous call can pass for the right
    // answer.
    bool ok = !wholeOk;
    QCOMPARE(value.toInt(&ok), whole);
    QCOMPARE(ok, wholeOk);
    ok = !decimalOk;
    QCOMPARE(value.toDecimal(&ok).units(), units);
    QCOMPARE(ok, decimalOk);
}

QTEST_MAIN(TestValues)
#include "tst_values.moc"
