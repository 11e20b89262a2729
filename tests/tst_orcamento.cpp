// The quote window, driven as a clerk drives it on a small shop (two clients
// with their machines, one technician): the placeholder header of a new quote,
// the client code, the machine lookup, the items with the price rule and the
// total, the save with its guard, the ways out, and the conversion of an
// approved quote into a service order.

#include "Documentos.h"
#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/FrmConsulta.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "locale/Regional.h"
#include "workflow/FrmConsultaOrdem.h"
#include "workflow/FrmOrcamento.h"
#include "workflow/FrmOrdem.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using forms::msg::Answer;
using namespace testing;

namespace {

// Drives the quote window through its widgets and checks the outcome both on screen and in the
// database. The helpers reach the shared form instances, fetch controls by name, insert rows
// directly, and answer the modal lookup from a timer while the click that opened it is still
// running. Message boxes are scripted: a test registers the texts it expects in a BoxScript, acts,
// and then verifies the script. Opening a new quote already writes its header row, so tests read
// the key with chave() first and use it later to see what a save, a refusal or a way out did to
// that row.
const QString NaoLocalizado = QStringLiteral("Registro não localizado!");
const QString Obrigatorios = QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!");
const QString Guarda = QStringLiteral("Verique se os campos foram preenchidos corretamente!");
const QString InformeValor = QStringLiteral("Informe o valor do serviço!");
const QString Gravado = QStringLiteral("Ok! Orçamento gravado com sucesso!");
const QString GerarOrdem = QStringLiteral("Deseja gerar a ordem de serviço?");

// The program and the tests share these instances, which is how a test can look into a lookup that
// the quote window itself has opened.
FrmOrcamento &orcamento() { return forms::instance<FrmOrcamento>(); }
FrmConsulta &consulta() { return forms::instance<FrmConsulta>(); }

// Without a type argument ctl yields a line edit; other control classes have to be named, as in
// grade() and aprovado().
QLineEdit *caixa(const char *nome) { return ctl(orcamento(), nome); }
forms::Grid *grade() { return ctl<forms::Grid>(orcamento(), "Grid1"); }
// Buttons count from 1: 1 is Confirmar, 2 Excluir and 3 Cancelar.
QToolButton *botaoBarra(int i)
{
    return orcamento().control<QToolButton>(QStringLiteral("Toolbar1_Button%1").arg(i));
}
QCheckBox *aprovado() { return ctl<QCheckBox>(orcamento(), "Check1"); }

// The shop: Zé with two machines, Maria with one, one technician.
struct Cadastro
{
    // The members are keys filled in by cria(). They are 0 until then, a value that
    // escolheNaConsulta takes as "choose nothing".
    int ze = 0, maria = 0;
    int notebook = 0, impressora = 0, epson = 0;
    int joao = 0;
    int parcelado = 0;

    void cria()
    {
        // The insert hands back the generated key through its returning clause, so no second query
        // has to look the row up again.
        const auto cliente = [](const QString &nome) {
            return insere("insert into cliente (cfantasia, ncidade) values (?, 1) returning ncodigo", {nome});
        };
        ze = cliente(QStringLiteral("Oficina do Zé"));
        // The apostrophe in this name needs no escaping, because the name travels as a parameter
        // and not as part of the SQL text.
        maria = cliente(QStringLiteral("Maria D'Ávila"));
        const auto tipo = [](const QString &nome) {
            return insere("insert into equipamento (cdescricao) values (?) returning ncodigo", {nome});
        };
        const int tImpressora = tipo(QStringLiteral("Impressora"));
        const int tNotebook = tipo(QStringLiteral("Notebook"));
        const auto maquina = [](int dono, int tipoDela, const QString &identificacao) {
            return insere("insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) values (?, ?, ?) "
                          "returning ncodigo",
                          {dono, tipoDela, identificacao});
        };
        // Zé's notebook is inserted before his printer, although the lookup must list the printer
        // first. The order expected in machineLookup therefore cannot come about by sorting on the
        // machine's key.
        notebook = maquina(ze, tNotebook, QStringLiteral("Dell 14"));
        impressora = maquina(ze, tImpressora, QStringLiteral("HP 1020"));
        epson = maquina(maria, tImpressora, QStringLiteral("Epson L355"));
        joao = insere("insert into tecnico (cfantasia, ncidade) values (?, 1) returning ncodigo",
                      {QStringLiteral("João")});
        // A second condition beside number 1, the one a new quote starts with, so that a test can
        // tell a chosen condition from the default. The text holds a single backslash; the
        // doubling is C++ escaping.
        parcelado = insere("insert into condicao_pagto (cdescricao, nparcela) values (?, 2) returning ncodigo",
                           {QStringLiteral("30 \\ 60")});
    }
};

// A quote as another workstation (or an earlier day) left it.
int insereOrcamento(int cliente, const QString &obs = QString(), int condicao = 1, int aprovadoNele = 0,
                    const char *valor = "0")
{
    // The date is fixed in the past and the total is whatever the caller passes, unrelated to any
    // items. Tests can so tell a stored value from one the window works out or renews. Amounts are
    // written as text with a decimal point, as in "12.5".
    return insere("insert into orcamento (ncliente, ddata, thora, nvalor, cobs, naprovado, ncondicao) "
                  "values (?, '2013-04-26', '14:35:12', ?, ?, ?, ?) returning ncodigo",
                  {cliente, QString::fromLatin1(valor), obs, aprovadoNele, condicao});
}

int insereItem(int orcamentoDele, int maquina, const QString &servico, const char *valor)
{
    // Returns the key of the item itself, the value the grid keeps in column 0. The header's
    // nvalor is not touched, so header and items may disagree until the quote is saved.
    return insere("insert into item_orcamento (norcamento, nequipamento_cliente, cservico, nvalor) "
                  "values (?, ?, ?, ?) returning ncodigo",
                  {orcamentoDele, maquina, servico, QString::fromLatin1(valor)});
}

void abreNovo() { abre_documento_novo(orcamento()); }
void abreExistente(int chave) { abre_documento(orcamento(), &FrmOrcamento::nCodigoOrcamento, chave); }
void defineCliente(int cliente) { define_cliente(orcamento(), cliente); }

// The test platform has no window manager to give the quote window the focus
// back when a window opened over it closes.
void reativa()
{
    // Saving an existing quote closes its window, so this can be called with no window left to
    // bring back.
    if (!orcamento().isLoaded() || !orcamento().window()->isVisible())
        return;
    QWidget *w = orcamento().window();
    if (QApplication::activeWindow() != w) {
        w->activateWindow();
        // A timeout gives a warning and no failure; a focus check in the calling test will then
        // show the consequence.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the quote window did not become active again");
    }
}

// What the generic lookup showed.
struct Lista
{
    // Stays false when the generic lookup did not come up. Tests rely on this to show that no
    // machine list or no conversion was offered.
    bool aberta = false;
    QString tipo;
    // Runs parallel to nomes: entry 0 of both belongs to row 1 of the lookup's grid.
    QList<int> chaves;
    QStringList nomes;
};

// Runs `acao` (a click that opens the generic lookup) and, in the lookup,
// picks the row of `chave` (0: leaves it without a choice).
Lista escolheNaConsulta(const std::function<void()> &acao, int chave)
{
    Lista vista;
    // A timer of this call only: when no lookup opens, it dies unfired with the call.
    QTimer temporizador;
    temporizador.setSingleShot(true);
    // Armed before acao() is called, because the lookup is modal and the click does not return
    // while it is open. The lambda runs inside the lookup's event loop, fills vista by reference
    // and closes the window, and then acao() can go on.
    QObject::connect(&temporizador, &QTimer::timeout, [&] {
        QWidget *modal = modalAtivo();
        // Some other modal window is closed as well, or acao() would never return. aberta then
        // stays false, so the caller can notice.
        if (!modal || modal->objectName() != QLatin1String("FrmConsulta")) {
            if (modal)
                modal->close();
            return;
        }
        vista.aberta = true;
        vista.tipo = consulta().cTipoConsula;
        auto *g = consulta().control<forms::Grid>(QStringLiteral("Grid1"));
        vista.chaves = listados(g);
        // Row 0 of the grid is the heading, so the records begin at row 1.
        for (int r = 1; r <= vista.chaves.size(); ++r)
            vista.nomes << g->textMatrix(r, 1);
        // indexOf gives -1 for a key that is not listed, and adding 1 turns this into 0, so linha
        // > 0 means "found". With the keys 7 and 9 listed, chave 9 has index 1 and stands in row
        // 2. A key that is not listed leaves through CmdSair, just as 0 does.
        const int linha = int(vista.chaves.indexOf(chave)) + 1;
        if (chave != 0 && linha > 0) {
            g->setRow(linha);
            QTest::mouseClick(consulta().control<QPushButton>(QStringLiteral("CmdOk")), Qt::LeftButton);
        } else {
            QTest::mouseClick(consulta().control<QPushButton>(QStringLiteral("CmdSair")), Qt::LeftButton);
        }
        // A lookup still loaded after the click is closed here, since acao() would otherwise wait
        // for it without end.
        if (consulta().isLoaded())
            consulta().close();
    });
    temporizador.start(0);
    acao();
    // Stopped before reativa(), which may process events while it waits for the window; a timer
    // still pending could fire there with its own lookup long past.
    temporizador.stop();
    reativa();
    return vista;
}

Lista escolheMaquina(int maquina)
{
    return escolheNaConsulta([] { QTest::mouseClick(ctl<QPushButton>(orcamento(), "Command4"), Qt::LeftButton); },
                             maquina);
}

// One item from the keyboard: the machine, the service, Enter, the price, Enter.
void digitaItem(int maquina, const QString &servico, const QString &preco)
{
    // The focus checks stand in for the result of the lookup: picking a machine moves to Text6,
    // Enter moves on to Text7, and Enter there stores the item. A failed check returns from this
    // helper alone, and the calling test carries on.
    escolheMaquina(maquina);
    QCOMPARE(foco(), caixa("Text6"));
    digita(caixa("Text6"), servico);
    QTest::keyClick(caixa("Text6"), Qt::Key_Return);
    QCOMPARE(foco(), caixa("Text7"));
    digita(caixa("Text7"), preco);
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
}

// "&Gravar", with the technician lookup (if it opens) answered by `tecnico` (0: left).
Lista grava(int tecnico = 0)
{
    // For a quote that is not approved no lookup opens, and the returned Lista is empty with
    // aberta false.
    return escolheNaConsulta([] { QTest::mouseClick(ctl<QPushButton>(orcamento(), "Command5"), Qt::LeftButton); },
                             tecnico);
}

// Reads the key from the window, so after a new quote has been saved it already gives the key of
// the next one. Text that is not a number yields 0.
int chave() { return caixa("Text1")->text().toInt(); }

int itens(int orcamentoDele)
{
    return conta(QStringLiteral("select count(*) from item_orcamento where norcamento = ?"), {orcamentoDele});
}

int ordens() { return conta(QStringLiteral("select count(*) from ordem")); }

} // namespace

// The base class brings its own set-up and clean-up. Both are called by hand here because the
// slots of the same name hide them: the base set-up runs before the shop is inserted, the base
// clean-up after the forms are unloaded.
class TestOrcamento : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    void init()
    {
        ProgramTest::init();
        // A fresh Cadastro, so that no key from the preceding test can be taken for one of this
        // test.
        m_cadastro = Cadastro();
        m_cadastro.cria();
    }
    void cleanup()
    {
        // While the forms unload, any message box gets a default response at once, as the script
        // of the finished test is gone by now. The responder is taken off again before the base
        // clean-up.
        forms::msg::setResponder([](const forms::msg::Box &) { return forms::msg::Response{}; });
        consulta().unload();
        forms::instance<FrmConsultaOrdem>().unload();
        forms::instance<FrmOrdem>().unload();
        orcamento().unload();
        forms::instance<FrmPrincipal>().unload();
        forms::msg::setResponder({});
        ProgramTest::cleanup();
    }

    void openingANewQuote();
    void existingQuoteIsShown();
    void clientCode_data();
    void clientCode();
    void machineLookup();
    void priceRule_data();
    void priceRule();
    void itemWithAnEmptyBoxIsRefused();
    void serviceAsLongAsAnOrderItemsService();
    void doubleClickThenConfirmUpdatesThePickedItem();
    void toolbarDeleteDropsTheTotalAtOnce();
    void fifteenItemsGrowTheGrid();
    void saveGuard_data();
    void saveGuard();
    void savingANewQuotePreparesTheNext();
    void savingAnExistingQuoteCloses();
    void waysOutOfANewQuote_data();
    void waysOutOfANewQuote();
    void refusedSaveKeepsTheWindow();

    void noQuestionWhileNotApproved();
    void conversionDeclined_data();
    void conversionDeclined();
    void conversionMakesAnOrder();
    void anApprovedQuoteFromTheKeyboardAlone();
    void refusedCopyLeavesNoOrder();

    void mainWindowOpensANewQuote_data();
    void mainWindowOpensANewQuote();

private:
    Cadastro m_cadastro;
};

void TestOrcamento::openingANewQuote()
{
    BoxScript boxes;
    abreNovo();
    QCOMPARE(orcamento().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(ctl<QLabel>(orcamento(), "CabecalhoTexto")->text(), QStringLiteral("Orçamentos"));
    const int k = chave();
    QVERIFY(k > 0);
    // Read from the table before anything is saved, which shows that opening the window inserts
    // the header row straight away.
    const auto linha = conexao.query(data::SqlStatement(
        "select ncliente, ddata, thora, nvalor, cobs, naprovado, ncondicao from orcamento where ncodigo = ?", {k}));
    QCOMPARE(linha->rows.size(), 1);
    const auto &r = linha->rows.first();
    // Client 1 marks the placeholder. Later tests look for this value to recognise a quote whose
    // header has not been saved yet.
    QCOMPARE(r[0].toInt(), 1);
    QCOMPARE(r[1].toDate(), QDate::currentDate());
    QVERIFY(r[2].toTime().isValid());
    QCOMPARE(r[3].toDecimal(), data::Decimal());
    QCOMPARE(r[4].toString(), QString());
    QCOMPARE(r[5].toInt(), 0);
    QCOMPARE(r[6].toInt(), 1);

    QCOMPARE(caixa("Text10")->text(), QStringLiteral("1"));
    QCOMPARE(caixa("Text11")->text(), QStringLiteral("A vista"));
    QVERIFY(!aprovado()->isChecked());
    QCOMPARE(aprovado()->text(), QStringLiteral("Aprovado"));
    // One heading row and eleven rows for items; the grid has this size even with no item in it.
    QCOMPARE(grade()->rows(), 12);
    QCOMPARE(grade()->cols(), 5);
    const QStringList titulos = {"Código do equipamento cliente", "Equipamento", "Serviço", "Preço",
                                 "Codigo do equipamento"};
    // A width of 0 hides columns 0 and 4, which hold keys the window works with. The clerk sees
    // columns 1 to 3.
    const QList<int> larguras = {0, 4600, 4000, 1900, 0};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(grade()->textMatrix(0, c), titulos[c]);
        QCOMPARE(grade()->colWidth(c), larguras[c]);
    }
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(caixa("Text7")->text(), QStringLiteral("R$ 0,00"));
    // Text5 carries the key of the picked machine and Text2 shows its name, so the key box stays
    // out of sight.
    QVERIFY(caixa("Text5")->isHidden());
    QCOMPARE(botaoBarra(1)->text(), QStringLiteral("Confirmar"));
    // The blanks at the end belong to the captions and are compared too.
    QCOMPARE(botaoBarra(2)->text(), QStringLiteral("Excluir    "));
    QCOMPARE(botaoBarra(3)->text(), QStringLiteral("Cancelar "));
    QCOMPARE(ctl<QPushButton>(orcamento(), "Command5")->text(), QStringLiteral("&Gravar"));
    QVERIFY(ctl<QPushButton>(orcamento(), "Command5")->isEnabled());
    QTRY_COMPARE(foco(), caixa("Text4"));
    // The round begins after Text4 and ends on it, so the list also proves that the focus wraps.
    // The key goes to whichever control has the focus, and so one wrong stop fails at once.
    const QStringList ordemTab = {"Text10", "Text3", "Command4", "Text6", "Text7", "Command5", "Command7",
                                  "Text9", "Check1", "Toolbar1_Button1", "Toolbar1_Button2", "Toolbar1_Button3",
                                  "Text4"};
    for (const QString &nome : ordemTab) {
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(foco()->objectName(), nome);
    }
    // F5 does nothing here; the apostrophe cannot be typed.
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), caixa("Text4"));
    auto *obs = ctl<QPlainTextEdit>(orcamento(), "Text3");
    obs->setFocus(Qt::MouseFocusReason);
    digita(obs, QStringLiteral("d'água"));
    QCOMPARE(obs->toPlainText(), QStringLiteral("dágua"));
    QTest::keyClick(obs, Qt::Key_Return); // Enter moves on instead of starting a line
    QCOMPARE(foco(), ctl<QPushButton>(orcamento(), "Command4"));
    QVERIFY_BOXES(boxes);
}

void TestOrcamento::existingQuoteIsShown()
{
    const Cadastro &c = m_cadastro;
    // The stored total is 5, while the items below add up to 40 + 12.50 = 52.50, so the two
    // sources cannot be mixed up.
    const int k = insereOrcamento(c.maria, QStringLiteral("Orçar até sexta.\nLigar antes."), c.parcelado, 1, "5");
    insereItem(k, c.epson, QStringLiteral("Limpeza dos cabeçotes"), "40");
    const int item2 = insereItem(k, c.epson, QStringLiteral("Troca d'água"), "12.5");
    BoxScript boxes;
    abreExistente(k);
    QCOMPARE(chave(), k);
    QCOMPARE(ctl<QPlainTextEdit>(orcamento(), "Text3")->toPlainText(), QStringLiteral("Orçar até sexta.\nLigar antes."));
    QCOMPARE(caixa("Text8")->text(), QStringLiteral("Maria D'Ávila"));
    QCOMPARE(caixa("Text11")->text(), QStringLiteral("30 \\ 60"));
    QVERIFY(aprovado()->isChecked());
    // Column by column: the item's key, type and identification joined by a bare hyphen, the
    // service, the price as currency, and the machine's key. The lookup writes the same machine
    // with blanks around the hyphen.
    const QStringList linha2 = {QString::number(item2), "Impressora-Epson L355", "Troca d'água", "R$ 12,50",
                                QString::number(c.epson)};
    for (int col = 0; col < 5; ++col)
        QCOMPARE(grade()->textMatrix(2, col), linha2[col]);
    // The total is the sum of the stored items, not the stored header total.
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 52,50"));
    QVERIFY_BOXES(boxes);
}

void TestOrcamento::clientCode_data()
{
    casos_codigo_cliente();
}

void TestOrcamento::clientCode()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(bool, recusado);
    // Zé's key is not known when the data rows are built, because Qt Test calls the data function
    // before init() inserts him. A row therefore carries the word "ze", replaced here by the real
    // key.
    if (codigo == QLatin1String("ze"))
        codigo = QString::number(m_cadastro.ze);
    BoxScript boxes;
    if (recusado)
        boxes.expect(NaoLocalizado);
    abreNovo();
    // Maria is in the header before the code is typed, so the name box is already filled and the
    // test sees what the new code does to it.
    defineCliente(m_cadastro.maria);
    preenche(orcamento(), "Text4", codigo);
    QTest::keyClick(caixa("Text4"), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    QCOMPARE(caixa("Text8")->text(), nome);
    if (recusado) {
        QTRY_COMPARE(foco(), caixa("Text4"));
        // The refused code is selected as a whole, so the next keystroke replaces it.
        QCOMPARE(caixa("Text4")->selectedText(), codigo);
    } else {
        QTRY_COMPARE(foco(), caixa("Text10"));
    }
}

void TestOrcamento::machineLookup()
{
    const Cadastro &c = m_cadastro;
    // Before a client is chosen: a message, and no lookup.
    BoxScript boxes;
    boxes.expect(QStringLiteral("Informe o cliente!"));
    abreNovo();
    // The click is the same as in the later calls; the empty header alone makes the difference,
    // and aberta shows whether the lookup came up.
    Lista vista = escolheMaquina(c.impressora);
    QVERIFY_BOXES(boxes);
    QVERIFY(!vista.aberta);
    // Only the header client's machines, by type and identification.
    defineCliente(c.ze);
    vista = escolheMaquina(c.impressora);
    QCOMPARE(vista.tipo, QString());
    QCOMPARE(vista.chaves, (QList<int>{c.impressora, c.notebook}));
    QCOMPARE(vista.nomes, (QStringList{"Impressora - HP 1020", "Notebook - Dell 14"}));
    QCOMPARE(caixa("Text5")->text(), QString::number(c.impressora));
    QCOMPARE(caixa("Text2")->text(), QStringLiteral("Impressora - HP 1020"));
    QCOMPARE(foco(), caixa("Text6"));
    defineCliente(c.maria);
    // Key 0 chooses nothing; this call is there for the list alone, which must now follow the
    // changed client.
    vista = escolheMaquina(0);
    QCOMPARE(vista.chaves, QList<int>{c.epson});
}

void TestOrcamento::priceRule_data()
{
    // colado tells whether the price goes in through cola() or through preenche(); aceito tells
    // whether an item must be stored. The comma is the decimal separator, so "0,01" is one cent
    // and is accepted, while "0" is refused.
    QTest::addColumn<QString>("preco");
    QTest::addColumn<bool>("colado");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("zero") << "0" << false << false;
    QTest::newRow("commas only") << ",," << false << false;
    QTest::newRow("no number: 1,2,3") << "1,2,3" << false << false;
    QTest::newRow("negative, pasted") << "-5" << true << false;
    QTest::newRow("letters, pasted") << "doze" << true << false;
    QTest::newRow("a price") << "12,5" << false << true;
    QTest::newRow("a cent") << "0,01" << false << true;
}

void TestOrcamento::priceRule()
{
    QFETCH(QString, preco);
    QFETCH(bool, colado);
    QFETCH(bool, aceito);
    BoxScript boxes;
    if (!aceito)
        boxes.expect(InformeValor);
    abreNovo();
    defineCliente(m_cadastro.ze);
    escolheMaquina(m_cadastro.notebook);
    digita(caixa("Text6"), QStringLiteral("Formatação"));
    if (colado)
        cola(caixa("Text7"), preco);
    else
        preenche(orcamento(), "Text7", preco);
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    // The table is asked first, since the grid alone would not prove that an item was stored or
    // turned away.
    QCOMPARE(itens(chave()), aceito ? 1 : 0);
    if (aceito) {
        QCOMPARE(listados(grade()).size(), 1);
        // After an accepted item the focus is back on the machine button, ready for the next one.
        QCOMPARE(foco(), ctl<QPushButton>(orcamento(), "Command4"));
    } else {
        QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
        QCOMPARE(caixa("Text6")->text(), QStringLiteral("Formatação")); // the boxes are kept
    }
}

void TestOrcamento::itemWithAnEmptyBoxIsRefused()
{
    BoxScript boxes;
    // One expectation for each attempt: the first goes through the Confirmar button, the second
    // through Enter in the price box, and both must run into the same check.
    boxes.expect(Obrigatorios).expect(Obrigatorios);
    abreNovo();
    // No client yet: the item is refused by the required fields.
    digita(caixa("Text6"), QStringLiteral("Formatação"));
    preenche(orcamento(), "Text7", QStringLiteral("10"));
    QTest::mouseClick(botaoBarra(1), Qt::LeftButton);
    // A client and a machine, but no service.
    defineCliente(m_cadastro.ze);
    escolheMaquina(m_cadastro.notebook);
    // The service typed for the first attempt is removed, so that with client, machine and price
    // given it is the one thing lacking.
    preenche(orcamento(), "Text6", QString());
    preenche(orcamento(), "Text7", QStringLiteral("10"));
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    QCOMPARE(itens(chave()), 0);
}

void TestOrcamento::serviceAsLongAsAnOrderItemsService()
{
    BoxScript boxes;
    abreNovo();
    defineCliente(m_cadastro.ze);
    escolheMaquina(m_cadastro.notebook);
    // 250 + 5 + 5 letters make 260, and the cut at 255 drops just the word "sobra". The kept
    // letters take two bytes each in UTF-8, so the test also shows that characters are counted and
    // not bytes.
    const QString longo = QString(250, u'ç') + QStringLiteral("ãéíõú") + QStringLiteral("sobra");
    cola(caixa("Text6"), longo);
    QCOMPARE(caixa("Text6")->text(), longo.left(255));
    preenche(orcamento(), "Text7", QStringLiteral("1"));
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
    QCOMPARE(valor(QStringLiteral("select cservico from item_orcamento where norcamento = ?"), {chave()}).toString(),
             longo.left(255));
    // The notes hold what their column holds.
    auto *obs = ctl<QPlainTextEdit>(orcamento(), "Text3");
    obs->setFocus(Qt::MouseFocusReason);
    // 995 letters leave room for five more characters up to 1000: "ção", the blank and the "s".
    // The rest of the word is cut off.
    obs->insertPlainText(QString(995, u'a') + QStringLiteral("ção sobra"));
    QCOMPARE(obs->toPlainText(), QString(995, u'a') + QStringLiteral("ção s"));
    QVERIFY_BOXES(boxes);
}

void TestOrcamento::doubleClickThenConfirmUpdatesThePickedItem()
{
    const Cadastro &c = m_cadastro;
    BoxScript boxes;
    abreNovo();
    defineCliente(c.ze);
    digitaItem(c.notebook, QStringLiteral("Formatação"), QStringLiteral("80"));
    digitaItem(c.impressora, QStringLiteral("Limpeza"), QStringLiteral("30"));
    // Kept in grid order: chaves[0] is the notebook's item and chaves[1] the printer's.
    const QList<int> chaves = listados(grade());
    QCOMPARE(chaves.size(), 2);
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 110,00"));
    clicaLinha(grade(), 1, true);
    // False while a picked item is being changed and true again after the confirmation. With
    // false, confirming updates the picked item instead of adding one.
    QCOMPARE(orcamento().bInclusaoItem, false);
    QCOMPARE(caixa("Text5")->text(), QString::number(c.notebook));
    QCOMPARE(caixa("Text2")->text(), QStringLiteral("Notebook - Dell 14"));
    QCOMPARE(caixa("Text6")->text(), QStringLiteral("Formatação"));
    QCOMPARE(caixa("Text7")->text(), QStringLiteral("R$ 80,00"));
    QCOMPARE(foco(), caixa("Text6"));
    // Another row clicked before confirming: the picked item is the one updated.
    clicaLinha(grade(), 2);
    preenche(orcamento(), "Text7", QStringLiteral("95"));
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
    // The same keys in the same order show an update in place, not a delete followed by an insert.
    // The first price goes from 80 to 95 and the second stays at 30, which takes the total from
    // 110 to 125.
    QCOMPARE(listados(grade()), chaves);
    QCOMPARE(valor(QStringLiteral("select nvalor from item_orcamento where ncodigo = ?"), {chaves[0]}).toDecimal(),
             data::Decimal::fromInt(95));
    QCOMPARE(valor(QStringLiteral("select nvalor from item_orcamento where ncodigo = ?"), {chaves[1]}).toDecimal(),
             data::Decimal::fromInt(30));
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 125,00"));
    QCOMPARE(orcamento().bInclusaoItem, true);
    // A double click on an empty row does nothing.
    clicaLinha(grade(), 6, true);
    QCOMPARE(orcamento().bInclusaoItem, true);
    QCOMPARE(caixa("Text6")->text(), QString());
    QVERIFY_BOXES(boxes);
}

void TestOrcamento::toolbarDeleteDropsTheTotalAtOnce()
{
    const Cadastro &c = m_cadastro;
    BoxScript boxes; // no question is asked
    // The header is inserted with a total of 0, although its items will add up to 110.45; the last
    // database check of this test depends on that.
    const int k = insereOrcamento(c.ze);
    insereItem(k, c.notebook, QStringLiteral("Formatação"), "80");
    const int segundo = insereItem(k, c.impressora, QStringLiteral("Limpeza"), "30.45");
    abreExistente(k);
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 110,45"));
    // Row 5 lies below the two items, so the delete button finds no item there and both must still
    // be on file afterwards.
    clicaLinha(grade(), 5);
    QTest::mouseClick(botaoBarra(2), Qt::LeftButton);
    QCOMPARE(itens(k), 2);
    clicaLinha(grade(), 1);
    QTest::mouseClick(botaoBarra(2), Qt::LeftButton);
    QCOMPARE(listados(grade()), QList<int>{segundo});
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 30,45"));
    QCOMPARE(itens(k), 1);
    // Cancelling the visit leaves the item deleted and the stored total as it was.
    QTest::mouseClick(ctl<QPushButton>(orcamento(), "Command7"), Qt::LeftButton);
    // The window need not be gone when the click returns, so its unloading is waited for.
    QTRY_VERIFY(!orcamento().isLoaded());
    QCOMPARE(itens(k), 1);
    // Deleting an item writes to the item table at once, but the header's total is written on
    // saving. As this visit was cancelled, the inserted 0 is still there.
    QCOMPARE(valor(QStringLiteral("select nvalor from orcamento where ncodigo = ?"), {k}).toDecimal(), data::Decimal());
    QVERIFY_BOXES(boxes);
}

void TestOrcamento::fifteenItemsGrowTheGrid()
{
    BoxScript boxes;
    const int k = insereOrcamento(m_cadastro.ze);
    for (int i = 1; i <= 15; ++i)
        insereItem(k, m_cadastro.notebook, QStringLiteral("Serviço %1").arg(i), "10");
    abreExistente(k);
    // The heading and fifteen items need 16 rows, more than the twelve of an empty grid.
    QCOMPARE(grade()->rows(), 16);
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 150,00"));
    QVERIFY_BOXES(boxes);
}

void TestOrcamento::saveGuard_data()
{
    // A row breaks one requirement and keeps the others met, so a refusal can be put down to that
    // one cause.
    QTest::addColumn<bool>("comCliente");
    QTest::addColumn<bool>("comItem");
    QTest::addColumn<QString>("condicao"); // as typed into the condition box; "1" is what a new quote has
    QTest::newRow("no items") << true << false << "1";
    QTest::newRow("no client") << false << true << "1";
    QTest::newRow("empty condition") << true << true << "";
    QTest::newRow("condition on file no more") << true << true << "parcelado-apagada";
}

void TestOrcamento::saveGuard()
{
    QFETCH(bool, comCliente);
    QFETCH(bool, comItem);
    QFETCH(QString, condicao);
    const Cadastro &c = m_cadastro;
    BoxScript boxes;
    boxes.expect(Guarda);
    abreNovo();
    const int k = chave();
    // A machine can be picked only for a client, so the row without a client gets one for the item
    // first and loses it again below.
    if (comCliente || comItem)
        defineCliente(c.ze);
    if (comItem)
        digitaItem(c.notebook, QStringLiteral("Formatação"), QStringLiteral("80"));
    if (!comCliente) {
        preenche(orcamento(), "Text4", QString());
        QTest::keyClick(caixa("Text4"), Qt::Key_Tab);
    }
    if (condicao == QLatin1String("parcelado-apagada")) {
        // Chosen, then deleted at another workstation: its terms stay shown until the box is checked again.
        preenche(orcamento(), "Text10", QString::number(c.parcelado));
        // Leaving the box is what makes the window look the condition up. This has to happen while
        // the record still exists, hence the delete comes after it.
        QTest::keyClick(caixa("Text10"), Qt::Key_Tab);
        // The delete goes through the connection, past the window, and so the box goes on holding
        // a key that no longer has a record.
        conexao.execute(data::SqlStatement("delete from condicao_pagto where ncodigo = ?", {c.parcelado}));
        caixa("Text11")->clear(); // what the box shows once it is checked again
    } else if (condicao.isEmpty()) {
        preenche(orcamento(), "Text10", QString());
        QTest::keyClick(caixa("Text10"), Qt::Key_Tab);
    }
    // Ticked so that a save slipping past the guard would also go on to the conversion, where the
    // extra box, the lookup or an order would give it away.
    aprovado()->setChecked(true);
    const Lista vista = grava();
    QVERIFY_BOXES(boxes);
    QVERIFY(!vista.aberta);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    // Nothing written: the placeholder as it was, no order, the window open on the same quote.
    QCOMPARE(valor(QStringLiteral("select ncliente from orcamento where ncodigo = ?"), {k}).toInt(), 1);
    QCOMPARE(ordens(), 0);
    QVERIFY(orcamento().isLoaded());
    QCOMPARE(chave(), k);
}

void TestOrcamento::savingANewQuotePreparesTheNext()
{
    const Cadastro &c = m_cadastro;
    BoxScript boxes;
    // The quote is not approved, so the saved message is the single box and no question follows
    // it.
    boxes.expect(Gravado);
    abreNovo();
    const int k = chave();
    defineCliente(c.ze);
    preenche(orcamento(), "Text10", QString::number(c.parcelado));
    QTest::keyClick(caixa("Text10"), Qt::Key_Tab);
    ctl<QPlainTextEdit>(orcamento(), "Text3")->setPlainText(QStringLiteral("Peças à parte"));
    digitaItem(c.notebook, QStringLiteral("Formatação"), QStringLiteral("80"));
    digitaItem(c.impressora, QStringLiteral("Limpeza"), QStringLiteral("30,5"));
    grava();
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    const auto linha = conexao.query(data::SqlStatement(
        "select ncliente, nvalor, cobs, naprovado, ncondicao, ddata from orcamento where ncodigo = ?", {k}));
    QCOMPARE(linha->rows.size(), 1);
    const auto &r = linha->rows.first();
    QCOMPARE(r[0].toInt(), c.ze);
    // Formatting the amount makes the comparison independent of how many decimals come back from
    // the column: 80 + 30.5 is shown as R$ 110,50.
    QCOMPARE(regional::currency(r[1].toDecimal()), QStringLiteral("R$ 110,50"));
    QCOMPARE(r[2].toString(), QStringLiteral("Peças à parte"));
    QCOMPARE(r[3].toInt(), 0);
    QCOMPARE(r[4].toInt(), c.parcelado);
    QCOMPARE(r[5].toDate(), QDate::currentDate());
    QCOMPARE(itens(k), 2);
    // The next new quote: a fresh placeholder, empty boxes, condition 1, focus in the client.
    QVERIFY(orcamento().isLoaded());
    // A higher key proves that the window holds a new row and not the saved quote emptied out.
    QVERIFY(chave() > k);
    QCOMPARE(valor(QStringLiteral("select ncliente from orcamento where ncodigo = ?"), {chave()}).toInt(), 1);
    QCOMPARE(caixa("Text4")->text(), QString());
    QCOMPARE(caixa("Text10")->text(), QStringLiteral("1"));
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 0,00"));
    QVERIFY(listados(grade()).isEmpty());
    QTRY_COMPARE(foco(), caixa("Text4"));
    // Closing now deletes the new placeholder only.
    orcamento().window()->close();
    QTRY_VERIFY(!orcamento().isLoaded());
    // The one row left is the quote saved above.
    QCOMPARE(conta(QStringLiteral("select count(*) from orcamento")), 1);
}

void TestOrcamento::savingAnExistingQuoteCloses()
{
    const Cadastro &c = m_cadastro;
    // The stored values differ from those the save must write: approval goes from 1 to 0 and the
    // total from 5 to 80. A column left out of the update would show.
    const int k = insereOrcamento(c.ze, QStringLiteral("Antiga"), 1, 1, "5");
    insereItem(k, c.notebook, QStringLiteral("Formatação"), "80");
    BoxScript boxes;
    boxes.expect(Gravado);
    abreExistente(k);
    aprovado()->setChecked(false);
    grava();
    QVERIFY_BOXES(boxes);
    // In contrast to a new quote, no further placeholder is prepared: the window closes and the
    // number of quotes stays at one.
    QTRY_VERIFY(!orcamento().isLoaded());
    QCOMPARE(valor(QStringLiteral("select naprovado from orcamento where ncodigo = ?"), {k}).toInt(), 0);
    QCOMPARE(valor(QStringLiteral("select nvalor from orcamento where ncodigo = ?"), {k}).toDecimal(),
             data::Decimal::fromInt(80));
    QCOMPARE(conta(QStringLiteral("select count(*) from orcamento")), 1);
}

void TestOrcamento::waysOutOfANewQuote_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("Cancelar") << "botao";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "fechar";
}

void TestOrcamento::waysOutOfANewQuote()
{
    QFETCH(QString, como);
    BoxScript boxes;
    abreNovo();
    const int k = chave();
    defineCliente(m_cadastro.ze);
    digitaItem(m_cadastro.notebook, QStringLiteral("Formatação"), QStringLiteral("80"));
    // Confirms that the item is on file before the window is left, so the counts of zero further
    // down mean that rows were removed.
    QCOMPARE(itens(k), 1);
    if (como == QLatin1String("botao"))
        QTest::mouseClick(ctl<QPushButton>(orcamento(), "Command7"), Qt::LeftButton);
    else if (como == QLatin1String("esc"))
        QTest::keyClick(caixa("Text6"), Qt::Key_Escape);
    else
        orcamento().window()->close();
    QTRY_VERIFY(!orcamento().isLoaded());
    // The header goes, and the database takes its items with it.
    QCOMPARE(conta(QStringLiteral("select count(*) from orcamento")), 0);
    QCOMPARE(itens(k), 0);
    QVERIFY_BOXES(boxes);
}

void TestOrcamento::refusedSaveKeepsTheWindow()
{
    // The quote was deleted at another workstation while it was open.
    const int k = insereOrcamento(m_cadastro.ze);
    insereItem(k, m_cadastro.notebook, QStringLiteral("Formatação"), "80");
    BoxScript boxes;
    boxes.expect(NaoLocalizado);
    abreExistente(k);
    // Deleted through the connection, behind the open window. The save finds no row to update and
    // must answer with the not-found message in place of the saved one.
    conexao.execute(data::SqlStatement("delete from orcamento where ncodigo = ?", {k}));
    // With approval ticked, a save wrongly taken as successful would go on to the question and the
    // technician lookup.
    aprovado()->setChecked(true);
    const Lista vista = grava();
    QVERIFY_BOXES(boxes);
    QVERIFY(!vista.aberta); // no conversion offered
    QVERIFY(orcamento().isLoaded());
    QCOMPARE(ordens(), 0);
}

void TestOrcamento::noQuestionWhileNotApproved()
{
    BoxScript boxes;
    // The saved message is the whole script, so a conversion question would be a box nobody
    // announced.
    boxes.expect(Gravado);
    abreNovo();
    defineCliente(m_cadastro.ze);
    digitaItem(m_cadastro.notebook, QStringLiteral("Formatação"), QStringLiteral("80"));
    const Lista vista = grava();
    QVERIFY_BOXES(boxes);
    QVERIFY(!vista.aberta);
    QCOMPARE(ordens(), 0);
}

void TestOrcamento::conversionDeclined_data()
{
    QTest::addColumn<bool>("sim"); // Yes to the question, then no technician chosen
    QTest::newRow("No to the question") << false;
    QTest::newRow("Yes, and the technician lookup left") << true;
}

void TestOrcamento::conversionDeclined()
{
    QFETCH(bool, sim);
    BoxScript boxes;
    // The order of the two boxes matters: the quote is written before the question is asked, so a
    // No costs the order but not the save.
    boxes.expect(Gravado).expect(GerarOrdem, sim ? Answer::Yes : Answer::No);
    abreNovo();
    const int k = chave();
    defineCliente(m_cadastro.ze);
    digitaItem(m_cadastro.notebook, QStringLiteral("Formatação"), QStringLiteral("80"));
    aprovado()->setChecked(true);
    // Key 0 leaves the technician lookup without a choice. After a No the lookup does not open at
    // all, which the check of aberta below tells apart.
    const Lista vista = grava(0);
    QVERIFY_BOXES(boxes);
    // Index 0 is the saved message, index 1 the question.
    QCOMPARE(boxes.shown()[1].icon, forms::msg::Icon::None);
    QCOMPARE(boxes.shown()[1].buttons, forms::msg::Buttons::YesNo);
    QCOMPARE(vista.aberta, sim);
    if (sim)
        QCOMPARE(vista.tipo, QStringLiteral("Tecnicos"));
    QCOMPARE(ordens(), 0);
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem")), 0);
    // The quote is saved and approved all the same, and the next one starts unticked.
    QCOMPARE(valor(QStringLiteral("select naprovado from orcamento where ncodigo = ?"), {k}).toInt(), 1);
    QVERIFY(chave() > k);
    QVERIFY(!aprovado()->isChecked());
}

void TestOrcamento::conversionMakesAnOrder()
{
    const Cadastro &c = m_cadastro;
    // A quote of an earlier day, with three items.
    const int k = insereOrcamento(c.ze, QStringLiteral("Cliente traz o carregador"), c.parcelado, 1, "0");
    const QList<int> doOrcamento = {insereItem(k, c.notebook, QStringLiteral("Formatação"), "100"),
                                    insereItem(k, c.impressora, QStringLiteral("Troca d'água"), "150.25"),
                                    insereItem(k, c.notebook, QStringLiteral("Teclado"), "49.75")};
    BoxScript boxes;
    boxes.expect(Gravado).expect(GerarOrdem, Answer::Yes);
    abreExistente(k);
    // 100 + 150.25 + 49.75 gives 300, while the header on file says 0. The order must later carry
    // the 300.
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 300,00"));
    const Lista vista = grava(c.joao);
    QVERIFY_BOXES(boxes);
    QVERIFY(vista.aberta);
    QCOMPARE(vista.chaves, QList<int>{c.joao});
    QTRY_VERIFY(!orcamento().isLoaded());

    const auto cabecalho = conexao.query(data::SqlStatement(
        "select ncodigo, ncliente, ddata, thora, nvalor, cobs, ncondicao, nconcluida, ntipo from ordem"));
    QCOMPARE(cabecalho->rows.size(), 1);
    const auto &o = cabecalho->rows.first();
    const int ordem = o[0].toInt();
    QCOMPARE(o[1].toInt(), c.ze);
    // The order takes today's date, although the quote it comes from was inserted with a date in
    // 2013.
    QCOMPARE(o[2].toDate(), QDate::currentDate());
    QVERIFY(o[3].toTime().isValid());
    QCOMPARE(o[4].toDecimal(), data::Decimal::fromInt(300));
    QCOMPARE(o[5].toString(), QStringLiteral("Cliente traz o carregador"));
    QCOMPARE(o[6].toInt(), c.parcelado);
    // The order starts as not concluded, whatever the approval of the quote.
    QCOMPARE(o[7].toInt(), 0);
    QCOMPARE(o[8].toInt(), 0);
    const auto copiados = conexao.query(data::SqlStatement(
        "select i.nequipamento_cliente, i.cservico, i.nvalor, i.ntecnico from item_ordem i "
        "where i.nordem = ? order by i.cservico",
        {ordem}));
    QCOMPARE(copiados->rows.size(), 3);
    // Both queries sort by service, and the three services differ, so row i of the copy faces row
    // i of the original.
    const auto origem = conexao.query(data::SqlStatement(
        "select nequipamento_cliente, cservico, nvalor from item_orcamento where norcamento = ? order by cservico",
        {k}));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(copiados->rows[i][0].toInt(), origem->rows[i][0].toInt());
        QCOMPARE(copiados->rows[i][1].toString(), origem->rows[i][1].toString());
        QCOMPARE(copiados->rows[i][2].toDecimal(), origem->rows[i][2].toDecimal());
        // The quote's items have no technician; the one chosen in the lookup is put on all three
        // copies.
        QCOMPARE(copiados->rows[i][3].toInt(), c.joao);
    }
    // The quote keeps its items and stays approved; nothing links it to the order.
    QCOMPARE(itens(k), 3);
    QCOMPARE(valor(QStringLiteral("select naprovado from orcamento where ncodigo = ?"), {k}).toInt(), 1);

    // The order search lists it.
    FrmConsultaOrdem &pesquisa = forms::instance<FrmConsultaOrdem>();
    mostra(pesquisa);
    QTest::mouseClick(ctl<QPushButton>(pesquisa, "Command1"), Qt::LeftButton);
    // Exactly one key is expected, so the search must find the new order and nothing else.
    QCOMPARE(listados(ctl<forms::Grid>(pesquisa, "Grid1")), QList<int>{ordem});
    QCOMPARE(ctl<forms::Grid>(pesquisa, "Grid1")->textMatrix(1, 3), QStringLiteral("R$ 300,00"));
    pesquisa.unload();

    // The order opens in the order window with its items.
    FrmOrdem &janelaOrdem = forms::instance<FrmOrdem>();
    // Both fields are set before the window is shown, since they make it open this order instead
    // of starting a new one.
    janelaOrdem.binclusao = false;
    janelaOrdem.nCodigoordem = ordem;
    mostra(janelaOrdem);
    auto *g = ctl<forms::Grid>(janelaOrdem, "Grid1");
    QCOMPARE(listados(g).size(), 3);
    QCOMPARE(ctl(janelaOrdem, "Text8")->text(), QStringLiteral("Oficina do Zé"));
    QCOMPARE(ctl(janelaOrdem, "Text9")->text(), QStringLiteral("R$ 300,00"));
    QCOMPARE(g->textMatrix(1, 2), QStringLiteral("João"));
    janelaOrdem.unload();

    // Saved again with Yes: another order, with another copy.
    boxes.expect(Gravado).expect(GerarOrdem, Answer::Yes);
    abreExistente(k);
    grava(c.joao);
    QVERIFY_BOXES(boxes);
    QCOMPARE(ordens(), 2);
    // Two conversions of three items make six; the second neither replaces nor extends the first
    // order.
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem")), 6);
    Q_UNUSED(doOrcamento)
}

// Header, one item, "Aprovado", "&Gravar" and the technician of the order,
// without the mouse.
void TestOrcamento::anApprovedQuoteFromTheKeyboardAlone()
{
    const Cadastro &c = m_cadastro;
    BoxScript boxes;
    abreNovo();
    const int k = chave();
    QCOMPARE(foco(), caixa("Text4"));
    // The client from its search: F12, and "&Aceitar" by its access key on the first client.
    QTimer::singleShot(0, [] {
        // If another modal window came up, it is closed so that the F12 key press can return; the
        // client checks below then fail.
        if (QWidget *modal = modalAtivo(); modal && modal->objectName() == QLatin1String("FrmConsultaClientes"))
            QTest::keyClick(foco(), Qt::Key_A, Qt::AltModifier);
        else if (modal)
            modal->close();
    });
    QTest::keyClick(foco(), Qt::Key_F12);
    reativa();
    QCOMPARE(caixa("Text4")->text(), QString::number(c.ze));
    QCOMPARE(caixa("Text8")->text(), QStringLiteral("Oficina do Zé"));
    QCOMPARE(foco(), caixa("Text4"));
    // The first Enter leaves the client code for the payment condition, the second leaves that for
    // the notes, where the text is typed.
    QTest::keyClick(foco(), Qt::Key_Return);
    QTest::keyClick(foco(), Qt::Key_Return);
    digita(foco(), QStringLiteral("Orçado por telefone"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl<QPushButton>(orcamento(), "Command4"));
    QVERIFY(escolhe_pelo_teclado(c.notebook));
    reativa();
    QCOMPARE(foco(), caixa("Text6"));
    digita(foco(), QStringLiteral("Formatação"));
    QTest::keyClick(foco(), Qt::Key_Return);
    digita(foco(), QStringLiteral("120"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(itens(k), 1);
    // The check box lies several stops further on. The limit of ten keeps a broken tab order from
    // looping for ever, and the comparison after the loop reports it.
    for (int i = 0; i < 10 && foco() != aprovado(); ++i)
        QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(foco(), aprovado());
    QTest::keyClick(foco(), Qt::Key_Space);
    QVERIFY(aprovado()->isChecked());
    boxes.expect(Gravado).expect(GerarOrdem, Answer::Yes);
    // Alt+G saves; the technician lookup of the conversion is answered from the keyboard too.
    QVERIFY(escolhe_pelo_teclado(c.joao, [] { QTest::keyClick(foco(), Qt::Key_G, Qt::AltModifier); }));
    reativa();
    QVERIFY_BOXES(boxes);
    QCOMPARE(valor(QStringLiteral("select naprovado from orcamento where ncodigo = ?"), {k}).toInt(), 1);
    // The count asks for client, technician and service together across the join, so a result of 1
    // proves that a single item arrived with all three right.
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem i join ordem o on o.ncodigo = i.nordem "
                                  "where o.ncliente = ? and i.ntecnico = ? and i.cservico = 'Formatação'"),
                   {c.ze, c.joao}),
             1);
    // The window is already on the next new quote, with the focus in the client code and approval
    // unticked, so the clerk can go on typing.
    QCOMPARE(foco(), caixa("Text4"));
    QVERIFY(!aprovado()->isChecked());
}

void TestOrcamento::refusedCopyLeavesNoOrder()
{
    // The copy of the items is refused by the database (here a rule that
    // refuses every order item): the order header goes with it.
    conexao.execute(data::SqlStatement("create exception e_copia_recusada '{ini}Cópia recusada{ini}'"));
    // The rule sits on item_ordem alone, so the order's header can still be written; it is the
    // copying of the items that fails and has to take the header back.
    conexao.execute(data::SqlStatement("create trigger item_ordem_recusa for item_ordem before insert as "
                                       "begin exception e_copia_recusada; end"));
    BoxScript boxes;
    // The exception's text is stored between two {ini} marks, and the box must show just the words
    // between them.
    boxes.expect(Gravado).expect(GerarOrdem, Answer::Yes).expect(QStringLiteral("Cópia recusada"));
    abreNovo();
    const int k = chave();
    defineCliente(m_cadastro.ze);
    digitaItem(m_cadastro.notebook, QStringLiteral("Formatação"), QStringLiteral("80"));
    aprovado()->setChecked(true);
    grava(m_cadastro.joao);
    QVERIFY_BOXES(boxes);
    QCOMPARE(ordens(), 0);
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem")), 0);
    // The quote's save stands, and the window goes on to the next quote.
    QCOMPARE(valor(QStringLiteral("select ncliente from orcamento where ncodigo = ?"), {k}).toInt(), m_cadastro.ze);
    QCOMPARE(valor(QStringLiteral("select naprovado from orcamento where ncodigo = ?"), {k}).toInt(), 1);
    QVERIFY(orcamento().isLoaded());
    // The failed conversion does not hold the clerk back: a new placeholder with a higher key is
    // already open.
    QVERIFY(chave() > k);
    // With the rule gone, saving the quote again converts it.
    conexao.execute(data::SqlStatement("drop trigger item_ordem_recusa"));
    // The window stands on that placeholder and is unloaded first, so that the saved quote can be
    // opened in it.
    orcamento().unload();
    boxes.expect(Gravado).expect(GerarOrdem, Answer::Yes);
    abreExistente(k);
    grava(m_cadastro.joao);
    QVERIFY_BOXES(boxes);
    // One order with one item: the refused attempt has left nothing that would be counted beside
    // it.
    QCOMPARE(ordens(), 1);
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem")), 1);
}

void TestOrcamento::mainWindowOpensANewQuote_data()
{
    // item is the object name of a main window action. The two rows take the menu and the toolbar
    // route to the same window.
    QTest::addColumn<QString>("item");
    QTest::newRow("Movimentos > Orçamentos > Incluir") << "menuIncluirOrcamento";
    QTest::newRow("toolbar button 7") << "Toolbar1_Button7";
}

void TestOrcamento::mainWindowOpensANewQuote()
{
    QFETCH(QString, item);
    abre_novo_pelo_principal(item, orcamento(), QStringLiteral("orcamento"));
}

QTEST_MAIN(TestOrcamento)
#include "tst_orcamento.moc"
