// The client search listing 20 000 clients ("&Procurar" with empty filters,
// from the query to the filled grid), next to the bare query of the same rows
// on the same connection.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "registrations/FrmConsultaClientes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>

namespace {

constexpr int Clientes = 20000;
constexpr int Rodadas = 9;

void insereClientes()
{
    data::Transaction t(conexao);
    QList<int> cidades;
    for (int i = 0; i < 50; ++i)
        cidades << int(conexao
                           .executeReturning(data::SqlStatement(
                               "insert into cidade (cnome, cuf) values (?, 'SP') returning ncodigo",
                               {QStringLiteral("Cidade %1").arg(i + 1)}))
                           .toInt());
    const QStringList sobrenomes = {QStringLiteral("Silva"), QStringLiteral("Souza"), QStringLiteral("Oliveira"),
                                    QStringLiteral("Pereira"), QStringLiteral("Costa")};
    for (int i = 0; i < Clientes; ++i)
        conexao.execute(data::SqlStatement(
            "insert into cliente (cfantasia, cendereco, ncidade, cfone) values (?, ?, ?, ?)",
            {QStringLiteral("Cliente %1 %2").arg(i + 1).arg(sobrenomes[i % sobrenomes.size()]),
             QStringLiteral("Rua %1, %2").arg(i % 300 + 1).arg(i % 1000 + 1), cidades[i % cidades.size()],
             QStringLiteral("(11) 4%1").arg(i, 7, 10, QLatin1Char('0'))}));
    t.commit();
}

// The window's query with its filters empty.
const data::SqlStatement Bare(
    "select cliente.ncodigo, cliente.cfantasia, cliente.cendereco, cidade.cnome, cliente.cfone "
    "from cliente join cidade on cliente.ncidade = cidade.ncodigo where cliente.ncodigo > 1 "
    "and cliente.cfantasia like ? escape '\\' and cliente.cendereco like ? escape '\\' "
    "and cidade.cnome like ? escape '\\' order by cliente.ncodigo",
    {QStringLiteral("%%"), QStringLiteral("%%"), QStringLiteral("%%")});

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::initProgramEnvironment();
    testing::FreshDatabase db;
    db.connectProgram();
    insereClientes();

    FrmConsultaClientes &janela = forms::instance<FrmConsultaClientes>();
    janela.bChamadaDoCadastro = true;
    janela.load(); // the opening search warms both paths up
    auto *procurar = janela.control<QPushButton>(QStringLiteral("Command3"));
    auto *grid = janela.control<forms::Grid>(QStringLiteral("Grid1"));
    if (conexao.query(Bare)->rows.size() != Clientes)
        qFatal("the bare query does not list every client");

    QList<double> search, bare;
    for (int i = 0; i < Rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        const auto rows = conexao.query(Bare);
        bare << t.nsecsElapsed() / 1e6;
        if (rows->rows.size() != Clientes)
            qFatal("bare query lost rows");

        t.restart();
        procurar->click();
        search << t.nsecsElapsed() / 1e6;
        if (grid->rows() != Clientes + 1)
            qFatal("the search did not list every client");
    }
    janela.unload();
    const double s = testing::median(search), b = testing::median(bare);
    std::printf("client search, %d clients: %.1f ms; bare query of the same rows: %.1f ms; ratio %.2f\n", Clientes,
                s, b, s / b);
    conexao.close();
    return 0;
}
