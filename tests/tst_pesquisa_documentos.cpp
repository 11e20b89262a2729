// The intake search and the service-order search, driven as a clerk drives
// them: what both do alike is run over both windows (an empty list at
// opening, the number and client filters matched exactly with the
// placeholders of client 1 left out, the minimum rows, the list emptied by
// typing, the row buttons on an emptied row, "&Detalhes" into the document's
// window and back, "&Excluir" with its question, a failing search); then what
// each has of its own: its columns, and "Imprimir".

#include "Documentos.h"
#include "RoteiroJanelas.h"
#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "registrations/FrmConsultaClientes.h"
#include "workflow/FrmConsultaEntradasEquipamento.h"
#include "workflow/FrmConsultaOrdem.h"
#include "workflow/FrmEntradaEquipamento.h"
#include "workflow/FrmOrdem.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using forms::msg::Answer;
using namespace testing;

namespace {

enum class Busca { Entradas, Ordens };

// What the two searches differ in, as the tests use it.
struct Perfil
{
    const char *janela;      // objectName of the search
    const char *documento;   // objectName of the document window "&Detalhes" opens
    // The heading has accents and is decoded as UTF-8, as are the delete question and the table
    // names' neighbours in queries only where they need it; plain object names are read as
    // Latin-1.
    const char *cabecalho;
    const char *tabela;      // the header table
    const char *itens;       // the items' table and its column naming the document
    const char *colunaItem;
    const char *pergunta;    // the delete question
    const char *menu;        // the main window's item
    // The heading row is counted: 18 means the headings and 17 rows for documents. A longer list
    // makes the grid grow past it.
    int linhas;              // minimum rows
    QStringList titulos;
    QList<int> larguras;
};

// The values are given by position, so a member added to Perfil in the middle shifts those after
// it in both returns.
Perfil perfil(Busca b)
{
    if (b == Busca::Entradas)
        return {"FrmConsultaEntradasEquipamento", "FrmEntradaEquipamento",
                "Localização de entradas de equipamentos", "entrada_equipamento", "item_da_entrada",
                "nentrada_equipamento", "Confirma a exclusão desta entrada?", "menuLocalizarEntrada", 18,
                {"Código", "Cliente", "Data da entrada", "Hora"}, {1000, 6100, 1800, 1500}};
    return {"FrmConsultaOrdem", "FrmOrdem", "Localização de ordens de serviço", "ordem", "item_ordem", "nordem",
            "Confirma a exclusão desta ordem ?", "menuLocalizarOrdem", 17,
            {"Código", "Cliente", "Data", "Valor", "Concluída"}, {1000, 5100, 1800, 1500, 1000}};
}

// Returning the common base lets one test body drive either window. Controls are then reached by
// name, and the names the shared tests use are the same in both searches.
forms::Form &busca(Busca b)
{
    if (b == Busca::Entradas)
        return forms::instance<FrmConsultaEntradasEquipamento>();
    return forms::instance<FrmConsultaOrdem>();
}

report::ReportControl &cr() { return forms::instance<FrmPrincipal>().cr; }

// The name goes in as a parameter, so the apostrophe in "Maria D'Ávila" needs no escaping. The new
// row's key comes back through "returning ncodigo".
int insereCliente(const QString &nome)
{
    return insere("insert into cliente (cfantasia, ncidade) values (?, 1) returning ncodigo", {nome});
}

// The last two arguments matter only for orders; an intake is written without a value or a
// concluded mark. The fixed time is what intakeColumns expects in the last column.
int insereDocumento(Busca b, int cliente, const char *data = "2013-04-26", const char *valor = "0",
                    int concluida = 0)
{
    if (b == Busca::Entradas)
        return insere("insert into entrada_equipamento (ncliente, ddata, thora) values (?, ?, '08:05:09') "
                      "returning ncodigo",
                      {cliente, QString::fromLatin1(data)});
    return insere("insert into ordem (ncliente, ddata, thora, nvalor, cobs, ncondicao, nconcluida, ntipo) "
                  "values (?, ?, '08:05:09', ?, '', 1, ?, 0) returning ncodigo",
                  {cliente, QString::fromLatin1(data), QString::fromLatin1(valor), concluida});
}

} // namespace

// Test tables store their cells as QVariant, so the enum has to be declared to the meta-type
// system before addColumn and QFETCH can use it. The macro must stand at global scope, hence after
// the unnamed namespace.
Q_DECLARE_METATYPE(Busca)

class TestPesquisaDocumentos : public ProgramTest
{
    Q_OBJECT
private slots:
    void init()
    {
        ProgramTest::init();
        cr().reportFileName.clear(); // what an earlier test printed
        m_ze = insereCliente(QStringLiteral("Oficina do Zé"));
        m_maria = insereCliente(QStringLiteral("Maria D'Ávila"));
        // An order's item refers to a machine and a technician, so both are made here for the
        // tests that give an order an item.
        const int tipo = insere("insert into equipamento (cdescricao) values (?) returning ncodigo",
                                {QStringLiteral("Notebook")});
        m_maquina = insere("insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) "
                           "values (?, ?, ?) returning ncodigo",
                           {m_ze, tipo, QStringLiteral("Dell 14")});
        m_tecnico = insere("insert into tecnico (cfantasia, ncidade) values (?, 1) returning ncodigo",
                           {QStringLiteral("João")});
    }
    void cleanup()
    {
        // A form may raise a box while it is being unloaded. This responder answers with an empty
        // response, so cleaning up never waits for a person.
        forms::msg::setResponder([](const forms::msg::Box &) { return forms::msg::Response{}; });
        // The document windows go before the searches that open them, and the main window comes
        // last.
        forms::instance<FrmEntradaEquipamento>().unload();
        forms::instance<FrmOrdem>().unload();
        forms::instance<FrmConsultaClientes>().unload();
        forms::instance<FrmConsultaEntradasEquipamento>().unload();
        forms::instance<FrmConsultaOrdem>().unload();
        forms::instance<FrmPrincipal>().unload();
        define_pasta_programa(QString());
        // The silent responder is withdrawn only after the last form is gone, so that it does not
        // answer boxes in the next test.
        forms::msg::setResponder({});
        ProgramTest::cleanup();
    }

    // Qt Test pairs a slot with the one named after it plus "_data" and runs the test once for
    // each row, with init and cleanup around every row. Each search therefore starts from a fresh
    // set of documents.
    void opensEmpty_data();
    void opensEmpty();
    void filters_data();
    void filters();
    void typingInAFilterEmptiesTheList_data();
    void typingInAFilterEmptiesTheList();
    void keys_data();
    void keys();
    void detailsOpensTheDocumentAndListsAgain_data();
    void detailsOpensTheDocumentAndListsAgain();
    void deleteAsks_data();
    void deleteAsks();
    void refusedSearchKeepsTheWindow_data();
    void refusedSearchKeepsTheWindow();
    void mainWindowOpensTheSearch_data();
    void mainWindowOpensTheSearch();

    void intakeColumns();
    void intakePrintHandsTheRowToTheReceipt();
    void orderColumns();
    void orderPrintOnlyWhenConcluded();
    void orderStillInUseIsNotDeleted();

private:
    void dados(); // the column "busca", one row per search
    void fixture(Busca b);
    // The accessors act on the search chosen by m_b. A test has to call fixture first, or they
    // would reach the intake search whichever window it meant.
    QLineEdit *caixa(const char *nome) const { return ctl(busca(m_b), nome); }
    QPushButton *botao(const char *nome) const { return ctl<QPushButton>(busca(m_b), nome); }
    forms::Grid *grade() const { return ctl<forms::Grid>(busca(m_b), "Grid1"); }
    void mostrar() const { QTest::mouseClick(botao("Command1"), Qt::LeftButton); }
    // These are the buttons for details, deleting and printing, in the order they are clicked when
    // a test goes through all three.
    QList<QPushButton *> botoesDeLinha() const { return {botao("Command4"), botao("Command5"), botao("Command6")}; }

    Busca m_b = Busca::Entradas;
    int m_ze = 0, m_maria = 0, m_maquina = 0, m_tecnico = 0;
    // The four documents of the fixture. Their keys rise in the order they are inserted, which the
    // expected lists rely on.
    int m_doZe = 0, m_placeholder = 0, m_daMaria = 0, m_outroDoZe = 0;
};

void TestPesquisaDocumentos::dados()
{
    // The column name must equal the variable name given to QFETCH, or the fetch fails when the
    // test runs.
    QTest::addColumn<Busca>("busca");
    QTest::newRow("intakes") << Busca::Entradas;
    QTest::newRow("orders") << Busca::Ordens;
}

// Zé's two documents, one of Maria's between them, and a placeholder of client 1.
void TestPesquisaDocumentos::fixture(Busca b)
{
    // This points the accessors of the class at the window under test.
    m_b = b;
    // The odd amount and the three concluded values, 1, 0 and 2, are there for orderColumns, which
    // checks the thousands separator and how each mark is worded.
    m_doZe = insereDocumento(b, m_ze, "2013-04-26", "1234.5", 1);
    m_placeholder = insereDocumento(b, 1, "2013-04-27");
    m_daMaria = insereDocumento(b, m_maria, "2013-05-02", "80", 0);
    m_outroDoZe = insereDocumento(b, m_ze, "2013-05-03", "10", 2);
}

void TestPesquisaDocumentos::opensEmpty_data() { dados(); }

void TestPesquisaDocumentos::opensEmpty()
{
    // QFETCH declares a local variable called busca, which hides the function of that name. Tests
    // that fetch it write ::busca(busca); the others can call busca(m_b) directly.
    QFETCH(Busca, busca);
    fixture(busca);
    const Perfil p = perfil(busca);
    BoxScript boxes;
    mostra(::busca(busca));
    QCOMPARE(::busca(busca).window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(ctl<QLabel>(::busca(busca), "CabecalhoTexto")->text(), QString::fromUtf8(p.cabecalho));
    QCOMPARE(botao("Command1")->text(), QStringLiteral("Mostrar"));
    QCOMPARE(botao("Command6")->text(), QStringLiteral("Imprimir"));
    QCOMPARE(grade()->rows(), p.linhas);
    QCOMPARE(grade()->cols(), int(p.titulos.size()));
    for (int c = 0; c < p.titulos.size(); ++c) {
        QCOMPARE(grade()->textMatrix(0, c), p.titulos[c]);
        QCOMPARE(grade()->colWidth(c), p.larguras[c]);
    }
    // Four documents exist at this point, so an empty list shows that opening the window does not
    // search by itself.
    QVERIFY(listados(grade()).isEmpty());
    for (QPushButton *b : botoesDeLinha())
        QVERIFY(!b->isEnabled());
    QCOMPARE(foco(), caixa("Text1"));
    // The tab order: number, client, "Mostrar", the row buttons, "&Sair".
    const QStringList ordem = {"Text4", "Command1", "Command4", "Command5", "Command6", "Command2"};
    // Tab passes over disabled widgets, and with nothing listed the row buttons are disabled.
    // Enabling them by hand puts them back in the chain so that the whole order can be checked.
    for (QPushButton *b : botoesDeLinha())
        b->setEnabled(true);
    // The walk starts at Text1, which the check above found focused. The client's name box Text8
    // is not in the list, so Tab must not stop there.
    for (const QString &nome : ordem) {
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(foco()->objectName(), nome);
    }
    QVERIFY_BOXES(boxes);
}

void TestPesquisaDocumentos::filters_data()
{
    QTest::addColumn<Busca>("busca");
    QTest::addColumn<QString>("numero");  // a key by name, or typed as it stands
    QTest::addColumn<QString>("cliente"); // "ze", "maria", "1" or empty
    QTest::addColumn<QStringList>("esperados");
    for (Busca b : {Busca::Entradas, Busca::Ordens}) {
        const char *nome = b == Busca::Entradas ? "intakes: " : "orders: ";
        // The prefix keeps the row names apart, since each case is entered once for each search.
        // Returning the QTestData lets the caller stream the cells straight after the name.
        const auto linha = [nome](const char *caso) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(nome) + QString::fromUtf8(caso)));
        };
        linha("no filter: all but client 1's, by number") << b << "" << "" << QStringList{"doZe", "daMaria", "outroDoZe"};
        linha("a number") << b << "daMaria" << "" << QStringList{"daMaria"};
        // Both filters are filled and contradict each other: the number is Maria's document and
        // the client is Zé. Only the number may count.
        linha("the number wins over the client") << b << "daMaria" << "ze" << QStringList{"daMaria"};
        linha("a client") << b << "" << "ze" << QStringList{"doZe", "outroDoZe"};
        linha("client 1 shows its name but lists nothing") << b << "" << "1" << QStringList{};
        // The document exists, but it belongs to client 1, so asking for it by its exact number
        // must not bring it up either.
        linha("a placeholder's number") << b << "placeholder" << "" << QStringList{};
        // Twenty digits exceed even an unsigned 64-bit integer, whose maximum is about 1.8 ×
        // 10^19. The search must come back empty, without an overflow or a message.
        linha("a number past every key") << b << "99999999999999999999" << "" << QStringList{};
    }
}

void TestPesquisaDocumentos::filters()
{
    QFETCH(Busca, busca);
    QFETCH(QString, numero);
    QFETCH(QString, cliente);
    QFETCH(QStringList, esperados);
    fixture(busca);
    // The data rows are built before the fixture exists, so they name documents and clients by
    // label. The real keys are filled in here.
    const QHash<QString, int> chaves = {{"doZe", m_doZe}, {"daMaria", m_daMaria}, {"outroDoZe", m_outroDoZe},
                                        {"placeholder", m_placeholder}, {"ze", m_ze}, {"maria", m_maria}, {"1", 1}};
    BoxScript boxes;
    mostra(::busca(busca));
    if (!cliente.isEmpty()) {
        preenche(::busca(busca), "Text4", QString::number(chaves[cliente]));
        // The client's name is looked up when the code box is left, so Tab has to come before the
        // name is checked.
        QTest::keyClick(caixa("Text4"), Qt::Key_Tab);
        QCOMPARE(caixa("Text8")->text(), cliente == QLatin1String("ze")  ? QStringLiteral("Oficina do Zé")
                                         : cliente == QLatin1String("1") ? QStringLiteral("Consumidor")
                                                                         : QStringLiteral("Maria D'Ávila"));
    }
    // A label is replaced by its key; a text that is not in the table, such as the twenty digits,
    // is typed as it stands.
    if (!numero.isEmpty())
        preenche(::busca(busca), "Text1", chaves.contains(numero) ? QString::number(chaves[numero]) : numero);
    mostrar();
    QList<int> esperadas;
    for (const QString &e : esperados)
        esperadas << chaves[e];
    // The lists are compared in order, so this checks the sorting by number as well as the
    // selection.
    QCOMPARE(listados(grade()), esperadas);
    QCOMPARE(grade()->rows(), perfil(busca).linhas);
    // After a search the focus moves to the grid, even when nothing was found.
    QCOMPARE(foco(), static_cast<QWidget *>(grade()));
    // Selecting a row is what sets the state of the buttons. In an empty list row 1 is blank, and
    // the buttons must then stay disabled.
    grade()->setRow(1);
    for (QPushButton *b : botoesDeLinha())
        QCOMPARE(b->isEnabled(), !esperadas.isEmpty());
    QVERIFY_BOXES(boxes);
}

void TestPesquisaDocumentos::typingInAFilterEmptiesTheList_data()
{
    QTest::addColumn<Busca>("busca");
    QTest::addColumn<QString>("filtro");
    QTest::newRow("intakes, the number") << Busca::Entradas << "Text1";
    QTest::newRow("intakes, the client code") << Busca::Entradas << "Text4";
    QTest::newRow("orders, the number") << Busca::Ordens << "Text1";
    QTest::newRow("orders, the client code") << Busca::Ordens << "Text4";
}

void TestPesquisaDocumentos::typingInAFilterEmptiesTheList()
{
    QFETCH(Busca, busca);
    QFETCH(QString, filtro);
    fixture(busca);
    BoxScript boxes;
    // On the emptied row only the order search's "Imprimir" says something.
    if (busca == Busca::Ordens)
        boxes.expect(QStringLiteral("Essa ordem ainda não foi concluída e por isso não pode ser impressa!"));
    mostra(::busca(busca));
    mostrar();
    // The click on a filled row enables the three buttons, which the checks below need before the
    // list is emptied.
    clicaLinha(grade(), 1);
    // A single keystroke is enough to empty the list, so the rows shown never belong to filters
    // that have since changed.
    digita(::busca(busca).control<QLineEdit>(filtro), QStringLiteral("7"));
    QVERIFY(listados(grade()).isEmpty());
    QCOMPARE(grade()->rows(), perfil(busca).linhas);
    // The buttons keep their state, and on the emptied row they do nothing.
    for (QPushButton *b : botoesDeLinha())
        QVERIFY(b->isEnabled());
    for (QPushButton *b : botoesDeLinha())
        QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(!forms::instance<FrmEntradaEquipamento>().isLoaded());
    QVERIFY(!forms::instance<FrmOrdem>().isLoaded());
    QVERIFY(cr().reportFileName.isEmpty());
    // The four documents of the fixture are all still there, so the click on the delete button
    // removed nothing.
    QCOMPARE(conta(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(perfil(busca).tabela))), 4);
    QVERIFY_BOXES(boxes);
}

void TestPesquisaDocumentos::keys_data() { dados(); }

void TestPesquisaDocumentos::keys()
{
    QFETCH(Busca, busca);
    fixture(busca);
    confere_teclas_dos_filtros(::busca(busca));
}

void TestPesquisaDocumentos::detailsOpensTheDocumentAndListsAgain_data()
{
    QTest::addColumn<Busca>("busca");
    QTest::addColumn<bool>("duplo");
    QTest::newRow("intakes, &Detalhes") << Busca::Entradas << false;
    QTest::newRow("intakes, double click") << Busca::Entradas << true;
    QTest::newRow("orders, &Detalhes") << Busca::Ordens << false;
    QTest::newRow("orders, double click") << Busca::Ordens << true;
}

void TestPesquisaDocumentos::detailsOpensTheDocumentAndListsAgain()
{
    QFETCH(Busca, busca);
    QFETCH(bool, duplo);
    fixture(busca);
    // One item is added so that the document window has something to list. Its count shows that
    // the window loaded that document's items and not just its number.
    if (busca == Busca::Entradas) {
        insere("insert into item_da_entrada (nentrada_equipamento, cequipamento, cproblema) values (?, ?, ?) "
               "returning ncodigo",
               {m_outroDoZe, QStringLiteral("Notebook"), QStringLiteral("Não liga")});
    } else {
        insere("insert into item_ordem (nordem, nequipamento_cliente, cservico, nvalor, ntecnico) "
               "values (?, ?, ?, 10, ?) returning ncodigo",
               {m_outroDoZe, m_maquina, QStringLiteral("Formatação"), m_tecnico});
    }
    BoxScript boxes;
    mostra(::busca(busca));
    preenche(::busca(busca), "Text4", QString::number(m_ze));
    QTest::keyClick(caixa("Text4"), Qt::Key_Tab);
    mostrar();
    // Neither starting value can pass for a result: no document has key 0, and -1 is no count. If
    // the timer's step does not run, the checks below fail.
    int aberto = 0, itensNaJanela = -1;
    bool existente = false;
    // The step is queued before the row is opened, because the document window blocks that click
    // until it closes.
    QTimer::singleShot(0, [&] {
        QWidget *modal = modalAtivo();
        // An unexpected window is closed as well. Otherwise its event loop would hold the test
        // forever instead of letting the comparisons fail.
        if (!modal || modal->objectName() != QLatin1String(perfil(busca).documento)) {
            if (modal)
                modal->close();
            return;
        }
        itensNaJanela = int(listados(modal->findChild<forms::Grid *>(QStringLiteral("Grid1"))).size());
        aberto = modal->findChild<QLineEdit *>(QStringLiteral("Text1"))->text().toInt();
        if (busca == Busca::Entradas) {
            // binclusao must be false here: the window was opened on a stored document and not to
            // enter a new one.
            existente = !forms::instance<FrmEntradaEquipamento>().binclusao;
            // The intake handed to Maria meanwhile: it leaves Zé's list.
            FrmEntradaEquipamento &e = forms::instance<FrmEntradaEquipamento>();
            preenche(e, "Text4", QString::number(m_maria));
            QTest::keyClick(ctl(e, "Text4"), Qt::Key_Tab);
        } else {
            existente = !forms::instance<FrmOrdem>().binclusao;
            // The order is moved to Maria directly in the database while its window is open. A
            // fresh search for Zé then has to lose it, which a list left untouched would not.
            conexao.execute(data::SqlStatement("update ordem set ncliente = ? where ncodigo = ?", {m_maria, m_outroDoZe}));
        }
        modal->close();
    });
    if (duplo) {
        // With Zé as the filter the rows are m_doZe and m_outroDoZe, so row 2 is the document that
        // was given the item.
        clicaLinha(grade(), 2, true);
    } else {
        clicaLinha(grade(), 2);
        QTest::mouseClick(botao("Command4"), Qt::LeftButton);
    }
    QVERIFY_BOXES(boxes);
    QCOMPARE(aberto, m_outroDoZe);
    QVERIFY(existente);
    QCOMPARE(itensNaJanela, 1);
    if (busca == Busca::Ordens) {
        // Listed again with the filters as they stand.
        QCOMPARE(listados(grade()), QList<int>{m_doZe});
    } else {
        // Leaving the intake window without saving changed nothing.
        QCOMPARE(listados(grade()), (QList<int>{m_doZe, m_outroDoZe}));
    }
}

void TestPesquisaDocumentos::deleteAsks_data()
{
    QTest::addColumn<Busca>("busca");
    QTest::addColumn<bool>("sim");
    QTest::newRow("intakes, Sim") << Busca::Entradas << true;
    QTest::newRow("intakes, Não") << Busca::Entradas << false;
    QTest::newRow("orders, Sim") << Busca::Ordens << true;
    QTest::newRow("orders, Não") << Busca::Ordens << false;
}

void TestPesquisaDocumentos::deleteAsks()
{
    QFETCH(Busca, busca);
    QFETCH(bool, sim);
    fixture(busca);
    const Perfil p = perfil(busca);
    // The first document gets one item, so the last check can tell whether the items went with it
    // or stayed.
    if (busca == Busca::Entradas)
        insere("insert into item_da_entrada (nentrada_equipamento, cequipamento, cproblema) values (?, ?, ?) "
               "returning ncodigo",
               {m_doZe, QStringLiteral("Notebook"), QStringLiteral("Não liga")});
    else
        insere("insert into item_ordem (nordem, nequipamento_cliente, cservico, nvalor, ntecnico) "
               "values (?, ?, ?, 10, ?) returning ncodigo",
               {m_doZe, m_maquina, QStringLiteral("Formatação"), m_tecnico});
    BoxScript boxes;
    // Both answers run through the same steps; only the expected rows and counts depend on sim.
    boxes.expect(QString::fromUtf8(p.pergunta), sim ? Answer::Yes : Answer::No);
    mostra(::busca(busca));
    mostrar();
    clicaLinha(grade(), 1);
    QTest::mouseClick(botao("Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // The question must offer both yes and no, and not just a button to acknowledge it.
    QCOMPARE(boxes.shown().first().buttons, forms::msg::Buttons::YesNo);
    // After yes the list has been read again without the first document. After no it stands as
    // before, with client 1's placeholder left out in both cases.
    const QList<int> restantes = sim ? QList<int>{m_daMaria, m_outroDoZe} : QList<int>{m_doZe, m_daMaria, m_outroDoZe};
    QCOMPARE(listados(grade()), restantes);
    QCOMPARE(conta(QStringLiteral("select count(*) from %1 where ncodigo = ?").arg(QString::fromLatin1(p.tabela)), {m_doZe}),
             sim ? 0 : 1);
    // The database takes the items with their document.
    QCOMPARE(conta(QStringLiteral("select count(*) from %1 where %2 = ?")
                       .arg(QString::fromLatin1(p.itens), QString::fromLatin1(p.colunaItem)),
                   {m_doZe}),
             sim ? 0 : 1);
}

void TestPesquisaDocumentos::refusedSearchKeepsTheWindow_data() { dados(); }

void TestPesquisaDocumentos::refusedSearchKeepsTheWindow()
{
    QFETCH(Busca, busca);
    fixture(busca);
    // The table lost a column the list reads (a database of another version, say).
    if (busca == Busca::Entradas) {
        // The view is dropped ahead of the column, since a database may refuse to remove a column
        // that a view still reads.
        conexao.execute(data::SqlStatement("drop view view_comprovante_entrada"));
        conexao.execute(data::SqlStatement("alter table entrada_equipamento drop thora"));
    } else {
        conexao.execute(data::SqlStatement("drop view view_ordem"));
        conexao.execute(data::SqlStatement("alter table ordem drop nconcluida"));
    }
    BoxScript boxes;
    // Only the column name is looked for, in capitals, because the rest of the message is the
    // database's own wording.
    boxes.expectContaining(busca == Busca::Entradas ? QStringLiteral("THORA") : QStringLiteral("NCONCLUIDA"));
    mostra(::busca(busca));
    mostrar();
    QVERIFY_BOXES(boxes);
    // A failed search must leave the window open with an empty grid of the usual size, so the
    // clerk is not thrown out of it.
    QVERIFY(::busca(busca).isLoaded() && ::busca(busca).window()->isVisible());
    QVERIFY(listados(grade()).isEmpty());
    QCOMPARE(grade()->rows(), perfil(busca).linhas);
    for (QPushButton *b : botoesDeLinha())
        QVERIFY(!b->isEnabled());
    // "Mostrar" has to stay usable after the failure, so the search can be tried again.
    QVERIFY(botao("Command1")->isEnabled());
}

void TestPesquisaDocumentos::mainWindowOpensTheSearch_data() { dados(); }

void TestPesquisaDocumentos::mainWindowOpensTheSearch()
{
    QFETCH(Busca, busca);
    // Besides adding documents, this sets m_b, which grade() needs inside the timer below.
    fixture(busca);
    BoxScript boxes;
    FrmPrincipal &principal = forms::instance<FrmPrincipal>();
    principal.show();
    QAction *acao = principal.window()->findChild<QAction *>(QString::fromLatin1(perfil(busca).menu));
    QVERIFY(acao && acao->isEnabled());
    QString aberta;
    int linhas = -1;
    // Triggering the menu item blocks while the search is open, so the step that looks at the
    // window and closes it is queued first.
    QTimer::singleShot(0, [&] {
        QWidget *modal = modalAtivo();
        aberta = modal ? modal->objectName() : QString();
        if (aberta == QLatin1String(perfil(busca).janela))
            linhas = int(listados(grade()).size());
        if (modal)
            modal->close();
    });
    acao->trigger();
    QCOMPARE(aberta, QString::fromLatin1(perfil(busca).janela));
    // Documents exist, yet the list opens empty from the menu too. The starting value of -1 would
    // remain if another window had opened.
    QCOMPARE(linhas, 0);
    QVERIFY_BOXES(boxes);
}

void TestPesquisaDocumentos::intakeColumns()
{
    fixture(Busca::Entradas);
    BoxScript boxes;
    mostra(busca(m_b));
    mostrar();
    QCOMPARE(grade()->textMatrix(1, 0), QString::number(m_doZe));
    QCOMPARE(grade()->textMatrix(1, 1), QStringLiteral("Oficina do Zé"));
    // The date was stored as 2013-04-26 and must be shown with the day first.
    QCOMPARE(grade()->textMatrix(1, 2), QStringLiteral("26/04/2013"));
    QCOMPARE(grade()->textMatrix(1, 3), QStringLiteral("08:05:09"));
    // Twenty intakes: one row each and the headings.
    for (int i = 0; i < 17; ++i)
        insereDocumento(m_b, m_maria);
    // The new rows were written behind the window's back, so the list has to be asked for again.
    // Three listed from the fixture and 17 more make 20, and with the headings the grid needs 21
    // rows, above its minimum of 18.
    mostrar();
    QCOMPARE(listados(grade()).size(), 20);
    QCOMPARE(grade()->rows(), 21);
    QVERIFY_BOXES(boxes);
}

void TestPesquisaDocumentos::intakePrintHandsTheRowToTheReceipt()
{
    fixture(Busca::Entradas);
    define_pasta_programa(banco().folder());
    QDir().mkpath(banco().folder() + QStringLiteral("/relatorio"));
    // Only the receipt's report file is copied, as this test prints nothing else.
    QVERIFY(QFile::copy(QStringLiteral(MIRVANTA_SOURCE_DIR "/relatorio/001.rpt"),
                        banco().folder() + QStringLiteral("/relatorio/001.rpt")));
    // The report control lives on the main window, which is loaded here without being shown.
    forms::instance<FrmPrincipal>().load();
    BoxScript boxes;
    boxes.expect(QStringLiteral("Deseja emitir o comprovante de entrada de equipamentos?"), Answer::No);
    mostra(busca(m_b));
    mostrar();
    // The list leaves out client 1's placeholder, so row 2 is Maria's document and not the second
    // one inserted.
    clicaLinha(grade(), 2);
    QVERIFY(botao("Command6")->isEnabled());
    // "Não" prints nothing.
    QTest::mouseClick(botao("Command6"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(cr().reportFileName.isEmpty());
    // "Sim": the receipt of that row, dated as the list shows it.
    boxes.expect(QStringLiteral("Deseja emitir o comprovante de entrada de equipamentos?"), Answer::Yes);
    RoteiroJanelas previa; // the preview opens, and is closed at once
    previa.executa([this] { QTest::mouseClick(botao("Command6"), Qt::LeftButton); });
    QVERIFY_BOXES(boxes);
    QCOMPARE(previa.abertas(), QStringList{QStringLiteral("ModuloRelatorios")});
    // The selection limits the report to one intake. Checking it against Maria's key shows that
    // the chosen row was passed on and not the first one.
    QCOMPARE(cr().selectionFormula, QStringLiteral("{entrada_equipamento.ncodigo}=%1").arg(m_daMaria));
    QCOMPARE(cr().formulas[0], QStringLiteral("Numero='02/05/2013 - N.º %1'").arg(m_daMaria));
}

void TestPesquisaDocumentos::orderColumns()
{
    fixture(Busca::Ordens);
    BoxScript boxes;
    mostra(busca(m_b));
    mostrar();
    QCOMPARE(grade()->textMatrix(1, 1), QStringLiteral("Oficina do Zé"));
    QCOMPARE(grade()->textMatrix(1, 2), QStringLiteral("26/04/2013"));
    // The stored 1234.5 is shown with a thousands point, a decimal comma and two places.
    QCOMPARE(grade()->textMatrix(1, 3), QStringLiteral("R$ 1.234,50"));
    QCOMPARE(grade()->textMatrix(1, 4), QStringLiteral("Sim"));
    QCOMPARE(grade()->textMatrix(2, 4), QStringLiteral("Não"));
    QCOMPARE(grade()->textMatrix(3, 4), QStringLiteral("Não")); // any value but 1
    QCOMPARE(grade()->textMatrix(3, 3), QStringLiteral("R$ 10,00"));
    QVERIFY_BOXES(boxes);
}

void TestPesquisaDocumentos::orderPrintOnlyWhenConcluded()
{
    fixture(Busca::Ordens);
    BoxScript boxes;
    boxes.expect(QStringLiteral("Essa ordem ainda não foi concluída e por isso não pode ser impressa!"));
    mostra(busca(m_b));
    mostrar();
    // Row 2 is Maria's order, inserted with the concluded mark 0.
    clicaLinha(grade(), 2);
    QTest::mouseClick(botao("Command6"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // The refusal is a plain notice, so it must carry the information icon and the program's
    // title.
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QCOMPARE(boxes.shown().first().title, QStringLiteral("Quendra - Tivarel"));
    QVERIFY(cr().reportFileName.isEmpty());
    // A concluded order: the printed order's own question, and on "Sim" report 002 of that order.
    define_pasta_programa(banco().folder());
    QDir().mkpath(banco().folder() + QStringLiteral("/relatorio"));
    QVERIFY(QFile::copy(QStringLiteral(MIRVANTA_SOURCE_DIR "/relatorio/002.rpt"),
                        banco().folder() + QStringLiteral("/relatorio/002.rpt")));
    // The same question is expected twice because the button is clicked twice: the first click is
    // refused and the second goes on to the preview.
    boxes.expect(QStringLiteral("Deseja emitir a ordem de serviço?"), Answer::No)
        .expect(QStringLiteral("Deseja emitir a ordem de serviço?"), Answer::Yes);
    clicaLinha(grade(), 1);
    QTest::mouseClick(botao("Command6"), Qt::LeftButton);
    // The refused click must not have set up a report, so the name is still the empty one left by
    // init.
    QVERIFY(cr().reportFileName.isEmpty());
    RoteiroJanelas previa; // the preview opens, and is closed at once
    previa.executa([this] { QTest::mouseClick(botao("Command6"), Qt::LeftButton); });
    QVERIFY_BOXES(boxes);
    QCOMPARE(previa.abertas(), QStringList{QStringLiteral("ModuloRelatorios")});
    // This report filters on the order number column of a view, and the key must be that of the
    // concluded order in row 1.
    QCOMPARE(cr().selectionFormula, QStringLiteral("{view_ordem.codigo_ordem}=%1").arg(m_doZe));
}

void TestPesquisaDocumentos::orderStillInUseIsNotDeleted()
{
    fixture(Busca::Ordens);
    // An order closed into an instalment.
    insere("insert into conta_receber (nordem, cparcela, nvalor_parcela, npago, dvencimento) "
           "values (?, '1/1', 1234.5, 0, '2013-05-26') returning ncodigo",
           {m_doZe});
    BoxScript boxes;
    // The question comes first even though the order is in use: the refusal appears only after the
    // clerk has agreed to delete.
    boxes.expect(QStringLiteral("Confirma a exclusão desta ordem ?"), Answer::Yes)
        .expect(QStringLiteral("Este registro já está sendo usado por outros registros e portanto não pode ser excluído!"));
    mostra(busca(m_b));
    mostrar();
    clicaLinha(grade(), 1);
    QTest::mouseClick(botao("Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // The refused delete leaves all three rows listed, and the next two checks confirm that the
    // order is still stored and the window still open.
    QCOMPARE(listados(grade()), (QList<int>{m_doZe, m_daMaria, m_outroDoZe}));
    QCOMPARE(conta(QStringLiteral("select count(*) from ordem where ncodigo = ?"), {m_doZe}), 1);
    QVERIFY(busca(m_b).isLoaded() && busca(m_b).window()->isVisible());
}

// Each test source has its own main, so the two are built as separate programs and share no form
// instances.
QTEST_MAIN(TestPesquisaDocumentos)
#include "tst_pesquisa_documentos.moc"
