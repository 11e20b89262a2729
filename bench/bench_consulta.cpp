// The generic lookup listing 20 000 cities ("Procurar" with an empty filter,
// from the query to the filled and repainted grid), next to the bare query of
// the same rows on the same connection.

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
    data::Transaction t(conexao);
    for (int i = 0; i < Cidades; ++i)
        conexao.execute(data::SqlStatement("insert into cidade (cnome, cuf) values (?, 'SP')",
                                           {QStringLiteral("Cidade %1 do Interior").arg(i + 1)}));
    t.commit();
}

// The lookup's query for "Cidades" with an empty filter.
const data::SqlStatement Bare("select ncodigo, cnome from cidade where cnome like ? escape '\\' order by ncodigo",
                              {QStringLiteral("%%")});

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::initProgramEnvironment();
    testing::FreshDatabase db;
    db.connectProgram();
    insereCidades();
    const int expected = Cidades + 1; // and the reserved city 1
    if (conexao.query(Bare)->rows.size() != expected)
        qFatal("the bare query does not list every city");

    FrmConsulta &janela = forms::instance<FrmConsulta>();
    janela.cTipoConsula = QStringLiteral("Cidades");
    QWidget *w = janela.window(); // the opening search warms both paths up
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("window not exposed");
    auto *grid = janela.control<forms::Grid>(QStringLiteral("Grid1"));

    QList<double> lookup, bare;
    for (int i = 0; i < Rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        const auto rows = conexao.query(Bare);
        bare << t.nsecsElapsed() / 1e6;
        if (rows->rows.size() != expected)
            qFatal("the bare query lost rows");

        t.restart();
        janela.Command1_Click();
        QCoreApplication::processEvents(); // the grid lays out and paints its new rows
        lookup << t.nsecsElapsed() / 1e6;
        if (grid->rows() != expected + 1 || grid->textMatrix(expected, 1).isEmpty())
            qFatal("the lookup did not list every city");
    }
    janela.unload();
    conexao.close();

    const double l = testing::median(lookup), b = testing::median(bare);
    std::printf("lookup listing %d cities: %.2f ms; bare query of the same rows: %.2f ms; ratio %.2f\n", expected, l,
                b, l / b);
    return 0;
}
