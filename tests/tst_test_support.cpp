// The tests' own support: a test that fails while a modal window is open, or
// that meets a box nobody answers, ends with its failure and lets the next
// test run, instead of leaving the test program waiting until CTest kills it.

#include <QProcess>
#include <QTest>

class TestTestSupport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void eachFailureEndsItsTest_data();
    void eachFailureEndsItsTest();

private:
    QString m_report;
    int m_exitCode = -1;
};

// Runs the program that fails on purpose once, and keeps its report.
void TestTestSupport::initTestCase()
{
    QProcess failing;
    failing.setProcessChannelMode(QProcess::MergedChannels);
    failing.start(QStringLiteral(FAILING_IN_MODAL_WINDOWS), {});
    QVERIFY2(failing.waitForStarted(), qPrintable(failing.errorString()));
    // It takes well under a second; a minute means it hangs.
    if (!failing.waitForFinished(60000)) {
        failing.kill();
        failing.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("the failing test program still waits after a minute:\n")
                         + QString::fromUtf8(failing.readAll())));
    }
    QCOMPARE(failing.exitStatus(), QProcess::NormalExit);
    m_exitCode = failing.exitCode();
    m_report = QString::fromUtf8(failing.readAll());
}

void TestTestSupport::eachFailureEndsItsTest_data()
{
    QTest::addColumn<QString>("line"); // the start of the test's line in the report
    QTest::addColumn<QString>("reason");

    const QString fail = QStringLiteral("FAIL!  : FailingInModalWindows::");
    QTest::newRow("check failing inside a modal window")
        << fail + "checkFailsInsideAModalWindow()" << "planted failure";
    QTest::newRow("check failing in a window opened from a modal window")
        << fail + "checkFailsInsideAWindowOpenedFromAModalWindow()" << "planted failure";
    QTest::newRow("check failing in a window that refuses to close")
        << fail + "checkFailsInsideAWindowThatRefusesToClose()" << "planted failure";
    QTest::newRow("box with no script")
        << fail + "boxShownWithoutAScript()" << "a box was shown with no BoxScript to answer it: \"Confirma?\"";
    QTest::newRow("the next test runs with nothing left open")
        << QStringLiteral("PASS   : FailingInModalWindows::nextTestFindsNothingOpen()") << "";
    QTest::newRow("every test ran") << QStringLiteral("Totals: 3 passed, 4 failed") << "";
}

void TestTestSupport::eachFailureEndsItsTest()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QCOMPARE(m_exitCode, 4);
    const qsizetype at = m_report.indexOf(line);
    QVERIFY2(at >= 0, qPrintable(m_report));
    QVERIFY2(m_report.mid(at, m_report.indexOf(u'\n', at) - at).contains(reason), qPrintable(m_report));
}

QTEST_GUILESS_MAIN(TestTestSupport)
#include "tst_test_support.moc"
