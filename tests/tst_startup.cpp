// Start-up from path.txt: the failures end with the start-up box (and the
// original text on Yes); a good file shows the main window of the shop.

#include "TestSupport.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"

#include <QMainWindow>
#include <QTest>

using forms::msg::Answer;
using forms::msg::Buttons;
using forms::msg::Icon;

namespace {
const QString StartupQuestion = QStringLiteral(
    "Ocorreu um erro ao tentar iniciar o programa. Deseja visualizar a mensagem original do erro?");
}

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { testing::initProgramEnvironment(); }
    void init() { m_db = std::make_unique<testing::FreshDatabase>(); define_pasta_programa(m_db->folder()); }
    void cleanup()
    {
        forms::instance<FrmPrincipal>().unload();
        encerra_conexao();
        m_db.reset();
    }

    void failureShowsTheStartupBox_data();
    void failureShowsTheStartupBox();
    void answeringNoShowsNothingMore();
    void goodFileShowsTheShop_data();
    void goodFileShowsTheShop();
    void missingEstablishmentIsAStartupFailure();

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
    QTest::newRow("unreachable server") << QByteArray("127.0.0.1/1:/nao/existe.fdb=SYSDBA=segredo123")
                                        << QStringLiteral("SQLCODE=-902");
}

void TestStartup::failureShowsTheStartupBox()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, original);
    if (content != "-")
        testing::writePathFile(m_db->folder(), QByteArray(content).replace('@', m_db->path().toUtf8()));

    testing::BoxScript boxes;
    boxes.expect(StartupQuestion, Answer::Yes).expectContaining(original);
    QVERIFY(!Main());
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

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
