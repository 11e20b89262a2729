// Start-up from path.txt: the failures end with the start-up box (and the
// original text on Yes); a good file shows the main window of the shop.

#include "TestSupport.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using forms::msg::Answer;
using forms::msg::Buttons;
using forms::msg::Icon;

namespace {
// Drives Main() with a freshly made database folder and checks both outcomes: the start-up
// question with no main window, or a visible main window over an open connection. A test writes
// path.txt or leaves it out, scripts the answers to the boxes, calls Main() and then compares the
// boxes that came up. The form, the connection and the program folder belong to the whole process,
// so init() points them at the new folder and cleanup() closes what a test left open.
const QString StartupQuestion = QStringLiteral(
    "Ocorreu um erro ao tentar iniciar o programa. Deseja visualizar a mensagem original do erro?");
}

// No connection is opened in init(), because opening it is part of what Main() is tested for.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { testing::initProgramEnvironment(); }
    void init() { m_db = std::make_unique<testing::FreshDatabase>(); define_pasta_programa(m_db->folder()); }
    void cleanup()
    {
        // From user to used: the window goes first, then the connection, and last the database
        // that the connection had open.
        forms::instance<FrmPrincipal>().unload();
        encerra_conexao();
        m_db.reset();
    }

    // Qt Test runs a _data slot first and then its partner once for each row; init() and cleanup()
    // run around each row, so rows share no database.
    void failureShowsTheStartupBox_data();
    void failureShowsTheStartupBox();
    void answeringNoShowsNothingMore();
    void goodFileShowsTheShop_data();
    void goodFileShowsTheShop();
    void missingEstablishmentIsAStartupFailure();
    void accentedFolderOpens_data();
    void accentedFolderOpens();
    void silentServerEndsInTheStartupBox_data();
    void silentServerEndsInTheStartupBox();

private:
    std::unique_ptr<testing::FreshDatabase> m_db;
};

void TestStartup::failureShowsTheStartupBox_data()
{
    QTest::addColumn<QByteArray>("content"); // "@" stands for the database path; "-" for no file at all
    QTest::addColumn<QString>("original");   // a part of the second box's text
    QTest::newRow("no file") << QByteArray("-") << QStringLiteral("path.txt");
    QTest::newRow("empty file") << QByteArray("") << QStringLiteral("path.txt");
    QTest::newRow("two fields") << QByteArray("@=SYSDBA") << QStringLiteral("path.txt");
    QTest::newRow("no such database") << QByteArray("/nao/existe/mirvanta.fdb=SYSDBA=segredo123")
                                      << QStringLiteral("SQLCODE=-902");
    // The host/port:path form makes the engine attach over TCP, here to port 1 of the loopback
    // address, so the call itself fails and no file is looked for.
    QTest::newRow("unreachable server") << QByteArray("127.0.0.1/1:/nao/existe.fdb=SYSDBA=segredo123")
                                        << QStringLiteral("SQLCODE=-902");
}

void TestStartup::failureShowsTheStartupBox()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, original);
    // An empty content still writes a file, only "-" writes none. With the two-field row,
    // "@=SYSDBA" becomes the database path followed by "=SYSDBA", so the password field is
    // missing.
    if (content != "-")
        testing::writePathFile(m_db->folder(), QByteArray(content).replace('@', m_db->path().toUtf8()));

    testing::BoxScript boxes;
    boxes.expect(StartupQuestion, Answer::Yes).expectContaining(original);
    QVERIFY(!Main());
    // Stands before the indexing below, because shown()[1] exists only when both boxes came up.
    QVERIFY_BOXES(boxes);

    const forms::msg::Box &question = boxes.shown()[0];
    QCOMPARE(question.title, QStringLiteral("Quendra - Tivarel"));
    QCOMPARE(question.buttons, Buttons::YesNo);
    QCOMPARE(question.icon, Icon::None);
    const forms::msg::Box &detail = boxes.shown()[1];
    QCOMPARE(detail.title, QStringLiteral("Quendra - Tivarel"));
    QCOMPARE(detail.buttons, Buttons::Ok);
    QCOMPARE(detail.icon, Icon::Information);
    QVERIFY2(!detail.text.contains(QStringLiteral("segredo123")), "the password must never be shown");

    QVERIFY(!forms::instance<FrmPrincipal>().isLoaded());
    QVERIFY(!conexao.isOpen());
}

void TestStartup::answeringNoShowsNothingMore()
{
    // With no path.txt written this is the "no file" failure again; only the question is scripted,
    // so a detail box after No would be one too many.
    testing::BoxScript boxes;
    boxes.expect(StartupQuestion, Answer::No);
    QVERIFY(!Main());
    QVERIFY_BOXES(boxes);
    QVERIFY(!forms::instance<FrmPrincipal>().isLoaded());
}

void TestStartup::goodFileShowsTheShop_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("three fields") << QByteArray("@=SYSDBA=masterkey");
    QTest::newRow("four fields, the first three used") << QByteArray("@=SYSDBA=masterkey=sobra");
}

void TestStartup::goodFileShowsTheShop()
{
    QFETCH(QByteArray, content);
    testing::writePathFile(m_db->folder(), QByteArray(content).replace('@', m_db->path().toUtf8()));
    testing::BoxScript boxes;
    QVERIFY(Main());
    QVERIFY_BOXES(boxes);
    QVERIFY(conexao.isOpen());
    QWidget *w = forms::instance<FrmPrincipal>().window();
    QVERIFY(qobject_cast<QMainWindow *>(w));
    QVERIFY(w->isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("FrmPrincipal"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Mirvanta versão " MIRVANTA_VERSAO " - Oficina Modelo"));
    QCOMPARE(nome_empresa, QStringLiteral("Oficina Modelo"));
    // The sample shop has no e-mail: the footer ends with " - " and nothing after it.
    QCOMPARE(rodape, QStringLiteral("Oficina Modelo - Rua das Flores, 100 - Não Informada-Fone: (11) 3333-4444 - "));
    QVERIFY(!rs.isOpen());
}

void TestStartup::missingEstablishmentIsAStartupFailure()
{
    // The program's own connection is borrowed to empty the table, then closed, so that Main() has
    // to open it itself. The attach succeeds here and the failure comes later, yet it must end in
    // the same box.
    m_db->connectProgram();
    conexao.execute(data::SqlStatement("delete from estabelecimento"));
    conexao.close();
    testing::writePathFile(m_db->folder(), m_db->path().toUtf8() + "=SYSDBA=masterkey");
    testing::BoxScript boxes;
    boxes.expect(StartupQuestion, Answer::Yes).expectContaining(QStringLiteral("estabelecimento"));
    QVERIFY(!Main());
    QVERIFY_BOXES(boxes);
    QVERIFY(!forms::instance<FrmPrincipal>().isLoaded());
    QVERIFY(!rs.isOpen());
}

void TestStartup::accentedFolderOpens_data()
{
    QTest::addColumn<bool>("utf8");
    QTest::newRow("UTF-8, as Linux names folders") << true;
    QTest::newRow("single-byte text") << false;
}

// A data source under a folder with accents opens, whichever way the file was saved.
void TestStartup::accentedFolderOpens()
{
    QFETCH(bool, utf8);
    // These letters exist in Latin-1 too, so toLatin1() loses nothing; only the bytes differ. "Á"
    // is the single byte C1 there and the pair C3 81 in UTF-8.
    const QString folder = m_db->folder() + QStringLiteral("/Área de Trabalho/Ação");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/mirvanta.fdb");
    QVERIFY(QFile::rename(m_db->path(), path));
    const QString content = path + QStringLiteral("=SYSDBA=masterkey");
    testing::writePathFile(m_db->folder(), utf8 ? content.toUtf8() : content.toLatin1());
    testing::BoxScript boxes;
    QVERIFY(Main());
    QVERIFY_BOXES(boxes);
    QCOMPARE(nome_empresa, QStringLiteral("Oficina Modelo"));
    // Window and connection are closed here already, so that the database is not in use when it
    // moves back to the place m_db knows.
    forms::instance<FrmPrincipal>().unload();
    encerra_conexao();
    QVERIFY(QFile::rename(path, m_db->path()));
}

void TestStartup::silentServerEndsInTheStartupBox_data()
{
    QTest::addColumn<bool>("dropsTheCall");
    QTest::newRow("takes the call, never answers") << false;
    QTest::newRow("drops the call") << true;
}

// A server that does not answer: the start gives up after a bounded wait with
// the start-up box, instead of leaving the program hanging.
void TestStartup::silentServerEndsInTheStartupBox()
{
    QFETCH(bool, dropsTheCall);
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    // The zeroed port lets the system choose a free one; getsockname() below reads it back for
    // path.txt.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QCOMPARE(bind(listener, reinterpret_cast<sockaddr *>(&address), length), 0);
    // The system takes a call for a listener; nobody ever answers it. Once
    // the listener's queue is full, further calls are dropped unanswered.
    QCOMPARE(listen(listener, dropsTheCall ? 0 : 4), 0);
    QCOMPARE(getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    QList<int> queued;
    if (dropsTheCall) {
        // On Linux a backlog of 0 still holds one waiting connection, so one call fills the queue
        // and the second makes sure of it. The sockets are non-blocking because a dropped
        // connect() would otherwise wait here.
        for (int i = 0; i < 2; ++i) {
            queued << socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(queued.last(), reinterpret_cast<sockaddr *>(&address), length);
        }
        QTest::qWait(200);
    }
    testing::writePathFile(m_db->folder(),
                           QByteArray("127.0.0.1/") + QByteArray::number(ntohs(address.sin_port)) + ":/x.fdb=SYSDBA=masterkey");
    testing::BoxScript boxes;
    boxes.expect(StartupQuestion, Answer::Yes).expectContaining(QStringLiteral("SQLCODE="));
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!Main());
    // Whole seconds, cut off: 29,999 ms counts as 29 and passes, 30,000 ms fails.
    const qint64 seconds = waited.elapsed() / 1000;
    // Closed before the remaining checks, since a failing check returns from the function at once.
    for (int q : queued)
        close(q);
    close(listener);
    QVERIFY_BOXES(boxes);
    QVERIFY2(seconds < 30, qPrintable(QStringLiteral("gave up only after %1 s").arg(seconds)));
    QVERIFY(!forms::instance<FrmPrincipal>().isLoaded());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
