// The equipment intake window, driven as a clerk drives it on a small shop
// (two clients): the placeholder header of a new intake, the client code, the
// items typed as free text, the save with its question, its required client
// and the receipt question after the window is prepared, the ways out, a save
// the database refuses, and the receipt itself read back from its PDF.

#include "Documentos.h"
#include "RoteiroJanelas.h"
#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "locale/Regional.h"
#include "registrations/FrmCadCliente.h"
#include "report/PreviewWindow.h"
#include "workflow/FrmEntradaEquipamento.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using forms::msg::Answer;
using namespace testing;

namespace {

// These texts are matched against what the window shows, so a change of wording in the window has
// to be repeated here.
const QString NaoLocalizado = QStringLiteral("Registro não localizado!");
const QString Obrigatorios = QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!");
const QString InformeItem = QStringLiteral("Informe o equipamento e o problema relatado pelo cliente!");
const QString Gravar = QStringLiteral("Deseja gravar essa entrada?");
// The responders written inside two tests pick out the receipt question by this exact text and
// answer Yes to any other box. If the wording differed, the receipt question would be answered Yes
// as well.
const QString Comprovante = QStringLiteral("Deseja emitir o comprovante de entrada de equipamentos?");

FrmEntradaEquipamento &entrada() { return forms::instance<FrmEntradaEquipamento>(); }
report::ReportControl &cr() { return forms::instance<FrmPrincipal>().cr; }

QLineEdit *caixa(const char *nome) { return ctl(entrada(), nome); }
QPlainTextEdit *obs() { return ctl<QPlainTextEdit>(entrada(), "Text7"); }
QPushButton *botao(const char *nome) { return ctl<QPushButton>(entrada(), nome); }
forms::Grid *grade() { return ctl<forms::Grid>(entrada(), "Grid1"); }
// The index is the number in the object's name, counted from 1: 1 is "Confirmar", 2 is "Excluir"
// and 3 is "Cancelar", as openingANewIntake() checks.
QToolButton *botaoBarra(int i)
{
    return entrada().control<QToolButton>(QStringLiteral("Toolbar1_Button%1").arg(i));
}

// The key is not among the inserted columns. The database fills it in and the returning clause
// hands it back, so tests use the returned number and never assume one.
int insereCliente(const QString &nome)
{
    return insere("insert into cliente (cfantasia, ncidade) values (?, 1) returning ncodigo", {nome});
}

// An intake as another workstation (or an earlier day) left it.
int insereEntrada(int cliente, const QString &solicitante = QString(), const QString &observacao = QString())
{
    // The date and time are fixed so that existingIntakeIsShown() can compare the displayed text
    // exactly. The 12 seconds are there on purpose: the window shows 14:35 for a stored intake.
    return insere("insert into entrada_equipamento (ncliente, ddata, thora, csolicitante, cobs) "
                  "values (?, '2013-04-26', '14:35:12', ?, ?) returning ncodigo",
                  {cliente, solicitante, observacao});
}

int insereItem(int entradaDele, const QString &equipamento, const QString &problema)
{
    return insere("insert into item_da_entrada (nentrada_equipamento, cequipamento, cproblema) "
                  "values (?, ?, ?) returning ncodigo",
                  {entradaDele, equipamento, problema});
}

void abreNovo() { abre_documento_novo(entrada()); }
// The key goes into the window's nCodigoEntrada member, passed as a pointer to member, which is
// how an existing intake is told apart from a new one.
void abreExistente(int chave) { abre_documento(entrada(), &FrmEntradaEquipamento::nCodigoEntrada, chave); }
void defineCliente(int cliente) { define_cliente(entrada(), cliente); }

// One item from the keyboard: the equipment, Enter, the problem, Enter.
void digitaItem(const QString &equipamento, const QString &problema)
{
    preenche(entrada(), "Text5", equipamento);
    QTest::keyClick(caixa("Text5"), Qt::Key_Return);
    // A failed QCOMPARE returns from this helper only, not from the test that called it. The
    // problem is then left untyped and the caller runs on, so a later failure there may be just a
    // consequence of this one.
    QCOMPARE(foco(), caixa("Text6"));
    digita(caixa("Text6"), problema);
    QTest::keyClick(caixa("Text6"), Qt::Key_Return);
}

// Text1 holds the intake's number. toInt() gives 0 for an empty or non-numeric box, which is why
// openingANewIntake() first checks that the number is above 0.
int chave() { return caixa("Text1")->text().toInt(); }

// Counts in the database and not in the grid, so a test can tell an item that was really stored
// from one that is merely displayed.
int itens(int entradaDela)
{
    return conta(QStringLiteral("select count(*) from item_da_entrada where nentrada_equipamento = ?"), {entradaDela});
}

// The boxes raised by the save are answered while this click is still being handled, so a test
// must set up its BoxScript or responder before calling it. receiptPrintsTheIntake() passes this
// function on to be run under its window script.
void grava() { QTest::mouseClick(botao("Command5"), Qt::LeftButton); }

} // namespace

// Runs the intake window against a database. A new intake gets its row as soon as the window
// opens, with client 1 as a placeholder, and its items are written one by one as they are
// confirmed. Saving then fills in the header, and leaving removes the row with its items. Many
// tests therefore note the number with chave() right after opening and look in the tables
// afterwards, since a save replaces the number in the window with the next one.
class TestEntradaEquipamento : public ProgramTest
{
    Q_OBJECT
private slots:
    // Called before every test and every data row, so each starts with these two clients under
    // fresh keys. The base class's init() is called by name because this slot hides it, and it
    // goes first because the inserts below need what it prepares.
    void init()
    {
        ProgramTest::init();
        cr().reportFileName.clear(); // what an earlier test printed
        m_ze = insereCliente(QStringLiteral("Oficina do Zé"));
        m_maria = insereCliente(QStringLiteral("Maria D'Ávila"));
    }
    void cleanup()
    {
        forms::msg::setResponder([](const forms::msg::Box &) { return forms::msg::Response{}; });
        forms::instance<FrmCadCliente>().unload();
        entrada().unload();
        forms::instance<FrmPrincipal>().unload();
        // Takes back the program folder that receiptPrintsTheIntake() sets, so that it does not
        // carry over into the next test.
        define_pasta_programa(QString());
        forms::msg::setResponder({});
        ProgramTest::cleanup();
    }

    void openingANewIntake();
    void existingIntakeIsShown();
    void clientCode_data();
    void clientCode();
    void f11OpensANewClientAndLeavesTheCode();
    void itemNeedsBothTexts_data();
    void itemNeedsBothTexts();
    void itemsAreStoredAsTyped();
    void itemOfAnIntakeDeletedElsewhere();
    void doubleClickThenConfirmUpdatesThePickedItem();
    void toolbarDeleteAndCancel();
    void manyItemsGrowTheGrid();
    void saveDeclinedWritesNothing();
    void saveWithoutClientIsRefused();
    void savingANewIntakePreparesTheNextThenAsks();
    void anIntakeFromTheKeyboardAlone();
    void savingAnExistingIntakeClosesThenAsks();
    void savingWithoutItemsIsAccepted();
    void waysOutOfANewIntake_data();
    void waysOutOfANewIntake();
    void leavingAnExistingIntakeKeepsIt();
    void refusedSaveDoesNothingFurther_data();
    void refusedSaveDoesNothingFurther();
    void receiptPrintsTheIntake_data();
    void receiptPrintsTheIntake();
    void mainWindowOpensANewIntake_data();
    void mainWindowOpensANewIntake();

private:
    // Keys of the two clients, set again by init() for each test. Neither is client 1, the one a
    // placeholder carries, so a stored ncliente shows whether the header was really saved.
    int m_ze = 0, m_maria = 0;
};

void TestEntradaEquipamento::openingANewIntake()
{
    // A script with no expected box: the check at the end of the test then requires that the
    // window showed none.
    BoxScript boxes;
    abreNovo();
    QCOMPARE(entrada().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(ctl<QLabel>(entrada(), "CabecalhoTexto")->text(), QStringLiteral("Entrada de equipamentos para orçamento"));
    // The row must exist in the table already at this point, before anything is typed or saved.
    // Items need it, since each one stores this number.
    const int k = chave();
    QVERIFY(k > 0);
    const auto linha = conexao.query(data::SqlStatement(
        "select ncliente, ddata, thora, csolicitante, cobs from entrada_equipamento where ncodigo = ?", {k}));
    QCOMPARE(linha->rows.size(), 1);
    const auto &r = linha->rows.first();
    // Client 1 marks an intake whose client has not been chosen yet. The other tests look for this
    // same value to prove that nothing was saved.
    QCOMPARE(r[0].toInt(), 1);
    QCOMPARE(r[1].toDate(), QDate::currentDate());
    QVERIFY(r[2].toTime().isValid());
    // "Data": the short date, a blank and the time to the second.
    static const QRegularExpression formato(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    QVERIFY2(formato.match(caixa("Text3")->text()).hasMatch(), qPrintable(caixa("Text3")->text()));
    QVERIFY(caixa("Text3")->text().startsWith(regional::shortDate(QDate::currentDate())));
    QVERIFY(caixa("Text3")->isReadOnly());

    // The count includes the title row, so an empty grid shows the titles and nine blank rows.
    // manyItemsGrowTheGrid() covers when it becomes longer.
    QCOMPARE(grade()->rows(), 10);
    QCOMPARE(grade()->cols(), 3);
    const QStringList titulos = {"Código", "Equipamento", "Problema Relatado"};
    // Width 0 hides the key column from the clerk, while textMatrix(row, 0) still returns the
    // item's key.
    const QList<int> larguras = {0, 5500, 5100};
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(grade()->textMatrix(0, c), titulos[c]);
        QCOMPARE(grade()->colWidth(c), larguras[c]);
    }
    QCOMPARE(botaoBarra(1)->text(), QStringLiteral("Confirmar"));
    // The trailing blanks are part of the caption and the comparison is exact, so trimming them in
    // the window fails here.
    QCOMPARE(botaoBarra(2)->text(), QStringLiteral("Excluir    "));
    QCOMPARE(botaoBarra(3)->text(), QStringLiteral("Cancelar "));
    QCOMPARE(botao("Command5")->text(), QStringLiteral("&Gravar"));
    QCOMPARE(botao("Command4")->text(), QStringLiteral("&Cancelar"));
    QVERIFY(!entrada().window()->findChild<QWidget *>(QStringLiteral("Check1")));
    QVERIFY(!entrada().window()->findChild<QWidget *>(QStringLiteral("Text9")));
    QTRY_COMPARE(foco(), caixa("Text4"));
    // Ten presses of Tab starting in Text4 visit these names in turn and end in Text4 again, which
    // proves the cycle is closed. Text1, Text3 and Text8, which show the number, the date and the
    // client's name, are not stops.
    const QStringList ordemTab = {"Text7", "Text2", "Text5", "Text6", "Command5", "Command4",
                                  "Toolbar1_Button1", "Toolbar1_Button2", "Toolbar1_Button3", "Text4"};
    for (const QString &nome : ordemTab) {
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(foco()->objectName(), nome);
    }
    // Enter moves on; the apostrophe cannot be typed; F5 does nothing.
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), caixa("Text4"));
    // Typing drops only the apostrophe and keeps the characters after it, so "d'água" becomes
    // "dágua". This concerns keystrokes: itemsAreStoredAsTyped() shows that a pasted apostrophe is
    // stored.
    obs()->setFocus(Qt::MouseFocusReason);
    digita(obs(), QStringLiteral("d'água"));
    QCOMPARE(obs()->toPlainText(), QStringLiteral("dágua"));
    QTest::keyClick(obs(), Qt::Key_Return);
    QCOMPARE(foco(), caixa("Text2"));
    digita(caixa("Text2"), QStringLiteral("Jo'ão"));
    QCOMPARE(caixa("Text2")->text(), QStringLiteral("João"));
    QTest::keyClick(caixa("Text2"), Qt::Key_Return);
    QCOMPARE(foco(), caixa("Text5"));
    QVERIFY_BOXES(boxes);
}

void TestEntradaEquipamento::existingIntakeIsShown()
{
    // The note holds a line break and the client's name and one problem hold apostrophes, so the
    // test also covers that stored text of this kind reaches the boxes and the grid unchanged.
    const int k = insereEntrada(m_maria, QStringLiteral("Sr. Antônio"), QStringLiteral("Trouxe sem fonte.\nUrgente."));
    insereItem(k, QStringLiteral("Notebook Dell"), QStringLiteral("Não liga"));
    const int item2 = insereItem(k, QStringLiteral("Impressora HP"), QStringLiteral("Mancha d'água no papel"));
    BoxScript boxes;
    abreExistente(k);
    QCOMPARE(chave(), k);
    QCOMPARE(caixa("Text4")->text(), QString::number(m_maria));
    QCOMPARE(caixa("Text8")->text(), QStringLiteral("Maria D'Ávila"));
    QCOMPARE(caixa("Text2")->text(), QStringLiteral("Sr. Antônio"));
    QCOMPARE(obs()->toPlainText(), QStringLiteral("Trouxe sem fonte.\nUrgente."));
    QCOMPARE(caixa("Text3")->text(), QStringLiteral("26/04/2013 14:35"));
    QCOMPARE(listados(grade()).size(), 2);
    // Row 0 holds the titles, so the second item inserted is in row 2, with its key in the hidden
    // first column.
    QCOMPARE(grade()->textMatrix(2, 0), QString::number(item2));
    QCOMPARE(grade()->textMatrix(2, 1), QStringLiteral("Impressora HP"));
    QCOMPARE(grade()->textMatrix(2, 2), QStringLiteral("Mancha d'água no papel"));
    QVERIFY_BOXES(boxes);
}

void TestEntradaEquipamento::clientCode_data()
{
    casos_codigo_cliente();
}

void TestEntradaEquipamento::clientCode()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(bool, recusado);
    // The data function runs once, before init() has inserted the clients of the first row, so it
    // cannot know this key. The word "ze" stands for it in the table and is exchanged for the
    // number here.
    if (codigo == QLatin1String("ze"))
        codigo = QString::number(m_ze);
    BoxScript boxes;
    if (recusado)
        boxes.expect(NaoLocalizado);
    abreNovo();
    // Starting from another client means that Text8 already shows a name. A window that left the
    // old name standing would then fail the rows that expect something else.
    defineCliente(m_maria);
    preenche(entrada(), "Text4", codigo);
    QTest::keyClick(caixa("Text4"), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    QCOMPARE(caixa("Text8")->text(), nome);
    if (recusado) {
        QTRY_COMPARE(foco(), caixa("Text4"));
        // The refused code stays in the box fully selected, so the clerk's next keystrokes replace
        // it.
        QCOMPARE(caixa("Text4")->selectedText(), codigo);
    } else {
        QTRY_COMPARE(foco(), static_cast<QWidget *>(obs()));
    }
}

void TestEntradaEquipamento::f11OpensANewClientAndLeavesTheCode()
{
    BoxScript boxes;
    abreNovo();
    defineCliente(m_ze);
    caixa("Text4")->setFocus(Qt::OtherFocusReason);
    QString aberta;
    bool novo = false;
    // F11 opens a modal window and the key press does not return until that window closes, so the
    // look inside has to be queued beforehand. The timer fires in the modal window's own event
    // loop, reads what the test needs and closes it. The captured locals are still alive then,
    // because the test is waiting in keyClick().
    QTimer::singleShot(0, [&] {
        QWidget *modal = modalAtivo();
        aberta = modal ? modal->objectName() : QString();
        // Read before the close, while the client window is still open. True means that it was
        // opened to add a client and not to show the one whose code is in the box.
        novo = forms::instance<FrmCadCliente>().binclusao;
        if (modal)
            modal->close();
    });
    QTest::keyClick(caixa("Text4"), Qt::Key_F11);
    QCOMPARE(aberta, QStringLiteral("FrmCadCliente"));
    QVERIFY(novo);
    QCOMPARE(caixa("Text4")->text(), QString::number(m_ze));
    QCOMPARE(caixa("Text8")->text(), QStringLiteral("Oficina do Zé"));
    QVERIFY_BOXES(boxes);
}

void TestEntradaEquipamento::itemNeedsBothTexts_data()
{
    QTest::addColumn<QString>("equipamento");
    QTest::addColumn<QString>("problema");
    QTest::addColumn<bool>("comEnter"); // Enter in "Problema relatado", or the toolbar's "Confirmar"
    QTest::newRow("no equipment, Enter") << "" << "Não liga" << true;
    QTest::newRow("no problem, Confirmar") << "Notebook" << "" << false;
    QTest::newRow("neither, Confirmar") << "" << "" << false;
}

void TestEntradaEquipamento::itemNeedsBothTexts()
{
    QFETCH(QString, equipamento);
    QFETCH(QString, problema);
    QFETCH(bool, comEnter);
    BoxScript boxes;
    boxes.expect(InformeItem);
    abreNovo();
    // No client is needed for an item: it belongs to the intake's number at once.
    caixa("Text5")->setText(equipamento);
    caixa("Text6")->setText(problema);
    // The focus starts in the second box, so finding it in Text5 at the end proves that the
    // refusal moved it there, even when the missing text is the problem.
    caixa("Text6")->setFocus(Qt::OtherFocusReason);
    if (comEnter)
        QTest::keyClick(caixa("Text6"), Qt::Key_Return);
    else
        QTest::mouseClick(botaoBarra(1), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QCOMPARE(boxes.shown().first().title, QStringLiteral("Quendra - Tivarel"));
    QCOMPARE(itens(chave()), 0);
    // A refusal leaves both boxes as they were, so the clerk only has to add the missing text.
    QCOMPARE(caixa("Text5")->text(), equipamento);
    QCOMPARE(caixa("Text6")->text(), problema);
    QTRY_COMPARE(foco(), caixa("Text5"));
}

void TestEntradaEquipamento::itemsAreStoredAsTyped()
{
    BoxScript boxes;
    abreNovo();
    const int k = chave();
    // The mixed case and the two trailing blanks are deliberate: the text must reach the table
    // with neither trimming nor a change of case.
    digitaItem(QStringLiteral("notebook DELL  "), QStringLiteral("Não liga; tela com listras"));
    QTRY_COMPARE(foco(), caixa("Text5"));
    QCOMPARE(caixa("Text5")->text(), QString());
    QCOMPARE(caixa("Text6")->text(), QString());
    // Pasted text may carry an apostrophe and a line break, which is kept as
    // the box shows it, a blank; it is cut at the column's width.
    cola(caixa("Text5"), QStringLiteral("Impressora d'Ávila\r\nHP 1020"));
    // 1200 characters go in and 1000 are expected in the table. With "é", which takes two bytes in
    // UTF-8, the test also shows that the limit counts characters and not bytes.
    cola(caixa("Text6"), QString(1200, u'é'));
    QTest::mouseClick(botaoBarra(1), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    const auto linhas = conexao.query(data::SqlStatement(
        "select cequipamento, cproblema from item_da_entrada where nentrada_equipamento = ? order by ncodigo", {k}));
    QCOMPARE(linhas->rows.size(), 2);
    QCOMPARE(linhas->rows[0][0].toString(), QStringLiteral("notebook DELL  "));
    QCOMPARE(linhas->rows[0][1].toString(), QStringLiteral("Não liga; tela com listras"));
    // The pasted "\r\n" arrives as one blank, not two, and the pasted apostrophe is kept.
    QCOMPARE(linhas->rows[1][0].toString(), QStringLiteral("Impressora d'Ávila HP 1020"));
    QCOMPARE(linhas->rows[1][1].toString(), QString(1000, u'é'));
    QCOMPARE(listados(grade()).size(), 2);
    QCOMPARE(grade()->textMatrix(1, 1), QStringLiteral("notebook DELL  "));
}

// The intake is deleted at another workstation while an item is typed: the
// item is not written, the clerk is told the record is gone (not that it is
// in use), and the boxes keep what was typed.
void TestEntradaEquipamento::itemOfAnIntakeDeletedElsewhere()
{
    const int k = insereEntrada(m_ze);
    BoxScript boxes;
    boxes.expect(NaoLocalizado);
    abreExistente(k);
    // The delete goes through a second connection and only after the window is open, so the window
    // still holds a number whose row has disappeared behind its back.
    data::Connection outra;
    banco().connectWorkstation(outra);
    outra.execute(data::SqlStatement("delete from entrada_equipamento where ncodigo = ?", {k}));
    digitaItem(QStringLiteral("Notebook Dell"), QStringLiteral("Não liga"));
    QVERIFY_BOXES(boxes);
    QCOMPARE(conta(QStringLiteral("select count(*) from item_da_entrada")), 0);
    QCOMPARE(caixa("Text5")->text(), QStringLiteral("Notebook Dell"));
    QCOMPARE(caixa("Text6")->text(), QStringLiteral("Não liga"));
}

void TestEntradaEquipamento::doubleClickThenConfirmUpdatesThePickedItem()
{
    const int k = insereEntrada(m_ze);
    const int primeiro = insereItem(k, QStringLiteral("Notebook"), QStringLiteral("Não liga"));
    const int segundo = insereItem(k, QStringLiteral("Impressora"), QStringLiteral("Atola papel"));
    BoxScript boxes;
    abreExistente(k);
    // The double click copies row 1 into the boxes and turns bInclusaoItem off, which means that
    // the next confirmation updates an item and does not insert one.
    clicaLinha(grade(), 1, true);
    QVERIFY(!entrada().bInclusaoItem);
    QCOMPARE(caixa("Text5")->text(), QStringLiteral("Notebook"));
    QCOMPARE(caixa("Text6")->text(), QStringLiteral("Não liga"));
    // This single click moves the grid to the other item without picking it. The confirmation must
    // still change the item that was double-clicked, so its key has to be remembered and not read
    // from the current row. The queries below check that the second item is untouched and that no
    // third one appeared.
    clicaLinha(grade(), 2);
    preenche(entrada(), "Text6", QStringLiteral("Não liga nem com outra fonte"));
    QTest::keyClick(caixa("Text6"), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    QVERIFY(entrada().bInclusaoItem);
    QCOMPARE(valor(QStringLiteral("select cproblema from item_da_entrada where ncodigo = ?"), {primeiro}).toString(),
             QStringLiteral("Não liga nem com outra fonte"));
    QCOMPARE(valor(QStringLiteral("select cproblema from item_da_entrada where ncodigo = ?"), {segundo}).toString(),
             QStringLiteral("Atola papel"));
    QCOMPARE(itens(k), 2);
    // A double click on an empty row picks nothing.
    clicaLinha(grade(), 5, true);
    // Two items fill rows 1 and 2, so row 5 is blank. The window must stay in insert mode, or the
    // next confirmation would try to update an item that was never picked.
    QVERIFY(entrada().bInclusaoItem);
    QCOMPARE(caixa("Text5")->text(), QString());
}

void TestEntradaEquipamento::toolbarDeleteAndCancel()
{
    const int k = insereEntrada(m_ze);
    insereItem(k, QStringLiteral("Notebook"), QStringLiteral("Não liga"));
    const int segundo = insereItem(k, QStringLiteral("Impressora"), QStringLiteral("Atola papel"));
    BoxScript boxes; // no question at all
    abreExistente(k);
    // On an empty row nothing happens.
    clicaLinha(grade(), 4);
    QTest::mouseClick(botaoBarra(2), Qt::LeftButton);
    QCOMPARE(itens(k), 2);
    // On a filled row the item goes at once.
    clicaLinha(grade(), 1);
    QTest::mouseClick(botaoBarra(2), Qt::LeftButton);
    QCOMPARE(itens(k), 1);
    // listados() gives the keys shown in the grid. The surviving item has moved up to row 1, which
    // is the row the double click below picks.
    QCOMPARE(listados(grade()), QList<int>{segundo});
    QTRY_COMPARE(foco(), caixa("Text5"));
    // "Cancelar" empties the boxes and leaves update mode.
    clicaLinha(grade(), 1, true);
    QVERIFY(!entrada().bInclusaoItem);
    QTest::mouseClick(botaoBarra(3), Qt::LeftButton);
    QVERIFY(entrada().bInclusaoItem);
    QCOMPARE(caixa("Text5")->text(), QString());
    QCOMPARE(caixa("Text6")->text(), QString());
    QTRY_COMPARE(foco(), caixa("Text5"));
    QVERIFY_BOXES(boxes);
}

void TestEntradaEquipamento::manyItemsGrowTheGrid()
{
    // Three items fit within the ten rows an empty grid has, so the count stays at 10. Twelve
    // items need 12 + 1 title row = 13.
    const int poucos = insereEntrada(m_ze);
    for (int i = 0; i < 3; ++i)
        insereItem(poucos, QStringLiteral("Item %1").arg(i + 1), QStringLiteral("Problema"));
    const int muitos = insereEntrada(m_ze);
    for (int i = 0; i < 12; ++i)
        insereItem(muitos, QStringLiteral("Item %1").arg(i + 1), QStringLiteral("Problema"));
    BoxScript boxes;
    abreExistente(poucos);
    QCOMPARE(grade()->rows(), 10);
    // Both openings use the same window instance, so it is unloaded in between for the second
    // intake to be loaded from the start.
    entrada().unload();
    abreExistente(muitos);
    QCOMPARE(grade()->rows(), 13);
    // textMatrix() counts the titles as row 0, so item 12 is in row 12. The model does not count
    // them, hence index 11 for the same item in the check below.
    QCOMPARE(grade()->textMatrix(12, 1), QStringLiteral("Item 12"));
    // Scrolled to the end: the last item is in view.
    QTRY_VERIFY(grade()->viewport()->rect().contains(grade()->visualRect(grade()->model()->index(11, 1))));
    QVERIFY_BOXES(boxes);
}

void TestEntradaEquipamento::saveDeclinedWritesNothing()
{
    BoxScript boxes;
    boxes.expect(Gravar, Answer::No);
    abreNovo();
    const int k = chave();
    defineCliente(m_ze);
    grava();
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().buttons, forms::msg::Buttons::YesNo);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::None);
    // The client box already holds the chosen client, but the row still has the placeholder's
    // client 1: answering No leaves the header as it was.
    QCOMPARE(valor(QStringLiteral("select ncliente from entrada_equipamento where ncodigo = ?"), {k}).toInt(), 1);
    QCOMPARE(chave(), k);
    QVERIFY(entrada().isLoaded());
}

void TestEntradaEquipamento::saveWithoutClientIsRefused()
{
    BoxScript boxes;
    // The order matters: the window asks whether to save first and checks the required client only
    // after a Yes.
    boxes.expect(Gravar, Answer::Yes).expect(Obrigatorios);
    abreNovo();
    const int k = chave();
    digitaItem(QStringLiteral("Notebook"), QStringLiteral("Não liga"));
    preenche(entrada(), "Text2", QStringLiteral("Zé"));
    grava();
    QVERIFY_BOXES(boxes);
    // The single row is the placeholder itself, so the refused save neither removed it nor
    // prepared another intake.
    QCOMPARE(conta(QStringLiteral("select count(*) from entrada_equipamento")), 1);
    QCOMPARE(valor(QStringLiteral("select csolicitante from entrada_equipamento where ncodigo = ?"), {k}).toString(),
             QString());
    QCOMPARE(chave(), k);
    QCOMPARE(caixa("Text2")->text(), QStringLiteral("Zé"));
}

// Client, note, requester, one item and "&Gravar", without the mouse: Enter
// walks the boxes in their tab order and confirms the item.
void TestEntradaEquipamento::anIntakeFromTheKeyboardAlone()
{
    BoxScript boxes;
    boxes.expect(Gravar, Answer::Yes).expect(Comprovante, Answer::No);
    abreNovo();
    const int k = chave();
    QCOMPARE(foco(), caixa("Text4"));
    digita(foco(), QString::number(m_maria));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(caixa("Text8")->text(), QStringLiteral("Maria D'Ávila"));
    QCOMPARE(foco(), obs());
    digita(foco(), QStringLiteral("Sem fonte"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), caixa("Text2"));
    digita(foco(), QStringLiteral("Sr. João"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), caixa("Text5"));
    digitaItem(QStringLiteral("Notebook Dell"), QStringLiteral("Não liga"));
    QCOMPARE(itens(k), 1);
    QCOMPARE(foco(), caixa("Text5"));
    // Alt+G is the shortcut that the "&" in the "&Gravar" caption creates, so the save starts
    // without the button having the focus.
    QTest::keyClick(foco(), Qt::Key_G, Qt::AltModifier);
    // After a save the window takes the number of the next intake, so a changed number is the sign
    // that the save went through. From here on only k leads to the saved row.
    QTRY_VERIFY(chave() != k);
    QVERIFY_BOXES(boxes);
    QCOMPARE(foco(), caixa("Text4"));
    // Joining the columns checks all three in one comparison. In SQL a null in any of them makes
    // the whole result null, so a column that was not written fails the test too.
    QCOMPARE(valor(QStringLiteral("select ncliente || '|' || cobs || '|' || csolicitante from entrada_equipamento "
                                  "where ncodigo = ?"),
                   {k})
                 .toString(),
             QStringLiteral("%1|Sem fonte|Sr. João").arg(m_maria));
}


void TestEntradaEquipamento::savingANewIntakePreparesTheNextThenAsks()
{
    // The receipt question comes once the window holds the next new intake.
    QStringList perguntas;
    // The number and the client start with values the window cannot show, -1 and "?", so the
    // checks below fail if the receipt question never comes.
    int numeroNaPergunta = -1;
    QString clienteNaPergunta = QStringLiteral("?");
    // A responder of its own takes the place of BoxScript because the test has to look at the
    // window at the very moment of the question. By then the window must hold the next number and
    // an empty client box.
    forms::msg::setResponder([&](const forms::msg::Box &b) {
        perguntas << b.text;
        if (b.text == Comprovante) {
            numeroNaPergunta = chave();
            clienteNaPergunta = caixa("Text4")->text();
            return forms::msg::Response{Answer::No, {}};
        }
        return forms::msg::Response{Answer::Yes, {}};
    });
    abreNovo();
    const int k = chave();
    defineCliente(m_ze);
    obs()->setFocus(Qt::OtherFocusReason);
    digita(obs(), QStringLiteral("trouxe SEM carregador"));
    preenche(entrada(), "Text2", QStringLiteral("joão da silva"));
    digitaItem(QStringLiteral("Notebook"), QStringLiteral("Não liga"));
    digitaItem(QStringLiteral("Impressora"), QStringLiteral("Atola"));
    grava();
    QCOMPARE(perguntas, (QStringList{Gravar, Comprovante}));
    const auto linha = conexao.query(data::SqlStatement(
        "select ncliente, csolicitante, cobs, ddata from entrada_equipamento where ncodigo = ?", {k}));
    QCOMPARE(linha->rows.size(), 1);
    const auto &r = linha->rows.first();
    QCOMPARE(r[0].toInt(), m_ze);
    QCOMPARE(r[1].toString(), QStringLiteral("joão da silva"));
    QCOMPARE(r[2].toString(), QStringLiteral("trouxe SEM carregador"));
    QCOMPARE(r[3].toDate(), QDate::currentDate());
    QCOMPARE(itens(k), 2);
    // The next new intake: a new placeholder, empty boxes and grid, focus in the client.
    QVERIFY(entrada().isLoaded());
    // The next number is larger because the new placeholder has already been inserted, again with
    // client 1. For now the table holds two intakes, the saved one and this one.
    QVERIFY(chave() > k);
    QCOMPARE(numeroNaPergunta, chave());
    QCOMPARE(clienteNaPergunta, QString());
    QCOMPARE(valor(QStringLiteral("select ncliente from entrada_equipamento where ncodigo = ?"), {chave()}).toInt(), 1);
    QCOMPARE(caixa("Text2")->text(), QString());
    QCOMPARE(obs()->toPlainText(), QString());
    QVERIFY(!caixa("Text3")->text().isEmpty());
    QVERIFY(listados(grade()).isEmpty());
    QTRY_COMPARE(foco(), caixa("Text4"));
    // "Não" to the receipt printed nothing.
    QVERIFY(cr().reportFileName.isEmpty());
    // Closing now deletes the new placeholder only.
    entrada().window()->close();
    QTRY_VERIFY(!entrada().isLoaded());
    // The one row left is the saved intake: closing removed the placeholder and did not touch the
    // row before it.
    QCOMPARE(conta(QStringLiteral("select count(*) from entrada_equipamento")), 1);
}

void TestEntradaEquipamento::savingAnExistingIntakeClosesThenAsks()
{
    const int k = insereEntrada(m_ze, QStringLiteral("Zé"), QStringLiteral("Antiga"));
    insereItem(k, QStringLiteral("Notebook"), QStringLiteral("Não liga"));
    // Starts as true so that the test fails if the receipt question is never asked. An existing
    // intake has no next one to prepare, so its window must be out of sight before the question
    // appears.
    bool abertaNaPergunta = true;
    QStringList perguntas;
    forms::msg::setResponder([&](const forms::msg::Box &b) {
        perguntas << b.text;
        if (b.text == Comprovante) {
            abertaNaPergunta = entrada().isLoaded() && entrada().window()->isVisible();
            return forms::msg::Response{Answer::No, {}};
        }
        return forms::msg::Response{Answer::Yes, {}};
    });
    abreExistente(k);
    defineCliente(m_maria);
    grava();
    QCOMPARE(perguntas, (QStringList{Gravar, Comprovante}));
    QVERIFY(!abertaNaPergunta);
    QTRY_VERIFY(!entrada().isLoaded());
    QCOMPARE(valor(QStringLiteral("select ncliente from entrada_equipamento where ncodigo = ?"), {k}).toInt(), m_maria);
    QCOMPARE(conta(QStringLiteral("select count(*) from entrada_equipamento")), 1);
    QCOMPARE(itens(k), 1);
}

void TestEntradaEquipamento::savingWithoutItemsIsAccepted()
{
    BoxScript boxes;
    // The receipt question comes even when the intake has no items, and no required-fields message
    // comes before it.
    boxes.expect(Gravar, Answer::Yes).expect(Comprovante, Answer::No);
    abreNovo();
    const int k = chave();
    defineCliente(m_maria);
    grava();
    QVERIFY_BOXES(boxes);
    QCOMPARE(valor(QStringLiteral("select ncliente from entrada_equipamento where ncodigo = ?"), {k}).toInt(), m_maria);
}

void TestEntradaEquipamento::waysOutOfANewIntake_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("Cancelar") << "botao";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "fechar";
}

// Both items are in the table before the window is left, so each way out has to remove them along
// with the placeholder. The generator is read with gen_id(..., 0), which returns its value without
// advancing it. Finding k there shows that the number was not given back and that no further
// intake was started on the way out.
void TestEntradaEquipamento::waysOutOfANewIntake()
{
    QFETCH(QString, como);
    BoxScript boxes;
    abreNovo();
    const int k = chave();
    defineCliente(m_ze);
    digitaItem(QStringLiteral("Notebook"), QStringLiteral("Não liga"));
    digitaItem(QStringLiteral("Impressora"), QStringLiteral("Atola"));
    QCOMPARE(itens(k), 2);
    if (como == QLatin1String("botao"))
        QTest::mouseClick(botao("Command4"), Qt::LeftButton);
    else if (como == QLatin1String("esc"))
        QTest::keyClick(caixa("Text5"), Qt::Key_Escape);
    else
        entrada().window()->close();
    QTRY_VERIFY(!entrada().isLoaded());
    QCOMPARE(conta(QStringLiteral("select count(*) from entrada_equipamento")), 0);
    QCOMPARE(itens(k), 0);
    // The number stays used.
    QCOMPARE(valor(QStringLiteral("select gen_id(codigo_entrada_equipamento, 0) from rdb$database")).toInt(), k);
    QVERIFY_BOXES(boxes);
}

void TestEntradaEquipamento::leavingAnExistingIntakeKeepsIt()
{
    const int k = insereEntrada(m_ze, QStringLiteral("Zé"));
    BoxScript boxes;
    abreExistente(k);
    // The item is written at once and stays after "Cancelar", whereas the requester typed below
    // belongs to the header and is lost because nothing was saved.
    digitaItem(QStringLiteral("Notebook"), QStringLiteral("Não liga"));
    preenche(entrada(), "Text2", QStringLiteral("Outro"));
    QTest::mouseClick(botao("Command4"), Qt::LeftButton);
    QTRY_VERIFY(!entrada().isLoaded());
    QCOMPARE(valor(QStringLiteral("select csolicitante from entrada_equipamento where ncodigo = ?"), {k}).toString(),
             QStringLiteral("Zé"));
    QCOMPARE(itens(k), 1);
    QVERIFY_BOXES(boxes);
}

void TestEntradaEquipamento::refusedSaveDoesNothingFurther_data()
{
    QTest::addColumn<bool>("apagada"); // deleted at another workstation, or refused by a rule of the database
    QTest::newRow("deleted meanwhile") << true;
    QTest::newRow("refused by the database") << false;
}

void TestEntradaEquipamento::refusedSaveDoesNothingFurther()
{
    QFETCH(bool, apagada);
    BoxScript boxes;
    boxes.expect(Gravar, Answer::Yes).expect(apagada ? NaoLocalizado : QStringLiteral("Entrada bloqueada"));
    abreNovo();
    const int k = chave();
    defineCliente(m_ze);
    if (apagada) {
        // Removes the row while the window is open, so the save finds nothing to update and the
        // clerk sees the same message as for an unknown client code.
        conexao.execute(data::SqlStatement("delete from entrada_equipamento where ncodigo = ?", {k}));
    } else {
        // The message is wrapped in {ini} marks, and the box is expected to show only the text
        // between them.
        conexao.execute(data::SqlStatement("create exception e_entrada_presa '{ini}Entrada bloqueada{ini}'"));
        // The trigger is created after the window has inserted its placeholder and fires on
        // updates only, so the first thing it stops is the save itself.
        conexao.execute(data::SqlStatement("create trigger entrada_presa for entrada_equipamento before update as "
                                           "begin exception e_entrada_presa; end"));
    }
    grava();
    // No next intake and no receipt question: the window stays as it was.
    QVERIFY_BOXES(boxes);
    QVERIFY(entrada().isLoaded() && entrada().window()->isVisible());
    QCOMPARE(chave(), k);
    QCOMPARE(caixa("Text4")->text(), QString::number(m_ze));
    // Fits both rows of the table: the deleted intake is gone, and the refused one still has the
    // placeholder's client 1.
    QCOMPARE(conta(QStringLiteral("select count(*) from entrada_equipamento where ncliente <> 1")), 0);
}

void TestEntradaEquipamento::receiptPrintsTheIntake_data()
{
    QTest::addColumn<bool>("comItens");
    QTest::newRow("with items") << true;
    QTest::newRow("without items") << false;
}

void TestEntradaEquipamento::receiptPrintsTheIntake()
{
    QFETCH(bool, comItens);
    // The program folder holds the report files, as installed.
    define_pasta_programa(banco().folder());
    // QFile::copy() does not create folders, so the report's folder has to exist before the file
    // is copied.
    QDir().mkpath(banco().folder() + QStringLiteral("/relatorio"));
    QVERIFY(QFile::copy(QStringLiteral(MIRVANTA_SOURCE_DIR "/relatorio/001.rpt"),
                        banco().folder() + QStringLiteral("/relatorio/001.rpt")));
    // Must come before the main window is loaded, since the name is read then and a later change
    // would not reach the receipt.
    conexao.execute(data::SqlStatement("update estabelecimento set cfantasia = ? where ncodigo = 1",
                                       {QStringLiteral("Oficina Conserta Tudo")}));
    forms::instance<FrmPrincipal>().load(); // reads the shop's name and the footer
    // Another intake, whose item must not show on this receipt.
    insereItem(insereEntrada(m_ze), QStringLiteral("Outro equipamento"), QStringLiteral("Outro problema"));
    const QString pdf = banco().folder() + QStringLiteral("/001.pdf");
    QString texto;
    BoxScript boxes;
    boxes.expect(Gravar, Answer::Yes).expect(Comprovante, Answer::Yes);
    // The preview: the receipt as it shows it, read back from its PDF.
    RoteiroJanelas roteiro;
    // Runs when the preview opens during the save. The PDF has to be exported and read here while
    // the preview is up, and the callback closes the preview itself so that the save can go on.
    roteiro.quando(QStringLiteral("ModuloRelatorios"), [&](QWidget *previa) {
        cr().exportPdf(pdf);
        // simplified() turns every run of blanks and line breaks into one blank, so the checks do
        // not depend on how the PDF lays out its lines. The footer is treated the same way before
        // it is looked for.
        texto = textoPdf(pdf).simplified();
        previa->close();
    });
    abreNovo();
    const int k = chave();
    const QString hoje = regional::shortDate(QDate::currentDate());
    defineCliente(m_maria);
    preenche(entrada(), "Text2", QStringLiteral("Sr. Antônio"));
    obs()->setFocus(Qt::OtherFocusReason);
    digita(obs(), QStringLiteral("Deixou a fonte também"));
    if (comItens) {
        digitaItem(QStringLiteral("Notebook Dell Inspiron"), QStringLiteral("Não liga"));
        digitaItem(QStringLiteral("Impressora HP 1020"), QStringLiteral("Mancha o papel"));
    }
    roteiro.executa(grava);
    QVERIFY_BOXES(boxes);
    QCOMPARE(roteiro.abertas(), QStringList{QStringLiteral("ModuloRelatorios")});
    // The receipt is for k even though the window already holds the next intake when the question
    // is answered, so the saved number must be kept from before that change.
    QCOMPARE(cr().selectionFormula, QStringLiteral("{entrada_equipamento.ncodigo}=%1").arg(k));
    QCOMPARE(cr().formulas[0], QStringLiteral("Numero='%1 - N.º %2'").arg(hoje).arg(k));
    QCOMPARE(cr().formulas[1], QStringLiteral("Rodape='%1'").arg(rodape));
    QVERIFY2(!texto.isEmpty(), "the receipt did not open");
    const QStringList partes = {QStringLiteral("Oficina Conserta Tudo"),
                                QStringLiteral("COMPROVANTE DE ENTRADA"),
                                QStringLiteral("%1 - N.º %2").arg(hoje).arg(k),
                                QStringLiteral("%1 - Maria D'Ávila").arg(m_maria),
                                QStringLiteral("Sr. Antônio"),
                                QStringLiteral("Deixou a fonte também")};
    for (const QString &p : partes)
        QVERIFY2(texto.contains(p), qPrintable(p + QStringLiteral(" not in: ") + texto));
    // One comparison serves both data rows: with items each text must be found, and without items
    // each must be absent.
    for (const QString &p : {QStringLiteral("Notebook Dell Inspiron"), QStringLiteral("Não liga"),
                             QStringLiteral("Impressora HP 1020"), QStringLiteral("Mancha o papel")})
        QCOMPARE(texto.contains(p), comItens);
    QVERIFY(texto.contains(QStringLiteral("Itens recebidos: %1").arg(comItens ? 2 : 0)));
    QVERIFY(texto.contains(QStringLiteral("Assinatura do cliente")));
    QVERIFY2(texto.contains(rodape.simplified()), qPrintable(rodape));
    // Another intake's items are not on it.
    QVERIFY(!texto.contains(QStringLiteral("Outro equipamento")));
}

void TestEntradaEquipamento::mainWindowOpensANewIntake_data()
{
    // Each row gives the object name of one control in the main window, a menu entry or a toolbar
    // button. Both go through the same helper and must lead to the same new intake.
    QTest::addColumn<QString>("item");
    QTest::newRow("Movimentos > Entrada de equipamentos > Incluir") << "menuIncluirEntrada";
    QTest::newRow("toolbar button 6") << "Toolbar1_Button6";
}

void TestEntradaEquipamento::mainWindowOpensANewIntake()
{
    QFETCH(QString, item);
    // The last argument is the intake table's name, passed along with the window that is expected
    // to open.
    abre_novo_pelo_principal(item, entrada(), QStringLiteral("entrada_equipamento"));
}

// Creates the application object that the windows need, then runs the slots. The .moc file
// included below is required because the test class, with its Q_OBJECT, is declared in a source
// file and not in a header.
QTEST_MAIN(TestEntradaEquipamento)
#include "tst_entrada_equipamento.moc"
