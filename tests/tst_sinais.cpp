// The signals that end a session (SIGTERM, SIGINT, SIGHUP on a logout): the
// program ends at every moment, the start-up box after a failed connection
// included, and each open window is closed as its close box closes it, so a
// new client's placeholder row does not stay behind.

#include "TestSupport.h"
#include "frame/Inicio.h"
#include "frame/SinaisSistema.h"
#include "registrations/FrmCadCliente.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

// Whether the running program has loaded the database engine, that is, has
// attached (or tried to) and so met the client's own signal handlers.
bool attachTried(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libEngine");
}

} // namespace

class TestSinais : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    void theProgramEndsOnEverySignal_data();
    void theProgramEndsOnEverySignal();
    // Last: the program is told to end, as a signal tells it.
    void aSignalClosesEachOpenWindowAsItsCloseBox();
};

void TestSinais::theProgramEndsOnEverySignal_data()
{
    QTest::addColumn<bool>("connects");
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode");
    for (const auto &[name, sig] : {std::pair{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}}) {
        QTest::addRow("start-up box after a failed connection, %s", name) << false << sig << 1;
        QTest::addRow("main window, %s", name) << true << sig << 0;
    }
}

void TestSinais::theProgramEndsOnEverySignal()
{
    QFETCH(bool, connects);
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    // The program as installed: its folder holds path.txt.
    testing::FreshDatabase folder;
    const QString program = folder.folder() + QStringLiteral("/mirvanta");
    QVERIFY(QFile::copy(QStringLiteral(MIRVANTA_PROGRAM), program));
    const QString source = connects ? folder.path() : folder.folder() + QStringLiteral("/nenhum.fdb");
    testing::writePathFile(folder.folder(), source.toUtf8() + "=SYSDBA=masterkey");

    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    QVERIFY(p.waitForStarted());
    QVERIFY2(QTest::qWaitFor([&] { return attachTried(p.processId()) || p.state() != QProcess::Running; }, 20000),
             "the program never reached the database");
    QCOMPARE(p.state(), QProcess::Running);
    // Let it come to the box or the main window.
    QTest::qWait(800);
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(pid_t(p.processId()), signal);
    const bool ended = p.waitForFinished(15000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    QVERIFY2(ended, "the program did not end on the signal");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
}

void TestSinais::aSignalClosesEachOpenWindowAsItsCloseBox()
{
    testing::BoxScript boxes;
    encerra_com_sinais_do_sistema();
    FrmCadCliente &cliente = forms::instance<FrmCadCliente>();
    cliente.binclusao = true;
    int novo = 0;
    QTimer::singleShot(0, [&] {
        novo = cliente.control<QLineEdit>(QStringLiteral("Text11"))->text().toInt();
        ::raise(SIGTERM);
    });
    cliente.showModal(); // returns once the signal has been seen
    QVERIFY(novo > 1);
    QVERIFY(!cliente.isLoaded());
    QCOMPARE(testing::conta(QStringLiteral("select count(*) from cliente where ncodigo = ?"), {novo}), 0);
    QCOMPARE(testing::conta(QStringLiteral("select count(*) from cliente where ncodigo > 1")), 0);
    QVERIFY_BOXES(boxes);
}

QTEST_MAIN(TestSinais)
#include "tst_sinais.moc"
