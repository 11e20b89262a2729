// The generic lookup listing 20 000 cities ("Procurar" with an empty filter,
// from the query to every row of the list read and the list repainted), next
// to the bare cost of the same work: the same statement fetched through the
// raw Firebird object API, every value decoded into the text the list shows
// (target: 1.05 at most).

#include "RawFetch.h"
#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/FrmConsulta.h"
#include "frame/Inicio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

namespace {

constexpr int Cidades = 20000;
constexpr int Rodadas = 9;

void insereCidades()
{
    conexao.execute(data::SqlStatement(QStringLiteral(
        "execute block as declare i integer = 1; begin while (i <= %1) do begin "
        "insert into cidade (cnome, cuf) values ('Cidade ' || :i || ' do Interior', 'SP'); i = i + 1; end end")
                                           .arg(Cidades)));
}

// The lookup's query for "Cidades" with an empty filter.
const char *const Bare = "select ncodigo, cnome from cidade order by ncodigo";

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::initProgramEnvironment();
    testing::FreshDatabase db;
    db.connectProgram();
    insereCidades();
    const int expected = Cidades + 1; // and the reserved city 1
    RawFetch raw(db.path());
    if (raw.texts(Bare).size() != expected * 2)
        qFatal("the raw fetch does not list every city");

    FrmConsulta &janela = forms::instance<FrmConsulta>();
    janela.cTipoConsula = QStringLiteral("Cidades");
    QWidget *w = janela.window(); // the opening search warms both paths up
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("window not exposed");
    auto *grid = janela.control<forms::Grid>(QStringLiteral("Grid1"));

    QList<double> lookup, bare;
    QList<QString> cells;
    for (int i = 0; i < Rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        cells = raw.texts(Bare); // the rows before are let go, as the list lets its rows go
        bare << t.nsecsElapsed() / 1e6;
        if (cells.size() != expected * 2)
            qFatal("the raw fetch lost rows");

        t.restart();
        janela.Command1_Click();
        const int rows = grid->rows(); // every row read
        QCoreApplication::processEvents(); // the grid lays out and paints its rows
        lookup << t.nsecsElapsed() / 1e6;
        if (rows != expected + 1 || grid->textMatrix(expected, 1).isEmpty())
            qFatal("the lookup did not list every city");
    }
    janela.unload();
    conexao.close();

    const double l = testing::median(lookup), b = testing::median(bare);
    std::printf("lookup listing %d cities: %.2f ms; raw fetch of the same rows: %.2f ms; ratio %.2f\n", expected, l,
                b, l / b);
    return 0;
}
