// The quote search, driven as a clerk drives it: an empty list at opening,
// the number and client filters matched exactly with the placeholders of
// client 1 left out, the columns, the minimum rows, the list emptied by
// typing, the row buttons on an emptied row, "&Detalhes" into the quote
// window and back, "&Excluir" with its question, and a search or a deletion
// the database refuses.

#include "Documentos.h"
#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "registrations/FrmConsultaClientes.h"
#include "workflow/FrmLocalizaOrcamento.h"
#include "workflow/FrmOrcamento.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using forms::msg::Answer;
using namespace testing;

namespace {

// Shared by the two deletion tests, which expect this wording in the box before a quote goes.
const QString Pergunta = QStringLiteral("Confirma a exclusão deste orçamento ?");

// Fetches the instance again on each call, so no test holds on to a window that `cleanup` has
// unloaded.
FrmLocalizaOrcamento &busca() { return forms::instance<FrmLocalizaOrcamento>(); }
QLineEdit *caixa(const char *nome) { return ctl(busca(), nome); }
QPushButton *botao(const char *nome) { return ctl<QPushButton>(busca(), nome); }
forms::Grid *grade() { return ctl<forms::Grid>(busca(), "Grid1"); }

// Inserts a client through bound parameters, so accents and apostrophes in the name need no
// escaping, and returns the key the database assigned.
int insereCliente(const QString &nome)
{
    return insere("insert into cliente (cfantasia, ncidade) values (?, 1) returning ncodigo", {nome});
}

// Inserts a quote and returns its key. The defaults give a quote worth zero that is not approved,
// enough for tests that only count rows. Date and value travel as text in the database's own form,
// such as "2013-04-26" and "1234.5", so the grid's Brazilian formatting is checked against a
// different source text.
int insereOrcamento(int cliente, const char *data = "2013-04-26", const char *valor = "0", int aprovado = 0)
{
    return insere("insert into orcamento (ncliente, ddata, thora, nvalor, cobs, naprovado, ncondicao) "
                  "values (?, ?, '10:00:00', ?, '', ?, 1) returning ncodigo",
                  {cliente, QString::fromLatin1(data), QString::fromLatin1(valor), aprovado});
}

// Runs the search with whatever the filters hold. The click is delivered before this returns, so
// callers can read the grid straight away.
void mostrar()
{
    QTest::mouseClick(botao("Command1"), Qt::LeftButton);
}


} // namespace

// Each test row starts from the same four quotes, built by `init`, and ends with every window
// unloaded by `cleanup`. Keys are assigned at run time, so tests refer to the members below and
// never to literal numbers.
class TestLocalizaOrcamento : public ProgramTest
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every data row, not once per function, so a row that deletes or
    // alters something does not affect the next. The base `init` comes first because the inserts
    // need its database.
    void init()
    {
        ProgramTest::init();
        m_ze = insereCliente(QStringLiteral("Oficina do Zé"));
        // The apostrophe and the accent check that a client's name survives both storage and
        // display.
        m_maria = insereCliente(QStringLiteral("Maria D'Ávila"));
        const int tipo = insere("insert into equipamento (cdescricao) values (?) returning ncodigo",
                                {QStringLiteral("Notebook")});
        // A machine belonging to the first client; the tests that add items to a quote hang them
        // on it.
        m_maquina = insere("insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) "
                           "values (?, ?, ?) returning ncodigo",
                           {m_ze, tipo, QStringLiteral("Dell 14")});
        // Insertion order fixes the grid order, since the list goes by number: row 1 is `m_doZe`,
        // row 2 `m_daMaria`, row 3 `m_outroDoZe`. The quote of client 1 sits between the first
        // two, so leaving it out must close the gap. The approval values 1, 0 and 2 cover yes, no
        // and an unexpected number.
        m_doZe = insereOrcamento(m_ze, "2013-04-26", "1234.5", 1);
        m_placeholder = insereOrcamento(1, "2013-04-27");
        m_daMaria = insereOrcamento(m_maria, "2013-05-02", "80", 0);
        m_outroDoZe = insereOrcamento(m_ze, "2013-05-03", "10", 2);
    }
    // A failed check returns from the test at once, possibly with windows still loaded, so the
    // unloading is done here rather than at the end of each test.
    void cleanup()
    {
        // Answers any box raised while unloading with a default response, so that none waits for a
        // person. The responder is removed again before the base cleanup, and would otherwise
        // carry over into the next test.
        forms::msg::setResponder([](const forms::msg::Box &) { return forms::msg::Response{}; });
        forms::instance<FrmOrcamento>().unload();
        forms::instance<FrmConsultaClientes>().unload();
        busca().unload();
        forms::instance<FrmPrincipal>().unload();
        forms::msg::setResponder({});
        ProgramTest::cleanup();
    }

    void opensEmpty();
    void filters_data();
    void filters();
    void columnsAndRows();
    void typingInAFilterEmptiesTheList_data();
    void typingInAFilterEmptiesTheList();
    void keys();
    void detailsOpensTheQuoteAndListsAgain_data();
    void detailsOpensTheQuoteAndListsAgain();
    void deleteAsks_data();
    void deleteAsks();
    void refusedDeletionKeepsTheList();
    void refusedSearchKeepsTheWindow();
    void mainWindowOpensTheSearch();

private:
    // Keys of the rows inserted by `init`, overwritten before each test row.
    int m_ze = 0, m_maria = 0, m_maquina = 0;
    int m_doZe = 0, m_placeholder = 0, m_daMaria = 0, m_outroDoZe = 0;
};

void TestLocalizaOrcamento::opensEmpty()
{
    BoxScript boxes;
    mostra(busca());
    QCOMPARE(busca().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(ctl<QLabel>(busca(), "CabecalhoTexto")->text(), QStringLiteral("Localização de orçamentos"));
    QCOMPARE(botao("Command1")->text(), QStringLiteral("Mostrar"));
    // One heading row and sixteen blank ones: the grid keeps this minimum even when nothing is
    // listed.
    QCOMPARE(grade()->rows(), 17);
    QCOMPARE(grade()->cols(), 5);
    const QStringList titulos = {"Código", "Cliente", "Data", "Valor", "Aprovado"};
    const QList<int> larguras = {1000, 5600, 1300, 1500, 1000};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(grade()->textMatrix(0, c), titulos[c]);
        QCOMPARE(grade()->colWidth(c), larguras[c]);
    }
    QVERIFY(listados(grade()).isEmpty());
    QVERIFY(!botao("Command4")->isEnabled());
    QVERIFY(!botao("Command5")->isEnabled());
    QCOMPARE(foco(), caixa("Text1"));
    QVERIFY_BOXES(boxes);
}

void TestLocalizaOrcamento::filters_data()
{
    // Qt Test calls this before `init`, when no key exists yet, so rows carry names that `filters`
    // translates later.
    QTest::addColumn<QString>("numero");  // a key by name, or typed as it stands
    QTest::addColumn<QString>("cliente"); // "ze", "maria" or empty
    QTest::addColumn<QStringList>("esperados");
    QTest::newRow("no filter: all but client 1's, by number")
        << "" << "" << QStringList{"doZe", "daMaria", "outroDoZe"};
    QTest::newRow("a number") << "daMaria" << "" << QStringList{"daMaria"};
    // The number belongs to Maria's quote and the client is the other one. Were the two filters
    // combined, nothing would be found; one result shows that the client was ignored.
    QTest::newRow("the number wins over the client") << "daMaria" << "ze" << QStringList{"daMaria"};
    QTest::newRow("a client") << "" << "ze" << QStringList{"doZe", "outroDoZe"};
    QTest::newRow("a placeholder's number") << "placeholder" << "" << QStringList{};
    QTest::newRow("a number on file nowhere") << "999" << "" << QStringList{};
    // Twenty digits exceed even a 64-bit integer. The search must come back empty, with no
    // message.
    QTest::newRow("a number past every key") << "99999999999999999999" << "" << QStringList{};
}

void TestLocalizaOrcamento::filters()
{
    QFETCH(QString, numero);
    QFETCH(QString, cliente);
    QFETCH(QStringList, esperados);
    // Translates the names in the data rows into this run's keys. A text that is not in the map,
    // such as "999", is typed as it stands.
    const QHash<QString, int> chaves = {{"doZe", m_doZe}, {"daMaria", m_daMaria}, {"outroDoZe", m_outroDoZe},
                                        {"placeholder", m_placeholder}, {"ze", m_ze}, {"maria", m_maria}};
    BoxScript boxes;
    mostra(busca());
    if (!cliente.isEmpty()) {
        preenche(busca(), "Text4", QString::number(chaves[cliente]));
        // The client's name is looked for in `Text8` only after Tab has taken the focus out of the
        // code field.
        QTest::keyClick(caixa("Text4"), Qt::Key_Tab);
        QCOMPARE(caixa("Text8")->text(), cliente == QLatin1String("ze") ? QStringLiteral("Oficina do Zé")
                                                                        : QStringLiteral("Maria D'Ávila"));
    }
    if (!numero.isEmpty())
        preenche(busca(), "Text1", chaves.contains(numero) ? QString::number(chaves[numero]) : numero);
    mostrar();
    QList<int> esperadas;
    for (const QString &e : esperados)
        esperadas << chaves[e];
    // Compares whole lists, so the order by number is checked along with the content.
    QCOMPARE(listados(grade()), esperadas);
    QCOMPARE(grade()->rows(), 17);
    QCOMPARE(foco(), static_cast<QWidget *>(grade()));
    // Moves to the first row below the headings. With a quote there both row buttons become
    // enabled; on a blank row they stay disabled.
    grade()->setRow(1);
    QCOMPARE(botao("Command4")->isEnabled(), !esperadas.isEmpty());
    QCOMPARE(botao("Command5")->isEnabled(), !esperadas.isEmpty());
    QVERIFY_BOXES(boxes);
}

void TestLocalizaOrcamento::columnsAndRows()
{
    BoxScript boxes;
    mostra(busca());
    mostrar();
    QCOMPARE(grade()->textMatrix(1, 0), QString::number(m_doZe));
    QCOMPARE(grade()->textMatrix(1, 1), QStringLiteral("Oficina do Zé"));
    // Stored as 2013-04-26 and 1234.5, shown with day first, a point for thousands and a comma
    // with two decimals.
    QCOMPARE(grade()->textMatrix(1, 2), QStringLiteral("26/04/2013"));
    QCOMPARE(grade()->textMatrix(1, 3), QStringLiteral("R$ 1.234,50"));
    QCOMPARE(grade()->textMatrix(1, 4), QStringLiteral("Sim"));
    QCOMPARE(grade()->textMatrix(2, 4), QStringLiteral("Não"));
    QCOMPARE(grade()->textMatrix(3, 4), QStringLiteral("Não")); // any value but 1
    // Twenty quotes: one row each and the headings.
    for (int i = 0; i < 17; ++i)
        insereOrcamento(m_maria);
    // Three quotes were listed already, so 17 more make 20, and the heading row brings the grid to
    // 21, past its minimum of 17. The placeholder of client 1 is still not counted.
    mostrar();
    QCOMPARE(listados(grade()).size(), 20);
    QCOMPARE(grade()->rows(), 21);
    QVERIFY_BOXES(boxes);
}

void TestLocalizaOrcamento::typingInAFilterEmptiesTheList_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::newRow("the number") << "Text1";
    QTest::newRow("the client code") << "Text4";
}

void TestLocalizaOrcamento::typingInAFilterEmptiesTheList()
{
    QFETCH(QString, filtro);
    BoxScript boxes; // no question, no message
    mostra(busca());
    mostrar();
    // Selecting a filled row enables the buttons, which gives the later checks a state to find
    // unchanged.
    clicaLinha(grade(), 1);
    QVERIFY(botao("Command5")->isEnabled());
    // One keystroke is enough to empty the list; the search itself is not run again.
    digita(busca().control<QLineEdit>(filtro), QStringLiteral("7"));
    QVERIFY(listados(grade()).isEmpty());
    QCOMPARE(grade()->rows(), 17);
    // The buttons keep their state, and on the emptied row they do nothing.
    QVERIFY(botao("Command4")->isEnabled());
    QVERIFY(botao("Command5")->isEnabled());
    // Neither click may ask, open the quote window or delete: the count stays at four, placeholder
    // included.
    QTest::mouseClick(botao("Command5"), Qt::LeftButton);
    QTest::mouseClick(botao("Command4"), Qt::LeftButton);
    QVERIFY(!forms::instance<FrmOrcamento>().isLoaded());
    QCOMPARE(conta(QStringLiteral("select count(*) from orcamento")), 4);
    QVERIFY_BOXES(boxes);
}

void TestLocalizaOrcamento::keys()
{
    confere_teclas_dos_filtros(busca());
}

void TestLocalizaOrcamento::detailsOpensTheQuoteAndListsAgain_data()
{
    QTest::addColumn<bool>("duplo");
    QTest::newRow("&Detalhes") << false;
    QTest::newRow("double click") << true;
}

void TestLocalizaOrcamento::detailsOpensTheQuoteAndListsAgain()
{
    QFETCH(bool, duplo);
    // The items add up to 125.50 while the quote is stored with a total of 10, so a total of 100
    // afterwards can only come from saving in the quote window.
    insere("insert into item_orcamento (norcamento, nequipamento_cliente, cservico, nvalor) values (?, ?, ?, 100) "
           "returning ncodigo",
           {m_outroDoZe, m_maquina, QStringLiteral("Formatação")});
    insere("insert into item_orcamento (norcamento, nequipamento_cliente, cservico, nvalor) values (?, ?, ?, 25.5) "
           "returning ncodigo",
           {m_outroDoZe, m_maquina, QStringLiteral("Bateria")});
    BoxScript boxes;
    boxes.expect(QStringLiteral("Ok! Orçamento gravado com sucesso!"));
    mostra(busca());
    mostrar();
    QCOMPARE(grade()->textMatrix(3, 3), QStringLiteral("R$ 10,00"));
    int aberto = 0;
    // Queued before the click because the quote window is modal: the click does not return until
    // that window closes, so the steps inside it must run from its own event loop.
    QTimer::singleShot(0, [&] {
        QWidget *modal = modalAtivo();
        // Closes any other modal window so that the click can return. `aberto` then stays 0 and
        // the comparison below fails instead of the test hanging.
        if (!modal || modal->objectName() != QLatin1String("FrmOrcamento")) {
            if (modal)
                modal->close();
            return;
        }
        FrmOrcamento &janela = forms::instance<FrmOrcamento>();
        aberto = janela.chaveDocumento();
        // One item deleted there, and the quote saved with its new total.
        clicaLinha(ctl<forms::Grid>(janela, "Grid1"), 2);
        // Row 2 holds the 25.50 item. Removing it raises no box, as the script expects only the
        // message of the save that follows.
        QTest::mouseClick(janela.control<QToolButton>(QStringLiteral("Toolbar1_Button2")), Qt::LeftButton);
        QTest::mouseClick(ctl<QPushButton>(janela, "Command5"), Qt::LeftButton);
        if (janela.isLoaded())
            janela.close();
    });
    // A double click opens the quote by itself; a single click only selects the row and needs the
    // button.
    if (duplo)
        clicaLinha(grade(), 3, true);
    else {
        clicaLinha(grade(), 3);
        QTest::mouseClick(botao("Command4"), Qt::LeftButton);
    }
    QVERIFY_BOXES(boxes);
    QCOMPARE(aberto, m_outroDoZe);
    QVERIFY(!forms::instance<FrmOrcamento>().binclusao);
    // Listed again with the filters as they stand: the new total shows.
    QCOMPARE(listados(grade()), (QList<int>{m_doZe, m_daMaria, m_outroDoZe}));
    // 125.50 less the deleted 25.50, where the same cell read 10,00 before the window opened.
    QCOMPARE(grade()->textMatrix(3, 3), QStringLiteral("R$ 100,00"));
}

void TestLocalizaOrcamento::deleteAsks_data()
{
    QTest::addColumn<bool>("sim");
    QTest::newRow("Sim") << true;
    QTest::newRow("Não") << false;
}

void TestLocalizaOrcamento::deleteAsks()
{
    QFETCH(bool, sim);
    // Gives the quote an item, to check that a confirmed deletion takes the items along and a
    // refused one leaves them.
    insere("insert into item_orcamento (norcamento, nequipamento_cliente, cservico, nvalor) values (?, ?, ?, 100) "
           "returning ncodigo",
           {m_doZe, m_maquina, QStringLiteral("Formatação")});
    BoxScript boxes;
    boxes.expect(Pergunta, sim ? Answer::Yes : Answer::No);
    mostra(busca());
    mostrar();
    clicaLinha(grade(), 1);
    QTest::mouseClick(botao("Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // Read after the box check, which has already established that a box was shown; `first()`
    // needs a non-empty list.
    QCOMPARE(boxes.shown().first().buttons, forms::msg::Buttons::YesNo);
    const QList<int> restantes = sim ? QList<int>{m_daMaria, m_outroDoZe} : QList<int>{m_doZe, m_daMaria, m_outroDoZe};
    QCOMPARE(listados(grade()), restantes);
    QCOMPARE(conta(QStringLiteral("select count(*) from orcamento where ncodigo = ?"), {m_doZe}), sim ? 0 : 1);
    QCOMPARE(conta(QStringLiteral("select count(*) from item_orcamento where norcamento = ?"), {m_doZe}), sim ? 0 : 1);
}

void TestLocalizaOrcamento::refusedDeletionKeepsTheList()
{
    // A rule of the database refuses the deletion.
    conexao.execute(data::SqlStatement("create exception e_orcamento_preso '{ini}Orçamento em uso{ini}'"));
    // Created after the exception it raises. It fires before any quote is deleted, whatever its
    // key, and so makes the database itself refuse.
    conexao.execute(data::SqlStatement("create trigger orcamento_preso for orcamento before delete as "
                                       "begin exception e_orcamento_preso; end"));
    BoxScript boxes;
    // The question comes first, then the refusal, showing only the text between the `{ini}` marks.
    boxes.expect(Pergunta, Answer::Yes).expect(QStringLiteral("Orçamento em uso"));
    mostra(busca());
    mostrar();
    clicaLinha(grade(), 2);
    QTest::mouseClick(botao("Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // Row 2 must still be there: the list may drop a quote only once the database has deleted it.
    QCOMPARE(listados(grade()), (QList<int>{m_doZe, m_daMaria, m_outroDoZe}));
    QCOMPARE(conta(QStringLiteral("select count(*) from orcamento")), 4);
    QVERIFY(busca().isLoaded() && busca().window()->isVisible());
}

void TestLocalizaOrcamento::refusedSearchKeepsTheWindow()
{
    // The table lost a column the list reads (a database of another version, say).
    conexao.execute(data::SqlStatement("alter table orcamento drop naprovado"));
    BoxScript boxes;
    // Only the column's name is matched, as the rest of the wording is the database's. The name is
    // in capitals because unquoted identifiers are stored that way.
    boxes.expectContaining(QStringLiteral("NAPROVADO"));
    mostra(busca());
    mostrar();
    QVERIFY_BOXES(boxes);
    QVERIFY(busca().isLoaded() && busca().window()->isVisible());
    QVERIFY(listados(grade()).isEmpty());
    QCOMPARE(grade()->rows(), 17);
    QVERIFY(!botao("Command4")->isEnabled());
    // The search button stays usable after the failure, so the clerk can try again.
    QVERIFY(botao("Command1")->isEnabled());
}

void TestLocalizaOrcamento::mainWindowOpensTheSearch()
{
    BoxScript boxes;
    FrmPrincipal &principal = forms::instance<FrmPrincipal>();
    principal.show();
    QAction *acao = principal.window()->findChild<QAction *>(QStringLiteral("menuLocalizarOrcamento"));
    QVERIFY(acao && acao->isEnabled());
    QString aberta;
    // Starts at -1 so that a list never looked at cannot pass for an empty one, which gives 0.
    int linhas = -1;
    // Set before the action is triggered, since `trigger` returns only when the modal window
    // closes. The name and row count are taken while it is open, and whatever modal window
    // appeared is closed so that the test can go on.
    QTimer::singleShot(0, [&] {
        QWidget *modal = modalAtivo();
        aberta = modal ? modal->objectName() : QString();
        if (aberta == QLatin1String("FrmLocalizaOrcamento"))
            linhas = int(listados(grade()).size());
        if (modal)
            modal->close();
    });
    acao->trigger();
    QCOMPARE(aberta, QStringLiteral("FrmLocalizaOrcamento"));
    QCOMPARE(linhas, 0);
    QVERIFY_BOXES(boxes);
}

QTEST_MAIN(TestLocalizaOrcamento)
#include "tst_localiza_orcamento.moc"
