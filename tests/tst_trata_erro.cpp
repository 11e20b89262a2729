// The translation of database errors: the code read from the error text, the
// messages for -836, -530 and -803, the raw text for everything else, and the
// texts of errors that the database really raises.

#include "TestSupport.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"

#include <QTest>

using forms::msg::Buttons;
using forms::msg::Icon;

namespace {

// The title expected on boxes for -803 and -530. A box for -836 or for a raw text is expected to
// carry forms::msg::applicationTitle() instead.
const QString Titulo = QStringLiteral("Quendra - Tivarel");
const QString Duplicado = QStringLiteral("Este registro já existe. Por favor verifique!");
const QString EmUso =
    QStringLiteral("Este registro já está sendo usado por outros registros e portanto não pode ser excluído!");

} // namespace

// Lets Icon travel through addColumn<Icon>() and QFETCH. The macro has to stand at global scope,
// so it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Icon)

class TestTrataErro : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { testing::initProgramEnvironment(); }

    void textsOfTheRule_data();
    void textsOfTheRule();
    void errorsRaisedByTheDatabase_data();
    void errorsRaisedByTheDatabase();
    void otherErrorsShowTheirText();

private:
    // Private but not a slot, so Qt Test does not run it as a test of its own.
    void check(const testing::BoxScript &script, const QString &text, Icon icon, const QString &title);
};

// The count comes first because shown()[0] must exist before it is read. A QCOMPARE that fails
// here returns from check() only: the calling test is marked as failed but goes on with its next
// statement.
void TestTrataErro::check(const testing::BoxScript &script, const QString &text, Icon icon, const QString &title)
{
    QCOMPARE(script.shown().size(), 1);
    const forms::msg::Box &box = script.shown()[0];
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.title, title);
    QCOMPARE(box.buttons, Buttons::Ok);
}

void TestTrataErro::textsOfTheRule_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<bool>("ownTitle"); // "Quendra - Tivarel", or the application's title

    // A marker is needed because an empty message is already a real expectation: the row "-836
    // ending with the marker" wants an empty box.
    const QString raw = QStringLiteral("\x01"); // stands for "the error text unchanged"
    // Together these rows fix how the code is cut out: it starts right after the first "=" and
    // runs to the next ":" or "=", or to the end of the text. Nothing is trimmed, so "-803 " and "
    // -803" match no rule and the raw text is shown. In "SQLCODE=-902: a=-803: b" the code is
    // -902, and the later -803 does not count.
    QTest::newRow("-803 then colon") << "SQLCODE=-803: violation of PRIMARY or UNIQUE KEY" << Duplicado
                                     << Icon::Information << true;
    QTest::newRow("-803 then blank") << "SQLCODE=-803 : violation" << raw << Icon::None << false;
    QTest::newRow("blank before -803") << "SQLCODE= -803: violation" << raw << Icon::None << false;
    QTest::newRow("-803 up to the next =") << "x=-803=y" << Duplicado << Icon::Information << true;
    QTest::newRow("-530 at the end") << "SQLCODE=-530" << EmUso << Icon::Information << true;
    QTest::newRow("two = and no colon") << "a=b=c" << raw << Icon::None << false;
    QTest::newRow("code of the first =") << "SQLCODE=-902: a=-803: b" << raw << Icon::None << false;
    QTest::newRow("no =") << "Unable to complete network request to host" << raw << Icon::None << false;
    QTest::newRow("empty text") << "" << raw << Icon::None << false;
    // For -836 the message is what stands between the first two {ini} markers, here "Primeira";
    // "Segunda" is dropped. With one marker it runs to the end of the text, even when nothing is
    // left, and with none the raw text is shown. The markers are looked for in the whole text,
    // also before the code.
    QTest::newRow("-836 between the first two markers")
        << "SQLCODE=-836: exception 1\n-E_REGRA\n-{ini}Primeira{ini}Segunda{ini}" << "Primeira" << Icon::Information
        << false;
    QTest::newRow("-836 one marker") << "SQLCODE=-836: x {ini}até o fim" << "até o fim" << Icon::Information << false;
    QTest::newRow("-836 ending with the marker") << "SQLCODE=-836: x {ini}" << "" << Icon::Information << false;
    QTest::newRow("-836 without marker") << "SQLCODE=-836: exception 1 E_X sem marca" << raw << Icon::None << false;
    QTest::newRow("marker before the code") << "{ini}Antes{ini} SQLCODE=-836:" << "Antes" << Icon::Information
                                            << false;
}

void TestTrataErro::textsOfTheRule()
{
    QFETCH(QString, error);
    QFETCH(QString, message);
    QFETCH(Icon, icon);
    QFETCH(bool, ownTitle);
    // Has to happen before script.expect(), since the script and check() both compare with the
    // final message.
    if (message == u"\x01")
        message = error;
    // The script must exist and know its message before trata_erro() runs, because a box that
    // comes up with no script to answer it fails the test.
    testing::BoxScript script;
    script.expect(message);
    trata_erro(error);
    QVERIFY_BOXES(script);
    check(script, message, icon, ownTitle ? Titulo : forms::msg::applicationTitle());
}

void TestTrataErro::errorsRaisedByTheDatabase_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<bool>("ownTitle");
    QTest::addColumn<bool>("caughtAsStdException");

    // The first two statements lean on rows the new database already holds: one that collides with
    // estabelecimento 1, and rows that refer to cidade 1. The third has a "?" for the order
    // number, which the test fills in.
    const char *duplicate = "insert into estabelecimento (ncodigo, ncidade) values (1, 1)";
    const char *inUse = "delete from cidade where ncodigo = 1";
    const char *negative = "insert into conta_receber (nordem, cparcela, nvalor_parcela) values (?, '1/1', -10)";
    QTest::newRow("duplicate key") << duplicate << Duplicado << Icon::Information << true << false;
    QTest::newRow("row in use") << inUse << EmUso << Icon::Information << true << false;
    QTest::newRow("trigger exception") << negative << "O valor da parcela não pode ser negativo." << Icon::Information
                                       << false << false;
    // The same statements again, but handed over as std::exception; text, icon and title must come
    // out the same as for DbError.
    QTest::newRow("duplicate key, as std::exception") << duplicate << Duplicado << Icon::Information << true << true;
    QTest::newRow("trigger exception, as std::exception")
        << negative << "O valor da parcela não pode ser negativo." << Icon::Information << false << true;
}

void TestTrataErro::errorsRaisedByTheDatabase()
{
    QFETCH(QString, statement);
    QFETCH(QString, message);
    QFETCH(Icon, icon);
    QFETCH(bool, ownTitle);
    QFETCH(bool, caughtAsStdException);

    // Built anew for each row, so an order inserted for one row is not there for the next.
    // connectProgram() has to come before the first use of conexao.
    testing::FreshDatabase db;
    db.connectProgram();
    QList<data::Value> params;
    // Only the instalment statement has a "?". It gets the code of an order inserted just before,
    // so that the negative amount is what the database objects to, not a missing order.
    if (statement.contains(u'?')) {
        const data::Value order = conexao.executeReturning(
            "insert into ordem (ncliente, ddata, thora) values (1, current_date, current_time) returning ncodigo");
        params << order;
    }

    testing::BoxScript script;
    script.expect(message);
    // Tells a statement that went through without an error apart from an error that was translated
    // wrongly.
    bool raised = false;
    try {
        conexao.execute(data::SqlStatement(statement, params));
    } catch (const data::DbError &e) {
        raised = true;
        // The cast changes only the static type, which is what picks the overload; the object is
        // still a DbError. This is what a handler that catches std::exception would pass on.
        if (caughtAsStdException)
            trata_erro(static_cast<const std::exception &>(e));
        else
            trata_erro(e);
    }
    QVERIFY(raised);
    QVERIFY_BOXES(script);
    check(script, message, icon, ownTitle ? Titulo : forms::msg::applicationTitle());
    // conexao outlives this function while db does not, so the connection is closed before db is
    // destroyed.
    conexao.close();
}

void TestTrataErro::otherErrorsShowTheirText()
{
    testing::FreshDatabase db;
    db.connectProgram();
    const QString notANumber = QStringLiteral("O texto \"doze reais\" não é um número.");
    testing::BoxScript script;
    // The boxes are expected in this order. The first is matched by a fragment, as the rest of its
    // wording comes from the database; the loop at the end compares it in full with the text saved
    // from the exception.
    script.expectContaining(QStringLiteral("SQLCODE=-204:")).expect(notANumber);

    // A statement the database cannot prepare: its text, unchanged.
    QString unknownTable;
    try {
        conexao.query("select ncodigo from tabela_que_nao_existe");
    } catch (const data::DbError &e) {
        unknownTable = e.text();
        trata_erro(e);
    }
    QVERIFY(unknownTable.startsWith(u"SQLCODE=-204:"));

    // A text that is no number, from formata_decimal_sql.
    try {
        QString text = QStringLiteral("doze reais");
        formata_decimal_sql(text);
    } catch (const std::exception &e) {
        trata_erro(e);
    }

    QVERIFY_BOXES(script);
    QCOMPARE(script.shown().size(), 2);
    // Neither error has a rule of its own, so both boxes must show the text as it is, with no icon
    // and under the application's title.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(script.shown()[i].text, i == 0 ? unknownTable : notANumber);
        QCOMPARE(script.shown()[i].icon, Icon::None);
        QCOMPARE(script.shown()[i].title, forms::msg::applicationTitle());
    }
    conexao.close();
}

QTEST_MAIN(TestTrataErro)
#include "tst_trata_erro.moc"
