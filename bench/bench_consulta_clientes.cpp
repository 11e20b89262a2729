// The client search over 20 000 and 200 000 clients, next to the bare cost of
// the same work: the same statement fetched through the raw Firebird object
// API, every value decoded into the text the list shows.
// - listing every row: "&Procurar" with empty filters and every row of the
//   list read, against the raw fetch of every row (target: 1.05 at most);
// - first rows on screen: "&Procurar" until the list has painted its first
//   rows, over 200 000 clients against over 20 000 (target: 1.5 at most).

#include "RawFetch.h"
#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "registrations/FrmConsultaClientes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <cstdio>

namespace {

constexpr int Rodadas = 9;

// Clients `de` to `ate` (1 the first one), in 50 cities, in one statement.
void insereClientes(int de, int ate)
{
    conexao.execute(data::SqlStatement(QStringLiteral(
        "execute block as declare i integer = %1; begin "
        "while (i <= %2) do begin "
        "insert into cliente (cfantasia, cendereco, ncidade, cfone) values ("
        "'Cliente ' || :i || ' ' || decode(mod(:i, 5), 0, 'Silva', 1, 'Souza', 2, 'Oliveira', 3, 'Pereira', 'Costa'), "
        "'Rua ' || (mod(:i, 300) + 1) || ', ' || (mod(:i, 1000) + 1), 2 + mod(:i, 50), "
        "'(11) 4' || lpad(:i, 7, '0')); "
        "i = i + 1; end end").arg(de).arg(ate)));
}

// The window's query with its filters empty.
const char *const Bare = "select cliente.ncodigo, cliente.cfantasia, cliente.cendereco, cidade.cnome, cliente.cfone "
                         "from cliente left join cidade on cliente.ncidade = cidade.ncodigo "
                         "where cidade.ncodigo is not null and cliente.ncodigo > 1 order by cliente.ncodigo";

struct Medidas
{
    double lista = 0, bruta = 0, primeiras = 0;
};

Medidas mede(RawFetch &raw, int clientes)
{
    FrmConsultaClientes &janela = forms::instance<FrmConsultaClientes>();
    janela.bChamadaDoCadastro = true;
    QWidget *w = janela.window(); // the opening search warms the paths up
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("window not exposed");
    auto *procurar = janela.control<QPushButton>(QStringLiteral("Command3"));
    auto *grid = janela.control<forms::Grid>(QStringLiteral("Grid1"));
    if (raw.texts(Bare).size() != clientes * 5)
        qFatal("the raw fetch does not list every client");

    QList<double> lista, bruta, primeiras;
    QList<QString> cells;
    for (int i = 0; i < Rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        cells = raw.texts(Bare); // the rows before are let go, as the list lets its rows go
        bruta << t.nsecsElapsed() / 1e6;
        if (cells.size() != clientes * 5)
            qFatal("the raw fetch lost rows");

        t.restart();
        procurar->click();
        const int rows = grid->rows(); // every row read
        lista << t.nsecsElapsed() / 1e6;
        if (rows != clientes + 1 || grid->textMatrix(clientes, 4).isEmpty())
            qFatal("the search did not list every client");

        // From a list that shows its first rows, as after the opening search.
        procurar->click();
        QCoreApplication::processEvents();
        t.restart();
        procurar->click();
        QCoreApplication::processEvents(); // the list paints its first rows
        primeiras << t.nsecsElapsed() / 1e6;
        if (grid->model()->rowCount() >= clientes || grid->textMatrix(1, 1).isEmpty())
            qFatal("the search did not show its first rows from the cursor");
    }
    janela.unload();
    return {testing::median(lista), testing::median(bruta), testing::median(primeiras)};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::initProgramEnvironment();
    testing::FreshDatabase db;
    db.connectProgram();
    for (int i = 0; i < 50; ++i)
        conexao.execute(data::SqlStatement("insert into cidade (cnome, cuf) values (?, 'SP')",
                                           {QStringLiteral("Cidade %1").arg(i + 1)}));
    insereClientes(1, 20000);
    Medidas m20, m200;
    {
        RawFetch raw(db.path());
        m20 = mede(raw, 20000);
    }
    insereClientes(20001, 200000);
    {
        RawFetch raw(db.path());
        m200 = mede(raw, 200000);
    }
    std::printf("client search listing 20000 clients: %.1f ms; raw fetch of the same rows: %.1f ms; ratio %.2f\n",
                m20.lista, m20.bruta, m20.lista / m20.bruta);
    std::printf("client search listing 200000 clients: %.1f ms; raw fetch of the same rows: %.1f ms; ratio %.2f\n",
                m200.lista, m200.bruta, m200.lista / m200.bruta);
    std::printf("client search, first rows on screen: 200000 clients %.2f ms; 20000 clients %.2f ms; ratio %.2f\n",
                m200.primeiras, m20.primeiras, m200.primeiras / m20.primeiras);
    conexao.close();
    return 0;
}
