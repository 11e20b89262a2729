// Several workstations on one database through the Firebird server on
// loopback: keys never collide, a path.txt whose password carries a line
// break is refused at login, and a workstation carries on after the server
// restarts. Under CI a server that cannot start fails the program: these
// proofs must never pass by being skipped.

#include "TestSupport.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "registrations/FrmCadCidades.h"

#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QThread>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using data::Connection;
using data::SqlStatement;
using forms::msg::Answer;

// A test that restarts the server needs the server that this program
// started: another one listening skips the test, or fails it under CI.
#define REQUIRE_OWN_SERVER()                                                                                    \
    do {                                                                                                        \
        if (m_serverPid == u"0") {                                                                              \
            if (underCi())                                                                                      \
                QFAIL("CI: a server that this test did not start is listening; it cannot be restarted");        \
            QSKIP("the server listening here was not started by this test and is not restarted by it");        \
        }                                                                                                       \
    } while (false)

class TestServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void twoWorkstationsGetDifferentKeys();
    void previewsMayMatchButKeysNever();
    void lineBreakAfterPasswordIsRefused();
    void startsThroughTheServer();
    void carriesOnAfterTheServerRestarts_data();
    void carriesOnAfterTheServerRestarts();
    void clerkSavesAgainAfterTheServerRestarts();

private:
    static bool underCi();
    bool startServer(QString *failure);
    void restartServer();
    int cities() const;
    QString dataSource(const QString &form = QStringLiteral("localhost:%1")) const { return form.arg(m_path); }
    QString m_serverPid;
    QString m_scripts;
    QString m_dir;
    QString m_path;
};

void TestServer::initTestCase()
{
    testing::initProgramEnvironment();
    m_scripts = QStringLiteral(MIRVANTA_SOURCE_DIR "/scripts");
    QString failure;
    if (startServer(&failure))
        return;
    if (underCi())
        QFAIL(qPrintable(QStringLiteral("CI: the Firebird server must start for this test: ") + failure));
    QSKIP(qPrintable(QStringLiteral("no Firebird server here: ") + failure));
}

// Set as CI systems set it (and scripts/build reads it): there a proof that
// cannot be made fails instead of being skipped.
bool TestServer::underCi()
{
    const QString ci = qEnvironmentVariable("CI");
    return !ci.isEmpty() && ci != u"0" && ci != u"false";
}

// Starts the server (or finds one listening: its pid is then "0").
bool TestServer::startServer(QString *failure)
{
    QProcess p;
    p.start(m_scripts + QStringLiteral("/fbserver"), {QStringLiteral("start")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
        *failure = QStringLiteral("fbserver did not run: ") + p.errorString();
        return false;
    }
    if (p.exitCode() != 0) {
        *failure = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return false;
    }
    m_serverPid = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    return true;
}

// Stops the server this test started and starts it again.
void TestServer::restartServer()
{
    QCOMPARE(QProcess::execute(m_scripts + QStringLiteral("/fbserver"), {QStringLiteral("stop"), m_serverPid}), 0);
    m_serverPid.clear();
    QString failure;
    QVERIFY2(startServer(&failure), qPrintable(failure));
}

int TestServer::cities() const
{
    Connection check;
    check.open(dataSource(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    return int(check.query(SqlStatement("select count(*) from cidade"))->rows[0][0].toInt());
}

void TestServer::cleanupTestCase()
{
    if (!m_serverPid.isEmpty())
        QProcess::execute(m_scripts + QStringLiteral("/fbserver"), {QStringLiteral("stop"), m_serverPid});
}

void TestServer::init()
{
    // The server runs as user firebird: the copy and its folder must be its to open.
    char tmpl[] = "/tmp/mirvanta-server-XXXXXX";
    QVERIFY(mkdtemp(tmpl));
    m_dir = QString::fromLocal8Bit(tmpl);
    chmod(tmpl, 0755);
    m_path = m_dir + QStringLiteral("/mirvanta.fdb");
    QVERIFY(QFile::copy(testing::templateDatabase(), m_path));
    if (const passwd *pw = getpwnam("firebird"); pw && geteuid() == 0)
        QCOMPARE(chown(QFile::encodeName(m_path).constData(), pw->pw_uid, pw->pw_gid), 0);
    else
        chmod(QFile::encodeName(m_path).constData(), 0666);
}

void TestServer::cleanup()
{
    forms::instance<FrmPrincipal>().unload();
    encerra_conexao();
    QFile::remove(m_path);
    QDir(m_dir).removeRecursively();
}

void TestServer::twoWorkstationsGetDifferentKeys()
{
    constexpr int perStation = 40;
    QList<int> keys[2];
    QString failures[2];
    auto station = [&](int n, const QString &source) {
        try {
            Connection c;
            c.open(source, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
            for (int i = 0; i < perStation; ++i)
                keys[n] << int(c.executeReturning(SqlStatement("insert into cidade (cnome, cuf) values (?, 'SP') returning ncodigo",
                                                               {QStringLiteral("Estação %1 cidade %2").arg(n).arg(i)}))
                                   .toInt());
        } catch (const data::DbError &e) {
            failures[n] = e.text();
        }
    };
    QThread *a = QThread::create(station, 0, dataSource());
    QThread *b = QThread::create(station, 1, dataSource(QStringLiteral("localhost/3050:%1")));
    a->start();
    b->start();
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    delete a;
    delete b;
    QVERIFY2(failures[0].isEmpty(), qPrintable(failures[0]));
    QVERIFY2(failures[1].isEmpty(), qPrintable(failures[1]));
    QCOMPARE(keys[0].size(), perStation);
    QCOMPARE(keys[1].size(), perStation);
    QSet<int> all(keys[0].begin(), keys[0].end());
    all.unite(QSet<int>(keys[1].begin(), keys[1].end()));
    QCOMPARE(all.size(), 2 * perStation);

    Connection check;
    check.open(dataSource(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    QCOMPARE(check.query(SqlStatement("select count(*) from cidade"))->rows[0][0].toInt(), 2 * perStation + 1);
}

void TestServer::previewsMayMatchButKeysNever()
{
    Connection one, two;
    one.open(dataSource(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    two.open(dataSource(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const SqlStatement preview("select gen_id(codigo_cidade, 0) + 1 from rdb$database");
    const qint64 p1 = one.query(preview)->rows[0][0].toInt();
    const qint64 p2 = two.query(preview)->rows[0][0].toInt();
    QCOMPARE(p1, p2);
    const SqlStatement save("insert into cidade (cnome, cuf) values ('Nova', 'SP') returning ncodigo");
    const qint64 k1 = one.executeReturning(save).toInt();
    const qint64 k2 = two.executeReturning(save).toInt();
    QCOMPARE(k1, p1);
    QCOMPARE(k2, p1 + 1);
}

void TestServer::lineBreakAfterPasswordIsRefused()
{
    define_pasta_programa(m_dir);
    testing::writePathFile(m_dir, dataSource().toUtf8() + "=SYSDBA=masterkey\n");
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Ocorreu um erro ao tentar iniciar o programa. Deseja visualizar a mensagem original do erro?"),
                 Answer::Yes)
        .expectContaining(QStringLiteral("user name and password are not defined"));
    QVERIFY(!Main());
    QVERIFY_BOXES(boxes);
    QVERIFY(!boxes.shown().last().text.contains(QStringLiteral("masterkey")));
    QVERIFY(!forms::instance<FrmPrincipal>().isLoaded());
}

void TestServer::startsThroughTheServer()
{
    define_pasta_programa(m_dir);
    testing::writePathFile(m_dir, dataSource().toUtf8() + "=SYSDBA=masterkey");
    testing::BoxScript boxes;
    QVERIFY(Main());
    QVERIFY_BOXES(boxes);
    QCOMPARE(forms::instance<FrmPrincipal>().window()->windowTitle(),
             QStringLiteral("Mirvanta versão 1.0.6 - Oficina Modelo"));
}

void TestServer::carriesOnAfterTheServerRestarts_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("statement on its own") << false;
    QTest::newRow("statement of a transaction") << true;
}

// The server is stopped and started under a workstation that is open. The
// statement that meets the lost link is reported and not repeated; the next
// one attaches again with the fields of path.txt and works.
void TestServer::carriesOnAfterTheServerRestarts()
{
    QFETCH(bool, inTransaction);
    REQUIRE_OWN_SERVER();
    define_pasta_programa(m_dir);
    testing::writePathFile(m_dir, dataSource().toUtf8() + "=SYSDBA=masterkey");
    testing::BoxScript boxes;
    QVERIFY(Main());
    QVERIFY_BOXES(boxes);
    const SqlStatement insert("insert into cidade (cnome, cuf) values (?, 'SP')", {QStringLiteral("Depois")});
    {
        std::optional<data::Transaction> transaction;
        if (inTransaction) {
            transaction.emplace(conexao);
            conexao.execute(SqlStatement("insert into cidade (cnome, cuf) values ('Antes', 'SP')"));
        }

        restartServer();
        if (QTest::currentTestFailed())
            return;

        try {
            conexao.execute(insert);
            QFAIL("the statement that met the lost link must be reported");
        } catch (const data::DbError &e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("SQLCODE=")), qPrintable(e.text()));
            QVERIFY2(e.text().contains(QStringLiteral("conexão com o banco de dados foi perdida")), qPrintable(e.text()));
            QVERIFY(!e.text().contains(QStringLiteral("masterkey")));
        }
        if (inTransaction) {
            // What is left of the transaction is its rollback: nothing else runs in it.
            QVERIFY_THROWS_EXCEPTION(data::DbError, conexao.execute(insert));
            QVERIFY_THROWS_EXCEPTION(data::DbError, transaction->commit());
        }
    }
    QCOMPARE(cities(), 1); // nothing repeated, nothing half-saved
    QCOMPARE(conexao.execute(insert), 1);
    QCOMPARE(conexao.query(SqlStatement("select count(*) from cidade where cnome = 'Depois'"))->rows[0][0].toInt(), 1);
    QCOMPARE(cities(), 2);
}

// The same seen by the clerk: the save that met the restart shows its error
// and leaves the window open with what was typed; saving again saves once.
void TestServer::clerkSavesAgainAfterTheServerRestarts()
{
    REQUIRE_OWN_SERVER();
    define_pasta_programa(m_dir);
    testing::writePathFile(m_dir, dataSource().toUtf8() + "=SYSDBA=masterkey");
    testing::BoxScript boxes;
    boxes.expectContaining(QStringLiteral("conexão com o banco de dados foi perdida"));
    QVERIFY(Main());
    FrmCadCidades &cadastro = forms::instance<FrmCadCidades>();
    cadastro.binclusao = true;
    testing::mostra(cadastro);
    testing::preenche(cadastro, "Text1", QStringLiteral("Campinas"));
    testing::preenche(cadastro, "Text2", QStringLiteral("SP"));
    restartServer();
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(testing::ctl<QPushButton>(cadastro, "CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(cadastro.window()->isVisible());
    QCOMPARE(testing::ctl(cadastro, "Text1")->text(), QStringLiteral("Campinas"));
    QCOMPARE(cities(), 1);
    QTest::mouseClick(testing::ctl<QPushButton>(cadastro, "CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(cities(), 2);
    cadastro.unload();
}

QTEST_MAIN(TestServer)
#include "tst_server.moc"
