// Start-up: from reading path.txt to the main window shown, next to the bare
// cost of the same work: one attachment to the same database through the raw
// Firebird object API, the shop's record read there with the program's own
// statement, and a bare window that draws one text label, shown
// (target: 1.3 at most).

#include "RawFetch.h"
#include "TestSupport.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <cstdio>

namespace {

// What the main window reads at start-up.
const char *const ShopRecord = "select * from estabelecimento,cidade where ncidade = cidade.ncodigo";

double programStart()
{
    QElapsedTimer t;
    t.start();
    if (!Main())
        qFatal("start-up failed");
    QWidget *w = forms::instance<FrmPrincipal>().window();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("window not exposed");
    const double ms = t.nsecsElapsed() / 1e6;
    forms::instance<FrmPrincipal>().unload();
    encerra_conexao();
    return ms;
}

double bareStart(const QString &path)
{
    QElapsedTimer t;
    t.start();
    double ms = 0;
    {
        RawFetch attachment(path);
        if (attachment.texts(ShopRecord).isEmpty())
            qFatal("the shop's record is missing");
        auto *w = new QLabel(QStringLiteral("Mirvanta"));
        w->setWindowTitle(QStringLiteral("Mirvanta"));
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("window not exposed");
        ms = t.nsecsElapsed() / 1e6;
        delete w;
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::initProgramEnvironment();
    testing::FreshDatabase db;
    define_pasta_programa(db.folder());
    testing::writePathFile(db.folder(), db.path().toUtf8() + "=SYSDBA=masterkey");

    // The first attachment of a process loads the engine: warm both paths up once.
    bareStart(db.path());
    programStart();

    QList<double> program, bare;
    for (int i = 0; i < 15; ++i) {
        bare << bareStart(db.path());
        program << programStart();
    }
    const double p = testing::median(program), b = testing::median(bare);
    std::printf("start-up to main window: %.2f ms; attachment + record + bare window: %.2f ms; ratio %.2f\n", p, b, p / b);
    return 0;
}
