// The service order window, driven as a clerk drives it on a database with
// clients, their machines and technicians: the placeholder header of a new
// order, the client and condition codes, the lookups, the items (confirmed,
// picked and updated, deleted) with the price rule and the total, and the ways
// out of a new and of an existing order.

#include "Documentos.h"
#include "TestSupport.h"
#include "forms/DatePicker.h"
#include "forms/Grid.h"
#include "frame/FrmConsulta.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "registrations/FrmCadCliente.h"
#include "registrations/FrmCadCondicaoPagto.h"
#include "registrations/FrmConsultaClientes.h"
#include "workflow/FrmOrdem.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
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

// Drives the order window through its real widgets, then compares what the boxes show with what
// the order and item tables hold. A test scripts the message boxes it expects in a BoxScript,
// opens a new or a stored order, acts with clicks and keys, and checks widgets and query results.
// The windows are shared instances reached through forms::instance, so cleanup() unloads them and
// init() writes a fresh set of shop rows. Lookups are modal and block the click that opens them,
// so the choice made in them has to be queued on a timer before that click.
const QString NaoLocalizado = QStringLiteral("Registro não localizado!");
// Expected when an item is confirmed without the data it needs, such as a client and a machine, or
// with no order in the window.
const QString Obrigatorios = QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!");
// Expected for a price that cannot be read as a number, on both kinds of order, and for zero on an
// ordinary one.
const QString InformeValor = QStringLiteral("Informe o valor do serviço!");
// Expected on a warranty order for a readable price other than zero, negative ones included.
const QString Garantia = QStringLiteral("Essa ordem é de garantia portanto o valor deve ser zero!");

// Asks for the shared instance at each call, so the tests hold no reference of their own across an
// unload().
FrmOrdem &ordem() { return forms::instance<FrmOrdem>(); }
FrmConsulta &consulta() { return forms::instance<FrmConsulta>(); }

// Reaches the single-line boxes only. The observation, Text3, is a QPlainTextEdit and has to be
// fetched with ctl<QPlainTextEdit> instead.
QLineEdit *caixa(const char *nome) { return ctl(ordem(), nome); }
forms::Grid *grade() { return ctl<forms::Grid>(ordem(), "Grid1"); }
// The index counts from 1: button 1 confirms the item in the boxes, 2 deletes the item of the
// current grid row, 3 drops a picked item and returns to insert mode. An index of 2 looks up
// "Toolbar1_Button2".
QToolButton *botaoBarra(int i)
{
    return ordem().control<QToolButton>(QStringLiteral("Toolbar1_Button%1").arg(i));
}

// The rows the shop has: two clients with their machines, two technicians.
struct Cadastro
{
    // Each key is 0 until cria() stores what the database returned. init() assigns a new Cadastro
    // first, so no key of an earlier test survives.
    int ze = 0, maria = 0, semMaquinas = 0;
    int impressora = 0, notebook = 0, monitor = 0; // the machines: two of Zé's, one of Maria's
    int joao = 0, ana = 0;
    int parcelado = 0; // a payment condition besides the cash one

    // The inserts run in the order of their references: a machine row needs the keys of its client
    // and of its equipment type, so both come before it.
    void cria()
    {
        const auto cliente = [](const QString &nome) {
            return insere("insert into cliente (cfantasia, ncidade) values (?, 1) returning ncodigo", {nome});
        };
        ze = cliente(QStringLiteral("Oficina do Zé"));
        maria = cliente(QStringLiteral("Maria D'Ávila"));
        // A client without machines gives the machine lookup an empty list to show.
        semMaquinas = cliente(QStringLiteral("Sem Máquinas"));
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
        // The notebook is stored before the printer, so key order is the reverse of type order. A
        // lookup sorted by key instead of by type would list them the wrong way round and fail
        // machineLookupListsTheClientsMachines().
        notebook = maquina(ze, tNotebook, QStringLiteral("Dell 14"));
        impressora = maquina(ze, tImpressora, QStringLiteral("HP 1020"));
        // Has the same equipment type as one of the first client's machines, so only a filter by
        // owner can keep the two apart.
        monitor = maquina(maria, tImpressora, QStringLiteral("Epson L355"));
        const auto tecnico = [](const QString &nome) {
            return insere("insert into tecnico (cfantasia, ncidade) values (?, 1) returning ncodigo", {nome});
        };
        // The technician lookup is expected to list these two in the order they are stored here,
        // which is not alphabetical. Swapping the two lines changes the keys and breaks nothing by
        // itself, but the expected list in technicianLookupFillsTheName() would have to follow.
        joao = tecnico(QStringLiteral("João"));
        ana = tecnico(QStringLiteral("Ana"));
        parcelado = insere("insert into condicao_pagto (cdescricao, nparcela) values (?, 2) returning ncodigo",
                           {QStringLiteral("30 \\ 60")});
    }
};

// An order written as another workstation (or an earlier visit) left it.
int insereOrdem(int cliente, const QString &obs = QString(), int condicao = 1, int tipo = 0, int concluida = 0,
                const char *valor = "0")
{
    // The values follow the column list and not the parameter list: concluida is bound before
    // tipo, although the function takes tipo first. The fixed date in the past lets a test tell a
    // stored date from the current day that a new order gets.
    return insere("insert into ordem (ncliente, ddata, thora, nvalor, cobs, ncondicao, nconcluida, ntipo) "
                  "values (?, '2013-04-26', '14:35:12', ?, ?, ?, ?, ?) returning ncodigo",
                  {cliente, QString::fromLatin1(valor), obs, condicao, concluida, tipo});
}

// Writes straight to the table and so goes round the price rule of the window: a zero price on an
// ordinary order, or a price on a warranty order, can be stored this way. The total in the order
// row is not touched.
int insereItem(int ordemDele, int maquina, int tecnico, const QString &servico, const char *valor)
{
    return insere("insert into item_ordem (nordem, nequipamento_cliente, cservico, nvalor, ntecnico) "
                  "values (?, ?, ?, ?, ?) returning ncodigo",
                  {ordemDele, maquina, servico, QString::fromLatin1(valor), tecnico});
}

void abreNova() { abre_documento_novo(ordem()); }
void abreExistente(int chave) { abre_documento(ordem(), &FrmOrdem::nCodigoordem, chave); }
void defineCliente(int cliente) { define_cliente(ordem(), cliente); }

// A window manager gives the order window the focus back when a window
// opened over it closes; the test platform has none, so the test does it.
void reativa()
{
    QWidget *w = ordem().window();
    if (QApplication::activeWindow() != w) {
        // A timeout only gives a warning. The caller goes on, and a focus comparison that follows
        // in the test is left to report the failure.
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the order window did not become active again");
    }
}

// What the generic lookup showed, and the choice made there.
struct Lista
{
    // Stays null when no lookup opened, and both lists then stay empty.
    QString tipo;          // its kind (cTipoConsula)
    // Entry 0 belongs to grid row 1, since row 0 of the grid holds the titles.
    QList<int> chaves;     // the keys listed, in order
    QStringList nomes;
};

// Presses `botao` (a "..." of the order) and, in the generic lookup that
// opens, picks the row of `chave` (0: leaves the lookup without a choice).
Lista escolhe(QAbstractButton *botao, int chave)
{
    Lista vista;
    // Queued before the click because the click does not return while the lookup is open. The zero
    // timer fires inside the modal event loop, makes the choice there and so lets the click below
    // return.
    QTimer::singleShot(0, [&] {
        QWidget *modal = modalAtivo();
        if (!modal || modal->objectName() != QLatin1String("FrmConsulta")) {
            // Some other window opened. Closing it ends its modal loop, so the test goes on with
            // an empty Lista and fails at a comparison instead of hanging.
            if (modal)
                modal->close();
            return;
        }
        // The kind, the keys and the names are copied before a button is pressed, because the
        // choice closes the lookup.
        vista.tipo = consulta().cTipoConsula;
        auto *g = consulta().control<forms::Grid>(QStringLiteral("Grid1"));
        vista.chaves = listados(g);
        for (int r = 1; r <= vista.chaves.size(); ++r)
            vista.nomes << g->textMatrix(r, 1);
        // indexOf gives -1 for a key that is not listed, which becomes row 0. With the keys 7 and
        // 4 listed, 4 has index 1 and so row 2. Row 0 is the title row and is never picked: an
        // unlisted key leaves through CmdSair, just as 0 does.
        const int linha = int(vista.chaves.indexOf(chave)) + 1;
        if (chave != 0 && linha > 0) {
            g->setRow(linha);
            QTest::mouseClick(consulta().control<QPushButton>(QStringLiteral("CmdOk")), Qt::LeftButton);
        } else {
            QTest::mouseClick(consulta().control<QPushButton>(QStringLiteral("CmdSair")), Qt::LeftButton);
        }
        // Covers a button that did not close the lookup. Left open, it would keep the click on the
        // order window from returning.
        if (consulta().isLoaded())
            consulta().close();
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    reativa();
    return vista;
}

// One item entered from the keyboard and the lookups: machine, technician,
// service, Enter, price, Enter.
void digitaItem(int maquina, int tecnico, const QString &servico, const QString &preco)
{
    // A client must be set already, or the machine lookup refuses to open. The steps follow the
    // path of the focus: the machine leads to the technician button, the technician to the service
    // box, Enter there to the price, and Enter in the price confirms the item.
    escolhe(ctl<QPushButton>(ordem(), "Command4"), maquina);
    escolhe(ctl<QPushButton>(ordem(), "Command1"), tecnico);
    QLineEdit *servicoBox = caixa("Text6");
    // A failed QCOMPARE returns from this helper only, so the calling test carries on with the
    // item half entered and may report further failures.
    QCOMPARE(foco(), servicoBox);
    digita(servicoBox, servico);
    QTest::keyClick(servicoBox, Qt::Key_Return);
    QCOMPARE(foco(), caixa("Text7"));
    digita(caixa("Text7"), preco);
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
}

// Counts stored rows, not grid rows, so a test can tell what was written from what is displayed.
int itens(int ordemDela)
{
    return conta(QStringLiteral("select count(*) from item_ordem where nordem = ?"), {ordemDela});
}

// Reads the key from the box on the screen. An empty box gives 0, since toInt() fails on it, which
// is why a positive value proves that an order is open.
int chave() { return caixa("Text1")->text().toInt(); }

} // namespace

// Each test function, and each row of its data, gets its own init() and cleanup(), so no test may
// rely on orders or items left by another.
class TestOrdem : public ProgramTest
{
    Q_OBJECT
private slots:
    // Hides the base class slot of the same name, so that one has to be called by hand. It comes
    // first, ahead of the inserts.
    void init()
    {
        ProgramTest::init();
        m_cadastro = Cadastro();
        m_cadastro.cria();
    }
    void cleanup()
    {
        // Windows go before the base class cleanup: first the lookup that opens over the order,
        // then the order, then the main window, which mainWindowOpensANewOrder() uses.
        consulta().unload();
        ordem().unload();
        forms::instance<FrmPrincipal>().unload();
        ProgramTest::cleanup();
    }

    void openingANewOrder();
    void existingOrderIsShown();
    void orderDeletedElsewhereIsNotShown();
    // Qt Test pairs a slot with its data slot by name, so renaming one without the other leaves
    // the test without its rows.
    void clientCode_data();
    void clientCode();
    void conditionCode_data();
    void conditionCode();
    void f11AndF12InTheCodeBoxes_data();
    void f11AndF12InTheCodeBoxes();
    void machineLookupNeedsAClient();
    void machineLookupListsTheClientsMachines();
    void technicianLookupFillsTheName();
    void itemBeforeAClientIsRefused();
    void priceRule_data();
    void priceRule();
    void enterMovesOnAndNoApostrophe();
    void anOrderFromTheKeyboardAlone();
    void textAsLongAsItsColumn();
    void doubleClickAnotherRowThenConfirmUpdatesThePickedItem();
    void toolbarCancelReturnsToInsertMode();
    void itemDeletedElsewhereWhileBeingChanged();
    void deleteDropsTheTotalAtOnce();
    void elevenItemsGrowTheGrid();
    void cancellingANewOrder_data();
    void cancellingANewOrder();
    void cancellingAnExistingOrderKeepsItemChanges();
    void placeholderThatCannotBeDeletedKeepsTheWindow();
    void mainWindowOpensANewOrder_data();
    void mainWindowOpensANewOrder();

private:
    // Holds the keys that init() got for the current run. The data slots cannot use them, because
    // Qt Test calls those before init().
    Cadastro m_cadastro;
};

void TestOrdem::openingANewOrder()
{
    // Created before the window opens and given no expectation, so that any message box during the
    // test counts as a failure at QVERIFY_BOXES.
    BoxScript boxes;
    const QDate hoje = QDate::currentDate();
    abreNova();
    QWidget *w = ordem().window();
    QCOMPARE(w->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(ctl<QLabel>(ordem(), "CabecalhoTexto")->text(), QStringLiteral("Ordem de serviço"));
    const int k = chave();
    // A new order has its row, and so its key, as soon as the window is open. That is why
    // cancelling has to delete something.
    QVERIFY(k > 0);
    // The placeholder row: client 1, today, condition 1, nothing else.
    const auto linha = conexao.query(data::SqlStatement(
        "select ncliente, ddata, thora, nvalor, cobs, ncondicao, nconcluida, ntipo from ordem where ncodigo = ?", {k}));
    QCOMPARE(linha->rows.size(), 1);
    const auto &r = linha->rows.first();
    QCOMPARE(r[0].toInt(), 1);
    QCOMPARE(r[1].toDate(), hoje);
    // Only validity is checked, because the moment of the insert cannot be predicted.
    QVERIFY(r[2].toTime().isValid());
    // A default Decimal is zero.
    QCOMPARE(r[3].toDecimal(), data::Decimal());
    QCOMPARE(r[4].toString(), QString());
    QCOMPARE(r[5].toInt(), 1);
    QCOMPARE(r[6].toInt(), 0);
    QCOMPARE(r[7].toInt(), 0);

    QCOMPARE(caixa("Text10")->text(), QStringLiteral("1"));
    QCOMPARE(caixa("Text11")->text(), QStringLiteral("A vista"));
    QCOMPARE(caixa("Text4")->text(), QString());
    QCOMPARE(caixa("Text8")->text(), QString());
    QCOMPARE(ctl<forms::DatePicker>(ordem(), "DTPicker1")->value(), hoje);
    QCOMPARE(ctl<forms::DatePicker>(ordem(), "DTPicker1")->text(), hoje.toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(!ctl<QCheckBox>(ordem(), "Check1")->isChecked());
    QVERIFY(!ctl<QCheckBox>(ordem(), "Check2")->isChecked());
    QCOMPARE(ctl<QCheckBox>(ordem(), "Check1")->text(), QStringLiteral("Concluída"));
    QCOMPARE(ctl<QCheckBox>(ordem(), "Check2")->text(), QStringLiteral("Ordem de serviço de garantia"));
    QCOMPARE(grade()->rows(), 11);
    QCOMPARE(grade()->cols(), 7);
    QVERIFY(listados(grade()).isEmpty());
    // Columns 0, 5 and 6 have width 0 and are hidden. They carry the keys of the item, the machine
    // and the technician, as existingOrderIsShown() reads them back, so a change of column order
    // affects the window and these tests alike.
    const QStringList titulos = {"Código do equipamento cliente", "Equipamento", "Técnico", "Serviço", "Preço", "", ""};
    const QList<int> larguras = {0, 3200, 3200, 3200, 1400, 0, 0};
    for (int c = 0; c < 7; ++c) {
        QCOMPARE(grade()->textMatrix(0, c), titulos[c]);
        QCOMPARE(grade()->colWidth(c), larguras[c]);
        QCOMPARE(grade()->isColumnHidden(c), larguras[c] == 0);
    }
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(caixa("Text7")->text(), QStringLiteral("R$ 0,00"));
    QVERIFY(caixa("Text9")->isReadOnly());
    // Text5 and Text13 hold the machine and technician keys behind the visible names in Text2 and
    // Text12. A choice in a lookup fills both boxes of a pair.
    QVERIFY(caixa("Text5")->isHidden());
    QVERIFY(caixa("Text13")->isHidden());
    QCOMPARE(ordem().bInclusaoItem, true);
    // QTRY_COMPARE lets events run while it waits, so the focus may still be on its way when this
    // line is reached.
    QTRY_COMPARE(foco(), caixa("Text4"));
    // The toolbar, and saving.
    QCOMPARE(botaoBarra(1)->text(), QStringLiteral("Confirmar"));
    // The trailing spaces here and in the next caption are part of the text and are compared too.
    QCOMPARE(botaoBarra(2)->text(), QStringLiteral("Excluir    "));
    QCOMPARE(botaoBarra(3)->text(), QStringLiteral("Cancelar "));
    QVERIFY(ctl<QPushButton>(ordem(), "Command5")->isEnabled());

    // The tab order, from the client code on.
    const QStringList ordemTab = {"Text10", "Text3", "Command4", "Command1", "Text6", "Text7", "Command5", "Command7", "Text9",
                                  "Check1", "Toolbar1_Button1", "Toolbar1_Button2", "Toolbar1_Button3", "Check2",
                                  "DTPicker1", "Text4"};
    // Focus starts on Text4, and the sixteenth Tab brings it back there, so the list is a full
    // circle. Text3 is a multi-line box, and the step after it also shows that Tab leaves it
    // rather than entering a tab character.
    for (const QString &nome : ordemTab) {
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(foco()->objectName(), nome);
    }
    QVERIFY_BOXES(boxes);
}

void TestOrdem::existingOrderIsShown()
{
    const Cadastro &c = m_cadastro;
    // The stored total of 99 matches no sum of the items, 0 and 12.5, so showing it by mistake
    // could not go unnoticed. Both the warranty and the finished flag are 1, which sets both check
    // boxes.
    const int k = insereOrdem(c.maria, QStringLiteral("Cliente pediu urgência.\nLigar antes."), c.parcelado, 1, 1,
                              "99");
    const int item1 = insereItem(k, c.monitor, c.ana, QStringLiteral("Limpeza dos cabeçotes"), "0");
    // The apostrophe is stored directly and must be displayed as it is, although the service box
    // drops one when it is typed. The price also shows that a stored item is displayed even where
    // the price rule would refuse it.
    const int item2 = insereItem(k, c.monitor, c.joao, QStringLiteral("Troca d'água"), "12.5");
    BoxScript boxes;
    abreExistente(k);
    QCOMPARE(caixa("Text1")->text(), QString::number(k));
    QCOMPARE(ctl<QPlainTextEdit>(ordem(), "Text3")->toPlainText(), QStringLiteral("Cliente pediu urgência.\nLigar antes."));
    QCOMPARE(caixa("Text4")->text(), QString::number(c.maria));
    QCOMPARE(caixa("Text8")->text(), QStringLiteral("Maria D'Ávila"));
    QCOMPARE(caixa("Text10")->text(), QString::number(c.parcelado));
    QCOMPARE(caixa("Text11")->text(), QStringLiteral("30 \\ 60"));
    QVERIFY(ctl<QCheckBox>(ordem(), "Check1")->isChecked());
    QVERIFY(ctl<QCheckBox>(ordem(), "Check2")->isChecked());
    QCOMPARE(ctl<forms::DatePicker>(ordem(), "DTPicker1")->value(), QDate(2013, 4, 26));
    QCOMPARE(listados(grade()), (QList<int>{item1, item2}));
    // The machine as type, "-", identification; the price in money.
    const QStringList linha2 = {QString::number(item2), "Impressora-Epson L355", "João", "Troca d'água", "R$ 12,50",
                                QString::number(c.monitor), QString::number(c.joao)};
    // The grid joins type and identification with a bare hyphen, while the lookup and Text2 put a
    // space on each side of it.
    for (int col = 0; col < 7; ++col)
        QCOMPARE(grade()->textMatrix(2, col), linha2[col]);
    QCOMPARE(grade()->textMatrix(1, 4), QStringLiteral("R$ 0,00"));
    QCOMPARE(grade()->rows(), 11);
    // The total is the sum of the stored items, not the stored header total.
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 12,50"));
    QTRY_COMPARE(foco(), caixa("Text4"));
    QVERIFY_BOXES(boxes);
}

void TestOrdem::orderDeletedElsewhereIsNotShown()
{
    const int k = insereOrdem(m_cadastro.ze);
    // The key was valid a moment ago, so the window opens with a key whose row is gone, as when
    // another workstation deletes the order in between.
    conexao.execute(data::SqlStatement("delete from ordem where ncodigo = ?", {k}));
    BoxScript boxes;
    // The first box belongs to the opening, the second to the confirmation of an item further
    // down.
    boxes.expect(NaoLocalizado).expect(Obrigatorios);
    abreExistente(k);
    QCOMPARE(caixa("Text1")->text(), QString());
    QVERIFY(listados(grade()).isEmpty());
    // With no order in the window no item can be written.
    QTest::mouseClick(botaoBarra(1), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // Counts the whole table, because without an order there is no key to filter by. No order of
    // this test has items, so anything but 0 was written by the window.
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem")), 0);
    // Leaving an existing order writes nothing.
    QTest::mouseClick(ctl<QPushButton>(ordem(), "Command7"), Qt::LeftButton);
    // Either ending is accepted, unloaded or merely hidden. isLoaded() is tested first, so
    // window() is asked only of a form that is loaded.
    QTRY_VERIFY(!ordem().isLoaded() || !ordem().window()->isVisible());
}

void TestOrdem::clientCode_data()
{
    casos_codigo_cliente();
}

void TestOrdem::clientCode()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(bool, recusado);
    // The data row carries a word in place of the key, which does not exist yet when the data slot
    // runs.
    if (codigo == QLatin1String("ze"))
        codigo = QString::number(m_cadastro.ze);
    BoxScript boxes;
    if (recusado)
        boxes.expect(NaoLocalizado);
    abreNova();
    // A name already shown goes when the code no longer names that client.
    defineCliente(m_cadastro.maria);
    QCOMPARE(caixa("Text8")->text(), QStringLiteral("Maria D'Ávila"));
    preenche(ordem(), "Text4", codigo);
    QTest::keyClick(caixa("Text4"), Qt::Key_Return); // Enter moves on, as Tab does
    QVERIFY_BOXES(boxes);
    QCOMPARE(caixa("Text8")->text(), nome);
    // A refused code brings the focus back with the whole code selected, so the next keystroke
    // replaces it. An accepted one lets Enter go on to the condition.
    if (recusado) {
        QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
        QCOMPARE(boxes.shown().first().title, QString::fromUtf8(TituloAplicacao));
        QTRY_COMPARE(foco(), caixa("Text4"));
        QCOMPARE(caixa("Text4")->selectedText(), codigo);
    } else {
        QTRY_COMPARE(foco(), caixa("Text10"));
    }
}

void TestOrdem::conditionCode_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("termos");
    QTest::addColumn<bool>("recusado");
    QTest::newRow("the cash condition") << "1" << "A vista" << false;
    QTest::newRow("another condition") << "parcelado" << "30 \\ 60" << false;
    QTest::newRow("no such condition") << "77" << "" << true;
    // An empty code is not an unknown code: no box appears, the description is cleared and the
    // focus moves on, while 77 keeps the focus in the box.
    QTest::newRow("empty") << "" << "" << false;
}

void TestOrdem::conditionCode()
{
    QFETCH(QString, codigo);
    QFETCH(QString, termos);
    QFETCH(bool, recusado);
    // Same replacement as in clientCode(): the real key is known only after init().
    if (codigo == QLatin1String("parcelado"))
        codigo = QString::number(m_cadastro.parcelado);
    BoxScript boxes;
    if (recusado)
        boxes.expect(NaoLocalizado);
    abreNova();
    preenche(ordem(), "Text10", codigo);
    QTest::keyClick(caixa("Text10"), Qt::Key_Tab);
    QVERIFY_BOXES(boxes);
    QCOMPARE(caixa("Text11")->text(), termos);
    // The two branches have unrelated pointer types, QLineEdit and QPlainTextEdit. Casting one to
    // QWidget gives the conditional expression a common type, without which it does not compile.
    QTRY_COMPARE(foco(), recusado ? caixa("Text10") : static_cast<QWidget *>(ctl<QPlainTextEdit>(ordem(), "Text3")));
}

void TestOrdem::f11AndF12InTheCodeBoxes_data()
{
    QTest::addColumn<QString>("caixa");
    // 0 stands for a mouse click on the control instead of a key press in it, which is how the
    // rows with the "..." buttons work.
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("janela");
    QTest::newRow("F12 in the client code") << "Text4" << int(Qt::Key_F12) << "FrmConsultaClientes";
    QTest::newRow("... beside the client") << "Command3" << 0 << "FrmConsultaClientes";
    QTest::newRow("F11 in the client code") << "Text4" << int(Qt::Key_F11) << "FrmCadCliente";
    QTest::newRow("F12 in the condition code") << "Text10" << int(Qt::Key_F12) << "FrmConsulta";
    QTest::newRow("... beside the condition") << "Command8" << 0 << "FrmConsulta";
    QTest::newRow("F11 in the condition code") << "Text10" << int(Qt::Key_F11) << "FrmCadCondicaoPagto";
}

void TestOrdem::f11AndF12InTheCodeBoxes()
{
    // This local hides the helper function caixa(), which is why the calls further down are
    // written ::caixa.
    QFETCH(QString, caixa);
    QFETCH(int, tecla);
    QFETCH(QString, janela);
    const bool cliente = caixa == QLatin1String("Text4") || caixa == QLatin1String("Command3");
    // The prefix covers both FrmConsulta and FrmConsultaClientes. The registration windows start
    // with FrmCad and so take the other branch of the checks.
    const bool consultaAberta = janela.startsWith(QLatin1String("FrmConsulta"));
    // A lookup accepts the client Zé or the condition "30 \ 60"; a registration window is left at once.
    const int escolhida = cliente ? m_cadastro.ze : m_cadastro.parcelado;
    BoxScript boxes;
    abreNova();
    QString aberta;
    bool nova = false, modoConsulta = false;
    // Runs inside the modal window that the click or key below opens, so it has to be queued
    // first. It only records what it sees; the comparisons wait until the modal window is gone.
    QTimer::singleShot(0, [&] {
        QWidget *modal = modalAtivo();
        aberta = modal ? modal->objectName() : QString();
        // Read while the window is still open. Closing it may change the flag, so a check after
        // the event would prove nothing about how it was opened.
        nova = forms::instance<FrmCadCliente>().binclusao || forms::instance<FrmCadCondicaoPagto>().binclusao;
        // Tells a lookup called from the order apart from one called by the client registration.
        // Only the client lookup rows check it later.
        modoConsulta = !forms::instance<FrmConsultaClientes>().bChamadaDoCadastro;
        if (aberta == QLatin1String("FrmConsultaClientes") || aberta == QLatin1String("FrmConsulta")) {
            auto *g = modal->findChild<forms::Grid *>(QStringLiteral("Grid1"));
            const int linha = int(listados(g).indexOf(escolhida)) + 1;
            g->setRow(linha);
            // The two lookups accept with differently named buttons.
            const char *aceitar = aberta == QLatin1String("FrmConsulta") ? "CmdOk" : "Command1";
            QTest::mouseClick(modal->findChild<QPushButton *>(QString::fromLatin1(aceitar)), Qt::LeftButton);
        }
        // Closes a registration window, or a lookup that stayed open. The pointer is first
        // compared with the active modal window and used only if they match, since an accepted
        // lookup may be gone by now.
        if (QApplication::activeModalWidget() == modal && modal)
            modal->close();
    });
    QWidget *alvo = ordem().control<QWidget>(caixa);
    if (tecla == 0) {
        QTest::mouseClick(alvo, Qt::LeftButton);
    } else {
        // The function keys belong to the code boxes, so the box has to have the focus before the
        // key arrives.
        alvo->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(alvo, Qt::Key(tecla));
    }
    // The order window may itself be the active modal window, so it is accepted here as well as
    // none at all.
    QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == ordem().window());
    QCOMPARE(aberta, janela);
    QLineEdit *codigo = ::caixa(cliente ? "Text4" : "Text10");
    QLineEdit *nome = ::caixa(cliente ? "Text8" : "Text11");
    if (consultaAberta) {
        if (cliente)
            QVERIFY(modoConsulta);
        QCOMPARE(codigo->text(), QString::number(escolhida));
        QCOMPARE(nome->text(), cliente ? QStringLiteral("Oficina do Zé") : QStringLiteral("30 \\ 60"));
    } else {
        // A new record: nothing is handed back.
        QVERIFY(nova);
        QCOMPARE(codigo->text(), cliente ? QString() : QStringLiteral("1"));
    }
    QVERIFY_BOXES(boxes);
}

void TestOrdem::machineLookupNeedsAClient()
{
    BoxScript boxes;
    boxes.expect(QStringLiteral("Informe o cliente!"));
    abreNova();
    // Goes through the usual helper although no lookup may open: the empty Lista that comes back
    // is the proof. A real machine key is asked for, so a lookup that did open would fill Text5.
    const Lista vista = escolhe(ctl<QPushButton>(ordem(), "Command4"), m_cadastro.impressora);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QCOMPARE(boxes.shown().first().title, QString::fromUtf8(TituloAplicacao));
    QVERIFY(vista.tipo.isNull() && vista.chaves.isEmpty()); // no lookup opened
    QVERIFY(!consulta().isLoaded());
    QCOMPARE(caixa("Text5")->text(), QString());
}

void TestOrdem::machineLookupListsTheClientsMachines()
{
    const Cadastro &c = m_cadastro;
    BoxScript boxes;
    abreNova();
    defineCliente(c.ze);
    Lista vista = escolhe(ctl<QPushButton>(ordem(), "Command4"), c.impressora);
    // Only Zé's machines, by type and then identification.
    QCOMPARE(vista.tipo, QString());
    QCOMPARE(vista.chaves, (QList<int>{c.impressora, c.notebook}));
    QCOMPARE(vista.nomes, (QStringList{"Impressora - HP 1020", "Notebook - Dell 14"}));
    QCOMPARE(caixa("Text5")->text(), QString::number(c.impressora));
    QCOMPARE(caixa("Text2")->text(), QStringLiteral("Impressora - HP 1020"));
    // A choice sends the focus on to the technician button, the step that digitaItem() relies on.
    QCOMPARE(foco(), ctl<QPushButton>(ordem(), "Command1"));

    // The same machine chosen again is read again.
    conexao.execute(data::SqlStatement("update equipamento_cliente set cidentificacao = ? where ncodigo = ?",
                                       {QStringLiteral("HP 1020 (2ª)"), c.impressora}));
    // Picks a key that is already in Text5. If the window skipped the reading for an unchanged
    // key, Text2 would still show the old identification.
    escolhe(ctl<QPushButton>(ordem(), "Command4"), c.impressora);
    QCOMPARE(caixa("Text2")->text(), QStringLiteral("Impressora - HP 1020 (2ª)"));

    // Leaving the lookup changes nothing; another client lists its own.
    escolhe(ctl<QPushButton>(ordem(), "Command4"), 0);
    QCOMPARE(caixa("Text5")->text(), QString::number(c.impressora));
    defineCliente(c.maria);
    vista = escolhe(ctl<QPushButton>(ordem(), "Command4"), 0);
    QCOMPARE(vista.chaves, QList<int>{c.monitor});
    defineCliente(c.semMaquinas);
    vista = escolhe(ctl<QPushButton>(ordem(), "Command4"), 0);
    QVERIFY(vista.chaves.isEmpty());
    QVERIFY_BOXES(boxes);
}

void TestOrdem::technicianLookupFillsTheName()
{
    BoxScript boxes;
    abreNova();
    // No client is set here: unlike machines, technicians can be looked up without one.
    const Lista vista = escolhe(ctl<QPushButton>(ordem(), "Command1"), m_cadastro.ana);
    QCOMPARE(vista.tipo, QStringLiteral("Tecnicos"));
    QCOMPARE(vista.chaves, (QList<int>{m_cadastro.joao, m_cadastro.ana}));
    QCOMPARE(caixa("Text13")->text(), QString::number(m_cadastro.ana));
    QCOMPARE(caixa("Text12")->text(), QStringLiteral("Ana"));
    QCOMPARE(foco(), caixa("Text6"));
    QVERIFY_BOXES(boxes);
}

void TestOrdem::itemBeforeAClientIsRefused()
{
    BoxScript boxes;
    boxes.expect(Obrigatorios);
    abreNova();
    // Without a client no machine can be chosen either, so everything else is filled in and the
    // refusal can only come from those two.
    escolhe(ctl<QPushButton>(ordem(), "Command1"), m_cadastro.joao);
    digita(caixa("Text6"), QStringLiteral("Revisão"));
    QTest::keyClick(caixa("Text6"), Qt::Key_Return);
    digita(caixa("Text7"), QStringLiteral("50"));
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    QCOMPARE(itens(chave()), 0);
    // The boxes keep what was typed.
    QCOMPARE(caixa("Text6")->text(), QStringLiteral("Revisão"));
    // The price stays as typed and not as "R$ 50,00". Enter confirms the item, and the refusal
    // leaves the box alone, while leaving the box with Tab would turn it into money.
    QCOMPARE(caixa("Text7")->text(), QStringLiteral("50"));
    QCOMPARE(caixa("Text12")->text(), QStringLiteral("João"));
}

void TestOrdem::priceRule_data()
{
    QTest::addColumn<bool>("garantia");
    QTest::addColumn<QString>("preco");
    // Says whether the price is pasted rather than typed. Letters and some other characters are
    // dropped from typed input, so texts such as "doze" can reach the price rule only by pasting.
    QTest::addColumn<bool>("colado");
    QTest::addColumn<QString>("mensagem"); // empty: accepted
    QTest::addColumn<QString>("gravado");  // the stored price
    // The comma is the decimal separator in the box. The stored price is written here with a
    // point, as Decimal::parse reads it.
    QTest::newRow("normal order, a price") << false << "12,5" << false << "" << "12.5";
    QTest::newRow("normal order, zero") << false << "0" << false << InformeValor << "";
    QTest::newRow("normal order, zero cents") << false << "0,00" << false << InformeValor << "";
    // A negative price is accepted on an ordinary order; only zero and unreadable text are refused
    // there.
    QTest::newRow("normal order, negative") << false << "-5,25" << true << "" << "-5.25";
    // The currency sign and the thousands point are dropped and the comma becomes the decimal
    // point: "R$ 1.234,56" gives 1234.56.
    QTest::newRow("normal order, money text") << false << "R$ 1.234,56" << true << "" << "1234.56";
    // The third decimal is rounded, not cut off: 1,239 gives 1.24.
    QTest::newRow("normal order, cents rounded") << false << "1,239" << false << "" << "1.24";
    QTest::newRow("normal order, not a number") << false << "doze" << true << InformeValor << "";
    // Made only of characters that can be typed, yet no number because of the second comma, so it
    // ends with the same message as zero.
    QTest::newRow("normal order, commas") << false << "1,2,3" << false << InformeValor << "";
    QTest::newRow("warranty order, zero") << true << "0" << false << "" << "0";
    QTest::newRow("warranty order, a price") << true << "10" << false << Garantia << "";
    QTest::newRow("warranty order, negative") << true << "-1" << true << Garantia << "";
    // Unreadable text gets the message about a missing value even on a warranty order, so the
    // warranty rule applies only to a price that could be read.
    QTest::newRow("warranty order, not a number") << true << "zero" << true << InformeValor << "";
}

void TestOrdem::priceRule()
{
    QFETCH(bool, garantia);
    QFETCH(QString, preco);
    QFETCH(bool, colado);
    QFETCH(QString, mensagem);
    QFETCH(QString, gravado);
    BoxScript boxes;
    if (!mensagem.isEmpty())
        boxes.expect(mensagem);
    abreNova();
    defineCliente(m_cadastro.ze);
    // The box has to be ticked before the item is confirmed, because the confirmation is where the
    // price rule is applied.
    if (garantia)
        QTest::mouseClick(ctl<QCheckBox>(ordem(), "Check2"), Qt::LeftButton);
    QCOMPARE(ctl<QCheckBox>(ordem(), "Check2")->isChecked(), garantia);
    escolhe(ctl<QPushButton>(ordem(), "Command4"), m_cadastro.notebook);
    escolhe(ctl<QPushButton>(ordem(), "Command1"), m_cadastro.joao);
    digita(caixa("Text6"), QStringLiteral("Troca de tela"));
    if (colado)
        cola(caixa("Text7"), preco);
    else
        preenche(ordem(), "Text7", preco);
    QTest::mouseClick(botaoBarra(1), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // A refusal writes nothing and keeps the boxes as they are, so the clerk can correct the price
    // and confirm again. The checks below the return hold for accepted prices only.
    if (!mensagem.isEmpty()) {
        QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
        QCOMPARE(boxes.shown().first().title, QString::fromUtf8(TituloAplicacao));
        QCOMPARE(itens(chave()), 0);
        QCOMPARE(caixa("Text6")->text(), QStringLiteral("Troca de tela"));
        QCOMPARE(caixa("Text7")->text(), preco);
        return;
    }
    const auto linha = conexao.query(data::SqlStatement(
        "select nequipamento_cliente, cservico, nvalor, ntecnico from item_ordem where nordem = ?", {chave()}));
    QCOMPARE(linha->rows.size(), 1);
    QCOMPARE(linha->rows[0][0].toInt(), m_cadastro.notebook);
    QCOMPARE(linha->rows[0][1].toString(), QStringLiteral("Troca de tela"));
    data::Decimal esperado;
    // The expected price is parsed so that numbers are compared, not their spelling.
    QVERIFY(data::Decimal::parse(gravado, &esperado));
    QCOMPARE(linha->rows[0][2].toDecimal(), esperado);
    QCOMPARE(linha->rows[0][3].toInt(), m_cadastro.joao);
    // The boxes are emptied for the next item, the grid and the total follow.
    QCOMPARE(caixa("Text2")->text(), QString());
    QCOMPARE(caixa("Text5")->text(), QString());
    QCOMPARE(caixa("Text12")->text(), QString());
    QCOMPARE(caixa("Text13")->text(), QString());
    QCOMPARE(caixa("Text6")->text(), QString());
    QCOMPARE(caixa("Text7")->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(grade()->textMatrix(1, 1), QStringLiteral("Notebook-Dell 14"));
    // With a single item the total equals its price, and both are shown as money, so the two texts
    // can be compared directly.
    QCOMPARE(caixa("Text9")->text(), grade()->textMatrix(1, 4));
    QCOMPARE(foco(), ctl<QPushButton>(ordem(), "Command4"));
}

void TestOrdem::enterMovesOnAndNoApostrophe()
{
    BoxScript boxes;
    abreNova();
    defineCliente(m_cadastro.ze);
    caixa("Text4")->setFocus(Qt::MouseFocusReason);
    auto *obs = ctl<QPlainTextEdit>(ordem(), "Text3");
    // Enter: client, condition, observation, each to the next.
    QTest::keyClick(caixa("Text4"), Qt::Key_Return);
    QCOMPARE(foco(), caixa("Text10"));
    QTest::keyClick(caixa("Text10"), Qt::Key_Return);
    QCOMPARE(foco(), obs);
    digita(obs, QStringLiteral("Pega às 18h, d'manhã não"));
    // In this box Enter moves on instead of starting a new line. The comparison of the text that
    // follows would fail on an added line break, as it would on the typed apostrophe.
    QTest::keyClick(obs, Qt::Key_Return);
    QCOMPARE(obs->toPlainText(), QStringLiteral("Pega às 18h, dmanhã não"));
    QCOMPARE(foco(), ctl<QPushButton>(ordem(), "Command4"));
    // Enter on a lookup button presses it.
    int chaveOrdem = chave();
    // Chooses with Enter on the grid row instead of the CmdOk button that escolhe() clicks. Row 1
    // is the printer, because the list is sorted by type.
    QTimer::singleShot(0, [] {
        if (QWidget *modal = modalAtivo(); modal && modal->objectName() == QLatin1String("FrmConsulta")) {
            auto *g = consulta().control<forms::Grid>(QStringLiteral("Grid1"));
            g->setRow(1);
            QTest::keyClick(g, Qt::Key_Return);
        }
    });
    QTest::keyClick(foco(), Qt::Key_Return);
    reativa();
    QCOMPARE(caixa("Text2")->text(), QStringLiteral("Impressora - HP 1020"));
    QCOMPARE(foco(), ctl<QPushButton>(ordem(), "Command1"));
    escolhe(ctl<QPushButton>(ordem(), "Command1"), m_cadastro.ana);
    digita(caixa("Text6"), QStringLiteral("Troca d'água"));
    QCOMPARE(caixa("Text6")->text(), QStringLiteral("Troca dágua"));
    QTest::keyClick(caixa("Text6"), Qt::Key_Return);
    QCOMPARE(foco(), caixa("Text7"));
    // Entered with Tab or Enter, the price is all selected: typing replaces it.
    QCOMPARE(caixa("Text7")->selectedText(), QStringLiteral("R$ 0,00"));
    // The letter and the apostrophe are dropped and the comma stays, so 8a,'5 leaves 8,5.
    digita(caixa("Text7"), QStringLiteral("8a,'5"));
    QCOMPARE(caixa("Text7")->text(), QStringLiteral("8,5"));
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
    // Finds the item by its stored values: the service without the apostrophe and 8.5 for the
    // typed 8,5.
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem where nordem = ? and cservico = ? and nvalor = 8.5"),
                   {chaveOrdem, QStringLiteral("Troca dágua")}),
             1);
    // A price left with Tab becomes money; clicked into, it is all selected too.
    caixa("Text7")->setFocus(Qt::TabFocusReason);
    digita(caixa("Text7"), QStringLiteral("7,5"));
    QTest::keyClick(caixa("Text7"), Qt::Key_Tab);
    QCOMPARE(caixa("Text7")->text(), QStringLiteral("R$ 7,50"));
    QTest::mouseClick(caixa("Text7"), Qt::LeftButton);
    // Waits for the selection, which need not be in place when the click returns.
    QTRY_COMPARE(caixa("Text7")->selectedText(), QStringLiteral("R$ 7,50"));
    QVERIFY_BOXES(boxes);
}

// Header, one item through both lookups and "&Gravar", without the mouse.
void TestOrdem::anOrderFromTheKeyboardAlone()
{
    BoxScript boxes;
    abreNova();
    // Kept because saving puts a new order with another key into the window, after which chave()
    // no longer names this one.
    const int k = chave();
    QCOMPARE(foco(), caixa("Text4"));
    digita(foco(), QString::number(m_cadastro.ze));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(caixa("Text8")->text(), QStringLiteral("Oficina do Zé"));
    // This second Enter passes over the condition box, so the order keeps the default condition 1.
    QTest::keyClick(foco(), Qt::Key_Return);
    digita(foco(), QStringLiteral("Urgente"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl<QPushButton>(ordem(), "Command4"));
    QVERIFY(escolhe_pelo_teclado(m_cadastro.notebook));
    reativa();
    QCOMPARE(foco(), ctl<QPushButton>(ordem(), "Command1"));
    QVERIFY(escolhe_pelo_teclado(m_cadastro.ana));
    reativa();
    QCOMPARE(caixa("Text12")->text(), QStringLiteral("Ana"));
    QCOMPARE(foco(), caixa("Text6"));
    digita(foco(), QStringLiteral("Troca da tela"));
    QTest::keyClick(foco(), Qt::Key_Return);
    digita(foco(), QStringLiteral("250"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl<QPushButton>(ordem(), "Command4"));
    // Alt+G is the shortcut that the ampersand in the button caption defines.
    QTest::keyClick(foco(), Qt::Key_G, Qt::AltModifier);
    // A changed key is the sign that the order was saved and the window has started the next one.
    QTRY_VERIFY(chave() != k);
    QVERIFY_BOXES(boxes);
    QCOMPARE(foco(), caixa("Text4"));
    // The filter on 250 is part of the check: the row is found only if saving wrote the sum of the
    // items to the order. The joined text then covers client and observation in one comparison.
    QCOMPARE(valor(QStringLiteral("select ncliente || '|' || cobs from ordem where ncodigo = ? and nvalor = 250"), {k})
                 .toString(),
             QStringLiteral("%1|Urgente").arg(m_cadastro.ze));
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem where nordem = ? and nequipamento_cliente = ? "
                                  "and ntecnico = ? and cservico = 'Troca da tela'"),
                   {k, m_cadastro.notebook, m_cadastro.ana}),
             1);
}

void TestOrdem::textAsLongAsItsColumn()
{
    BoxScript boxes;
    abreNova();
    defineCliente(m_cadastro.maria);
    escolhe(ctl<QPushButton>(ordem(), "Command4"), m_cadastro.monitor);
    escolhe(ctl<QPushButton>(ordem(), "Command1"), m_cadastro.joao);
    // A pasted service longer than its column keeps what fits, accents and all.
    const QString longo = QString(250, u'ç') + QStringLiteral("ãéíõú") + QStringLiteral("sobra");
    cola(caixa("Text6"), longo);
    // 250 letters and the 5 accented ones make exactly 255, so the word at the end is cut off. The
    // limit counts characters and not bytes, since every one of those kept takes two bytes in
    // UTF-8.
    QCOMPARE(caixa("Text6")->text(), longo.left(255));
    cola(caixa("Text7"), QStringLiteral("1"));
    QTest::mouseClick(botaoBarra(1), Qt::LeftButton);
    QCOMPARE(valor(QStringLiteral("select cservico from item_ordem where nordem = ?"), {chave()}).toString(),
             longo.left(255));
    QCOMPARE(grade()->textMatrix(1, 3), longo.left(255));
    // The observation holds what its column holds.
    auto *obs = ctl<QPlainTextEdit>(ordem(), "Text3");
    obs->setFocus(Qt::MouseFocusReason);
    // 990 letters plus the 4 characters of the next piece make 994, which leaves room for 6 of the
    // 20 that follow, up to 1000. The second insertion is shortened, not refused as a whole.
    obs->insertPlainText(QString(990, u'a'));
    obs->insertPlainText(QStringLiteral("ção ") + QString(20, u'b'));
    QCOMPARE(obs->toPlainText(), QString(990, u'a') + QStringLiteral("ção ") + QString(6, u'b'));
    QVERIFY_BOXES(boxes);
}

void TestOrdem::doubleClickAnotherRowThenConfirmUpdatesThePickedItem()
{
    const Cadastro &c = m_cadastro;
    BoxScript boxes;
    abreNova();
    defineCliente(c.ze);
    digitaItem(c.notebook, c.joao, QStringLiteral("Formatação"), QStringLiteral("80"));
    digitaItem(c.impressora, c.ana, QStringLiteral("Limpeza"), QStringLiteral("30"));
    const QList<int> chaves = listados(grade());
    QCOMPARE(chaves.size(), 2);
    // 80 and 30 make 110.
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 110,00"));

    // The last argument asks for a double click, which loads the row into the boxes and leaves
    // insert mode. The single click further down only moves the current row.
    clicaLinha(grade(), 1, true);
    QCOMPARE(ordem().bInclusaoItem, false);
    QCOMPARE(caixa("Text5")->text(), QString::number(c.notebook));
    QCOMPARE(caixa("Text2")->text(), QStringLiteral("Notebook - Dell 14"));
    QCOMPARE(caixa("Text12")->text(), QStringLiteral("João"));
    QCOMPARE(caixa("Text6")->text(), QStringLiteral("Formatação"));
    QCOMPARE(caixa("Text7")->text(), QStringLiteral("R$ 80,00"));
    QCOMPARE(foco(), caixa("Text6"));
    // Another row clicked: the item picked stays the one the next confirmation updates.
    clicaLinha(grade(), 2);
    preenche(ordem(), "Text6", QStringLiteral("Formatação e backup"));
    escolhe(ctl<QPushButton>(ordem(), "Command1"), c.ana);
    preenche(ordem(), "Text7", QStringLiteral("95"));
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    // The same keys in the same order show that the item was updated in place, not deleted and
    // added again.
    QCOMPARE(listados(grade()), chaves);
    const auto linhas = conexao.query(data::SqlStatement(
        "select ncodigo, cservico, nvalor, ntecnico from item_ordem where nordem = ? order by ncodigo", {chave()}));
    // Sorted by key, so the first row is the item entered first, the one picked. The second row is
    // checked as well, because it was the current grid row at the moment of confirming.
    QCOMPARE(linhas->rows.size(), 2);
    QCOMPARE(linhas->rows[0][1].toString(), QStringLiteral("Formatação e backup"));
    QCOMPARE(linhas->rows[0][2].toDecimal(), data::Decimal::fromInt(95));
    QCOMPARE(linhas->rows[0][3].toInt(), c.ana);
    QCOMPARE(linhas->rows[1][1].toString(), QStringLiteral("Limpeza"));
    QCOMPARE(linhas->rows[1][2].toDecimal(), data::Decimal::fromInt(30));
    // 95 in place of 80, plus the untouched 30.
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 125,00"));
    QCOMPARE(ordem().bInclusaoItem, true);
    // Back in insert mode: the next confirmation adds an item.
    digitaItem(c.notebook, c.joao, QStringLiteral("Bateria"), QStringLiteral("150"));
    QCOMPARE(itens(chave()), 3);
    // A double click on an empty row does nothing.
    clicaLinha(grade(), 5, true);
    // Three items fill rows 1 to 3, so row 5 is empty and the double click must neither leave
    // insert mode nor fill the boxes.
    QCOMPARE(ordem().bInclusaoItem, true);
    QCOMPARE(caixa("Text6")->text(), QString());
}

void TestOrdem::toolbarCancelReturnsToInsertMode()
{
    const Cadastro &c = m_cadastro;
    BoxScript boxes;
    const int k = insereOrdem(c.ze);
    insereItem(k, c.notebook, c.joao, QStringLiteral("Formatação"), "80");
    abreExistente(k);
    clicaLinha(grade(), 1, true);
    QCOMPARE(ordem().bInclusaoItem, false);
    QTest::mouseClick(botaoBarra(3), Qt::LeftButton);
    QCOMPARE(ordem().bInclusaoItem, true);
    // The hidden key boxes are cleared along with the visible names. A key left behind would let
    // the next item be stored with a machine or technician that nobody sees.
    for (const char *nome : {"Text2", "Text5", "Text12", "Text13", "Text6"})
        QCOMPARE(caixa(nome)->text(), QString());
    QCOMPARE(caixa("Text7")->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(foco(), ctl<QPushButton>(ordem(), "Command4"));
    // Entered right after the cancelled pick, this must add an item. Had the pick survived, it
    // would overwrite the first one and the count would stay at 1.
    digitaItem(c.impressora, c.ana, QStringLiteral("Limpeza"), QStringLiteral("30"));
    QCOMPARE(itens(k), 2);
    // Looks up the cancelled item by its old price, so both its price and its service are shown to
    // be unchanged.
    QCOMPARE(valor(QStringLiteral("select cservico from item_ordem where nordem = ? and nvalor = 80"), {k}).toString(),
             QStringLiteral("Formatação"));
    QVERIFY_BOXES(boxes);
}

void TestOrdem::itemDeletedElsewhereWhileBeingChanged()
{
    const Cadastro &c = m_cadastro;
    const int k = insereOrdem(c.ze);
    const int item = insereItem(k, c.notebook, c.joao, QStringLiteral("Formatação"), "80");
    const int outro = insereItem(k, c.impressora, c.joao, QStringLiteral("Limpeza"), "30");
    BoxScript boxes;
    boxes.expect(NaoLocalizado);
    abreExistente(k);
    clicaLinha(grade(), 1, true);
    // Has to happen after the double click and before the confirmation: the boxes then hold an
    // item whose row no longer exists.
    conexao.execute(data::SqlStatement("delete from item_ordem where ncodigo = ?", {item}));
    preenche(ordem(), "Text7", QStringLiteral("90"));
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    // Nothing written, nothing added, and the list shows what is stored.
    QCOMPARE(listados(grade()), QList<int>{outro});
    QCOMPARE(itens(k), 1);
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 30,00"));
    // The failed update also ends the pick, so a further confirmation does not aim at the missing
    // item again.
    QCOMPARE(ordem().bInclusaoItem, true);
}

void TestOrdem::deleteDropsTheTotalAtOnce()
{
    const Cadastro &c = m_cadastro;
    BoxScript boxes; // no question is asked
    const int k = insereOrdem(c.ze);
    const int primeiro = insereItem(k, c.notebook, c.joao, QStringLiteral("Formatação"), "80");
    const int segundo = insereItem(k, c.impressora, c.ana, QStringLiteral("Limpeza"), "30.45");
    abreExistente(k);
    // 80 and 30.45 make 110.45. The orders written by insereOrdem() have 0 as stored total here,
    // so the figure can only come from the items.
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 110,45"));
    // On an empty row nothing happens.
    clicaLinha(grade(), 4);
    // Two items fill rows 1 and 2, so the current row 4 has no key and there is nothing to delete.
    QTest::mouseClick(botaoBarra(2), Qt::LeftButton);
    QCOMPARE(itens(k), 2);
    clicaLinha(grade(), 1);
    QTest::mouseClick(botaoBarra(2), Qt::LeftButton);
    QCOMPARE(listados(grade()), QList<int>{segundo});
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 30,45"));
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem where ncodigo = ?"), {primeiro}), 0);
    QCOMPARE(itens(k), 1);
    QCOMPARE(foco(), ctl<QPushButton>(ordem(), "Command4"));
    // The keyboard too: the toolbar is reached with Tab and pressed with Enter.
    clicaLinha(grade(), 1);
    // After the first deletion the remaining item has moved up to row 1, and that row stays
    // current while the focus goes to the toolbar.
    botaoBarra(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(botaoBarra(2), Qt::Key_Return);
    QCOMPARE(itens(k), 0);
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 0,00"));
    QVERIFY_BOXES(boxes);
}

void TestOrdem::elevenItemsGrowTheGrid()
{
    const Cadastro &c = m_cadastro;
    BoxScript boxes;
    const int k = insereOrdem(c.ze);
    for (int i = 1; i <= 10; ++i)
        insereItem(k, c.notebook, c.joao, QStringLiteral("Serviço %1").arg(i), "10");
    abreExistente(k);
    // Ten items and the title row fill the 11 rows exactly, so the next item is the first one that
    // needs another row.
    QCOMPARE(grade()->rows(), 11);
    QCOMPARE(listados(grade()).size(), 10);
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 100,00"));
    digitaItem(c.impressora, c.ana, QStringLiteral("Serviço 11"), QStringLiteral("1,5"));
    // 11 items and the title row make 12.
    QCOMPARE(grade()->rows(), 12);
    QCOMPARE(listados(grade()).size(), 11);
    QCOMPARE(grade()->textMatrix(11, 3), QStringLiteral("Serviço 11"));
    // Ten times 10 plus 1.50.
    QCOMPARE(caixa("Text9")->text(), QStringLiteral("R$ 101,50"));
    // Fewer again: the grid goes back to its 11 rows.
    clicaLinha(grade(), 11);
    QTest::mouseClick(botaoBarra(2), Qt::LeftButton);
    QCOMPARE(grade()->rows(), 11);
    QVERIFY_BOXES(boxes);
}

void TestOrdem::cancellingANewOrder_data()
{
    QTest::addColumn<QString>("como");
    // The word selects the way out in the test body. Anything other than "botao" or "esc" closes
    // the window itself.
    QTest::newRow("Cancelar") << "botao";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "fechar";
}

void TestOrdem::cancellingANewOrder()
{
    QFETCH(QString, como);
    const Cadastro &c = m_cadastro;
    BoxScript boxes;
    abreNova();
    const int k = chave();
    defineCliente(c.ze);
    digitaItem(c.notebook, c.joao, QStringLiteral("Formatação"), QStringLiteral("80"));
    digitaItem(c.impressora, c.ana, QStringLiteral("Limpeza"), QStringLiteral("30"));
    QCOMPARE(itens(k), 2);
    if (como == QLatin1String("botao"))
        QTest::mouseClick(ctl<QPushButton>(ordem(), "Command7"), Qt::LeftButton);
    else if (como == QLatin1String("esc"))
        QTest::keyClick(caixa("Text6"), Qt::Key_Escape);
    else
        ordem().window()->close();
    // As the window may only have been hidden, it is unloaded right after this wait, so that the
    // next abreNova() starts from a fresh form.
    QTRY_VERIFY(!ordem().isLoaded() || !ordem().window()->isVisible());
    ordem().unload();
    QCOMPARE(conta(QStringLiteral("select count(*) from ordem where ncodigo = ?"), {k}), 0);
    QCOMPARE(itens(k), 0);
    // The seed rows contain no order, so an empty table shows that cancelling left nothing behind
    // under any key.
    QCOMPARE(conta(QStringLiteral("select count(*) from ordem")), 0);
    // The generator is not set back: the next order has a new key.
    abreNova();
    QVERIFY(chave() > k);
    QVERIFY_BOXES(boxes);
}

void TestOrdem::cancellingAnExistingOrderKeepsItemChanges()
{
    const Cadastro &c = m_cadastro;
    BoxScript boxes;
    // The stored total equals the items as first written, 80 and 30. The item changes below bring
    // their sum to 95, so a header rewritten on the way out would show.
    const int k = insereOrdem(c.ze, QStringLiteral("Obs"), 1, 0, 0, "110");
    const int primeiro = insereItem(k, c.notebook, c.joao, QStringLiteral("Formatação"), "80");
    const int segundo = insereItem(k, c.impressora, c.ana, QStringLiteral("Limpeza"), "30");
    abreExistente(k);
    clicaLinha(grade(), 1);
    QTest::mouseClick(botaoBarra(2), Qt::LeftButton);
    // Row 1 now holds the second item, because the deletion moved it up.
    clicaLinha(grade(), 1, true);
    preenche(ordem(), "Text7", QStringLiteral("35"));
    QTest::keyClick(caixa("Text7"), Qt::Key_Return);
    digitaItem(c.notebook, c.ana, QStringLiteral("Teclado"), QStringLiteral("60"));
    // Changed but never saved: the observation is part of the header, which Esc abandons, while
    // items are written at the moment they are confirmed or deleted.
    ctl<QPlainTextEdit>(ordem(), "Text3")->setPlainText(QStringLiteral("Outra obs"));
    QTest::keyClick(caixa("Text6"), Qt::Key_Escape);
    QTRY_VERIFY(!ordem().isLoaded() || !ordem().window()->isVisible());
    ordem().unload();
    // The header as it was, its stored total included; the items as they were left.
    const auto cabecalho =
        conexao.query(data::SqlStatement("select ncliente, cobs, nvalor from ordem where ncodigo = ?", {k}));
    QCOMPARE(cabecalho->rows.size(), 1);
    QCOMPARE(cabecalho->rows[0][0].toInt(), c.ze);
    QCOMPARE(cabecalho->rows[0][1].toString(), QStringLiteral("Obs"));
    QCOMPARE(cabecalho->rows[0][2].toDecimal(), data::Decimal::fromInt(110));
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem where ncodigo = ?"), {primeiro}), 0);
    QCOMPARE(valor(QStringLiteral("select nvalor from item_ordem where ncodigo = ?"), {segundo}).toDecimal(),
             data::Decimal::fromInt(35));
    QCOMPARE(conta(QStringLiteral("select count(*) from item_ordem where nordem = ? and cservico = 'Teclado'"), {k}), 1);
    // Two items at the start, one deleted and one added. The repriced one keeps its row.
    QCOMPARE(itens(k), 2);
    QVERIFY_BOXES(boxes);
}

void TestOrdem::placeholderThatCannotBeDeletedKeepsTheWindow()
{
    // Another workstation made the placeholder impossible to delete (an instalment refers to it).
    BoxScript boxes;
    boxes.expect(QStringLiteral("Este registro já está sendo usado por outros registros e portanto não pode ser "
                                "excluído!"));
    abreNova();
    const int k = chave();
    // Refers to the placeholder from another table, so the delete that cancelling attempts is
    // refused by the database.
    const int parcela = insere("insert into conta_receber (nordem, cparcela, nvalor_parcela) values (?, '1/1', 10) "
                               "returning ncodigo",
                               {k});
    QTest::mouseClick(ctl<QPushButton>(ordem(), "Command7"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // The window has to stay, with its key. If it closed here, the placeholder would remain in the
    // table with nothing left to remove it.
    QVERIFY(ordem().isLoaded() && ordem().window()->isVisible());
    QCOMPARE(caixa("Text1")->text(), QString::number(k));
    // Once it can go, the next try deletes it.
    conexao.execute(data::SqlStatement("delete from conta_receber where ncodigo = ?", {parcela}));
    QTest::mouseClick(ctl<QPushButton>(ordem(), "Command7"), Qt::LeftButton);
    QTRY_VERIFY(!ordem().isLoaded() || !ordem().window()->isVisible());
    // The second attempt uses the same open window and the same key, so the failed delete left it
    // able to try again.
    QCOMPARE(conta(QStringLiteral("select count(*) from ordem where ncodigo = ?"), {k}), 0);
}

void TestOrdem::mainWindowOpensANewOrder_data()
{
    QTest::addColumn<QString>("item");
    // The values are object names, one of a menu action and one of a toolbar button, so both ways
    // in run through the same test body.
    QTest::newRow("Movimentos > Ordens de serviço > Incluir") << "menuIncluirOrdem";
    QTest::newRow("toolbar button 8") << "Toolbar1_Button8";
}

void TestOrdem::mainWindowOpensANewOrder()
{
    QFETCH(QString, item);
    abre_novo_pelo_principal(item, ordem(), QStringLiteral("ordem"));
}

// Creates the application object and runs the slots above. The class with Q_OBJECT is declared in
// a .cpp file, so its generated .moc has to be included after it, or linking fails.
QTEST_MAIN(TestOrdem)
#include "tst_ordem.moc"
