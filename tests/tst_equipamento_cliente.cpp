// A client's machines: the list reached from the client window, and the
// machine window with its type, its identification and the values of its
// type's properties typed into the grid through the box laid over a value
// cell. A save writes the machine and all its values as one whole.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "registrations/FrmCadCliente.h"
#include "registrations/FrmCadEquipamentoCliente.h"
#include "registrations/FrmConsultaEquipamentoCliente.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using forms::msg::Answer;
using namespace testing;

namespace {

// The title is decoded from UTF-8 bytes once here, so the box titles in the tests can be compared
// with it as QString.
const QString Titulo = QString::fromUtf8(TituloAplicacao);
// Text of the box that answers a save made while the type list is empty; noTypeAtAllIsRefused
// expects it.
const QString SemTipo = QStringLiteral("Antes de cadastrar o equipamento para o cliente é necessário que você faça o "
                                       "cadastro do equipamento!");
// Asked by the list before a machine is deleted. With No the row stays, with Yes the delete is
// tried.
const QString PerguntaExclusao = QStringLiteral("Deseja excluir esse equipamento?");

// These accessors reach the same window objects the program itself opens. A test can therefore set
// a field such as binclusao before showing a window, or read what the list handed to the machine
// window after a click.
FrmCadCliente &cliente() { return forms::instance<FrmCadCliente>(); }
FrmConsultaEquipamentoCliente &maquinas() { return forms::instance<FrmConsultaEquipamentoCliente>(); }
FrmCadEquipamentoCliente &editor() { return forms::instance<FrmCadEquipamentoCliente>(); }

// Finds a control of the machine window by its object name, as a line edit unless another type is
// given.
template<class T = QLineEdit>
T *ctl(const char *name)
{
    // The call must stay qualified: inside this namespace a plain ctl would find the one-argument
    // template above first. Tests name testing::ctl as well when they want a control of another
    // window.
    return testing::ctl<T>(editor(), name);
}

// These three look the control up on every call, so a test that closes and reopens the machine
// window does not go on using a pointer from the earlier load.
forms::Grid *grade() { return ctl<forms::Grid>("Grid1"); }
QLineEdit *celula() { return ctl("Text1"); }
QComboBox *tipos() { return ctl<QComboBox>("Combo1"); }

// Writes the client straight to the database, with the city fixed at 1, and returns the generated
// key.
int insereCliente(const QString &nome)
{
    return insere("insert into cliente (cfantasia, ncidade) values (?, 1) returning ncodigo", {nome});
}
// Stores a value without going through the window, to prepare a machine that counts as already
// saved. The machine comes first in the parameters, while the statement binds the property first.
void insereValor(int maquina, int propriedade, const QString &valor)
{
    conexao.execute(data::SqlStatement("insert into propriedade_equipamento_cliente (npropriedade, "
                                       "nequipamento_cliente, cvalor) values (?, ?, ?)",
                                       {propriedade, maquina, valor}));
}

// Ana's monitor "LG", with a value stored for each property of its type.
struct Monitor
{
    // Keys of the rows that monitorDaAna inserted. props follows the order in which the property
    // names were given, so props[0] belongs to the first name.
    int cliente = 0, tipo = 0, maquina = 0;
    QList<int> props;
};

// Names and values are paired by position: {"Polegadas", "Cor"} with {"17", "Preto"} stores 17 for
// the first key and Preto for the second. Client and type are inserted before the machine because
// its row carries both keys.
Monitor monitorDaAna(const QStringList &propriedades, const QStringList &valores)
{
    Monitor m;
    m.cliente = insereCliente(QStringLiteral("Ana"));
    m.tipo = insereEquipamento(QStringLiteral("Monitor"));
    m.props = inserePropriedades(m.tipo, propriedades);
    m.maquina = insereMaquina(m.cliente, m.tipo, QStringLiteral("LG"));
    // value(i) yields an empty string past the end of the list, so a shorter list of values still
    // gives every property a row.
    for (int i = 0; i < m.props.size(); ++i)
        insereValor(m.maquina, m.props[i], valores.value(i));
    return m;
}

// The stored values of a machine: "property key=value", in the properties' order.
QStringList valoresGravados(int maquina)
{
    // Reads the database and not the grid, so a test can tell what was saved from what is merely
    // displayed. A row stored empty still gives an entry such as "12=", which sets it apart from a
    // property with no row at all.
    QStringList valores;
    const auto t = conexao.query(data::SqlStatement("select npropriedade, cvalor from propriedade_equipamento_cliente "
                                                    "where nequipamento_cliente = ? order by npropriedade",
                                                    {maquina}));
    for (const auto &linha : t->rows)
        valores << linha[0].toString() + u'=' + linha[1].toString();
    return valores;
}

// Builds the expected side for valoresGravados: keys {4, 5} with {"17", "Preto"} give {"4=17",
// "5=Preto"}. A missing value gives "5=". The keys must be in ascending order, because the query
// sorts by property key.
QStringList par(const QList<int> &chaves, const QStringList &valores)
{
    QStringList pares;
    for (int i = 0; i < chaves.size(); ++i)
        pares << QString::number(chaves[i]) + u'=' + valores.value(i);
    return pares;
}

// The grid's property rows, as "name=value", down to the first empty row.
QStringList linhas()
{
    // Row 0 holds the headings, so reading starts at 1. Column 0 holds the property's key, and an
    // empty key marks the end of the list. The test on rows() is needed when no empty row is left,
    // as with 16 properties in 17 rows.
    QStringList l;
    for (int r = 1; r < grade()->rows() && !grade()->textMatrix(r, 0).isEmpty(); ++r)
        l << grade()->textMatrix(r, 1) + u'=' + grade()->textMatrix(r, 2);
    return l;
}

// Types a value for the property of row `linha` as a clerk does: a double
// click on its value, the text, Enter.
void digitaValor(int linha, const QString &texto)
{
    // The double click opens the box with the old text selected, so what is typed replaces it.
    // Enter then copies the text to the cell; the database is not touched until grava.
    clicaCelula(grade(), linha, 2, true);
    QVERIFY(celula()->isVisible());
    digita(celula(), texto);
    QTest::keyClick(celula(), Qt::Key_Return);
}

// The client window open on a client, as the machines are always reached from it.
void abreCliente(int codigo)
{
    // Both fields are set before the window is shown, since they decide which client it opens.
    // With binclusao false it is the stored client `codigo`, not a new one.
    cliente().binclusao = false;
    cliente().codigo_cliente = codigo;
    mostra(cliente());
}

void abreEditor(bool novo, int maquina = 0)
{
    // For a new machine the key stays 0; for a saved one `maquina` must be its stored key. No
    // client is passed here: the tests that save a new machine call abreCliente first, and the
    // saved row then carries that client.
    editor().binclusao = novo;
    editor().nCodigoEquipamentoCliente = maquina;
    mostra(editor());
}

void grava()
{
    // Clicks and returns without judging the result. After a save that went through, tests wait
    // with QTRY_VERIFY until the editor is no longer loaded; after a refusal they check that its
    // window is still visible.
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
}

} // namespace

// Drives the client, list and machine windows with mouse and keyboard against a real database. A
// test inserts its rows, sets the public fields a window reads on opening, shows the window, and
// then compares both the controls and the stored rows. The BoxScript holds the message boxes a
// test expects, with the answers to give. Since the window objects are shared by the tests,
// cleanup unloads them after each one.
class TestEquipamentoCliente : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and every data row, also when a check failed
    // halfway, so a window left open does not reach the next test. The windows go from the
    // innermost outwards, before the base class does its own cleanup.
    void cleanup()
    {
        editor().unload();
        maquinas().unload();
        // Cleared before unloading, so the client window closes as on an existing client even
        // after a test that opened it for a new one.
        cliente().binclusao = false;
        cliente().unload();
        ProgramTest::cleanup();
    }

    // A slot ending in _data supplies the rows for the test of the same name. Qt Test then runs
    // that test once for each row, with cleanup in between.
    void clientWindowOpensItsMachines_data();
    void clientWindowOpensItsMachines();
    void listShowsTheClientsMachines();
    void listAddOpensANewMachineAndListsAgain();
    void listDetailsOpensTheMachine();
    void listDeleteAsksItsOwnQuestion();
    void listDeleteOfAMachineInUseIsRefused();

    void newMachineListsTheFirstTypesProperties();
    void aTypeWithoutPropertiesSavesOnlyTheMachine();
    void moreThanThirteenPropertiesGrowTheGridAndAreAllSaved();
    void anotherTypeDropsTypedValues();
    void cellEditorLiesOverTheValueCell();
    void cellEditorOpensOnlyOnAValue_data();
    void cellEditorOpensOnlyOnAValue();
    void cellEditorLeftOtherwiseDropsItsText_data();
    void cellEditorLeftOtherwiseDropsItsText();
    void escInTheCellEditorOnlyHidesIt();
    void aMachineFromTheKeyboardAlone();
    void savingTwiceLeavesOneValueRowPerProperty();
    void aPropertyAddedLaterIsNotListed();
    void noTypeAtAllIsRefused();
    void aTypeOrPropertyDeletedElsewhereIsNotFound_data();
    void aTypeOrPropertyDeletedElsewhereIsNotFound();
    void aFailingSaveWritesNothing_data();
    void aFailingSaveWritesNothing();
    void aMachineThatIsGoneIsNotOpened();

private:
};

// ---------------------------------------------------------------- the list

void TestEquipamentoCliente::clientWindowOpensItsMachines_data()
{
    // novo becomes binclusao of the client window. Both rows go through the same steps and differ
    // in the client key the list has to receive.
    QTest::addColumn<bool>("novo");
    QTest::newRow("an existing client") << false;
    QTest::newRow("a client still new") << true;
}

void TestEquipamentoCliente::clientWindowOpensItsMachines()
{
    QFETCH(bool, novo);
    // Nothing is expected from this script, so the list must open and close without a message box.
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    const int outro = insereCliente(QStringLiteral("Outro"));
    const int tipo = insereEquipamento(QStringLiteral("Impressora"));
    // Another client's machine, which must not show up in the list checked below.
    insereMaquina(outro, tipo, QStringLiteral("De outro"));
    // Set by hand because abreCliente always opens an existing client. codigo_cliente holds Ana's
    // key in both rows, so the new client also shows that this key is then not used.
    cliente().binclusao = novo;
    cliente().codigo_cliente = ana;
    mostra(cliente());
    // Text11 shows the key the window is working on. It equals Ana's for the existing client and
    // must differ for the new one.
    const int codigo = testing::ctl(cliente(), "Text11")->text().toInt();
    QCOMPARE(codigo == ana, !novo);
    // The machine goes to the key just read from the window, so in the second row it belongs to
    // the new client and not to Ana.
    const int minha = insereMaquina(codigo, tipo, QStringLiteral("Minha"));
    auto *Command3 = testing::ctl<QPushButton>(cliente(), "Command3");
    QVERIFY(Command3->isEnabled());
    QString aberta;
    QList<int> lista;
    // The click on Command3 does not return while the modal list is open. The timer is therefore
    // set before the click and fires inside the list's own event loop, where it notes what is
    // shown and closes the list with Esc. If no modal window came up, `aberta` stays empty and the
    // comparison after the click fails.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        aberta = modal ? modal->objectName() : QString();
        if (!modal)
            return;
        lista = listados(modal->findChild<forms::Grid *>(QStringLiteral("Grid1")));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(Command3, Qt::LeftButton);
    QCOMPARE(aberta, QStringLiteral("FrmConsultaEquipamentoCliente"));
    // The list took its client from the client window, as this test never sets ncodigoCliente
    // itself.
    QCOMPARE(maquinas().ncodigoCliente, codigo);
    QCOMPARE(lista, QList<int>{minha});
    // The unloading may finish after the click has returned; QTRY_VERIFY keeps events running
    // until it does.
    QTRY_VERIFY(!maquinas().isLoaded());
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::listShowsTheClientsMachines()
{
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    // The list reads its client from this field, so it is set before the window is shown.
    maquinas().ncodigoCliente = ana;
    mostra(maquinas());
    auto *grid = testing::ctl<forms::Grid>(maquinas(), "Grid1");
    auto botao = [](const char *nome) { return testing::ctl<QPushButton>(maquinas(), nome); };
    // No machines yet: the headings, 11 empty rows, only "&Inclur" and "&Sair".
    QCOMPARE(grid->rows(), 12);
    QCOMPARE(grid->textMatrix(0, 0), QStringLiteral("Código"));
    QCOMPARE(grid->textMatrix(0, 1), QStringLiteral("Descrição"));
    QCOMPARE(grid->textMatrix(0, 2), QStringLiteral("Identificação"));
    QVERIFY(!botao("Command4")->isEnabled() && !botao("Command5")->isEnabled());
    QVERIFY(botao("Command1")->isEnabled() && botao("Command2")->isEnabled());
    QCOMPARE(botao("Command1")->text(), QStringLiteral("&Inclur"));
    // With "&Excluir" disabled the focus starts on "&Sair"; once there are machines it starts on
    // "&Excluir", as checked further down.
    QCOMPARE(foco(), botao("Command2"));
    // The window has to be loaded again to read the new rows. ncodigoCliente is not set a second
    // time, so the test also relies on the field keeping its value through the unload.
    maquinas().unload();

    const int impressora = insereEquipamento(QStringLiteral("Impressora"));
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    // The monitor is inserted first although its type has the later key and the later name. The
    // expected order {m1, m2} can thus come from neither the type's key nor its description.
    const int m1 = insereMaquina(ana, monitor, QStringLiteral("LG 17"));
    const int m2 = insereMaquina(ana, impressora, QStringLiteral("HP 1020"));
    insereMaquina(insereCliente(QStringLiteral("Outro")), impressora, QStringLiteral("De outro"));
    mostra(maquinas());
    // Looked up again because the window was unloaded and loaded since the first lookup.
    grid = testing::ctl<forms::Grid>(maquinas(), "Grid1");
    QCOMPARE(listados(grid), (QList<int>{m1, m2})); // in key order
    QCOMPARE(grid->textMatrix(1, 1), QStringLiteral("Monitor"));
    QCOMPARE(grid->textMatrix(1, 2), QStringLiteral("LG 17"));
    QCOMPARE(grid->textMatrix(2, 1), QStringLiteral("Impressora"));
    // "&Excluir" comes first, then "&Detalhes", "&Sair", the list and "&Inclur".
    QCOMPARE(foco(), botao("Command5"));
    QStringList ordem;
    // The name is noted before Tab is pressed, so the first entry is the control that had the
    // focus on opening.
    for (int i = 0; i < 5; ++i) {
        ordem << foco()->objectName();
        QTest::keyClick(foco(), Qt::Key_Tab);
    }
    QCOMPARE(ordem, (QStringList{"Command5", "Command4", "Command2", "Grid1", "Command1"}));
    // Two machines fill rows 1 and 2, so row 4 is empty and leaves nothing to edit or delete.
    // Going back to row 2 enables both buttons again.
    clicaLinha(grid, 4);
    QVERIFY(!botao("Command4")->isEnabled() && !botao("Command5")->isEnabled());
    clicaLinha(grid, 2);
    QVERIFY(botao("Command4")->isEnabled() && botao("Command5")->isEnabled());
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::listAddOpensANewMachineAndListsAgain()
{
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    const int tipo = insereEquipamento(QStringLiteral("Impressora"));
    const int antiga = insereMaquina(ana, tipo, QStringLiteral("Antiga"));
    abreCliente(ana);
    maquinas().ncodigoCliente = ana;
    mostra(maquinas());
    auto *grid = testing::ctl<forms::Grid>(maquinas(), "Grid1");
    auto *Command1 = testing::ctl<QPushButton>(maquinas(), "Command1");
    // "&Inclur" and then "&Sair" in the machine window: the list as it was.
    bool novo = false;
    // The timer must be queued before the click, which blocks while the machine window is modal.
    // binclusao is read inside the callback, with the window open, to show that the list asked for
    // a new machine.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        novo = editor().binclusao;
        if (modal)
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("CmdSair")), Qt::LeftButton);
    });
    QTest::mouseClick(Command1, Qt::LeftButton);
    QVERIFY(novo);
    // Leaving through "&Sair" adds no row, neither in the list nor in the table counted next.
    QCOMPARE(listados(grid), QList<int>{antiga});
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento_cliente")), 1);
    // Saved, the new machine is listed last.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        if (!modal)
            return;
        auto *identificacao = modal->findChild<QLineEdit *>(QStringLiteral("Text2"));
        // A new machine starts with the focus on the type, so the identification needs the focus
        // before the text is typed.
        identificacao->setFocus(Qt::MouseFocusReason);
        digita(identificacao, QStringLiteral("Nova"));
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("CmdOk")), Qt::LeftButton);
    });
    QTest::mouseClick(Command1, Qt::LeftButton);
    // The list window was not reopened by the test; it read its machines again after the machine
    // window closed.
    const QList<int> agora = listados(grid);
    QCOMPARE(agora.size(), 2);
    QCOMPARE(agora.first(), antiga);
    QCOMPARE(grid->textMatrix(2, 2), QStringLiteral("Nova"));
    // The new key is the last in the list, and its row must belong to the client whose list was
    // open.
    QCOMPARE(valor(QStringLiteral("select ncliente from equipamento_cliente where ncodigo = ?"), {agora.last()}).toInt(),
             ana);
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::listDetailsOpensTheMachine()
{
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    const int impressora = insereEquipamento(QStringLiteral("Impressora"));
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    const QList<int> props = inserePropriedades(monitor, {"Polegadas"});
    insereMaquina(ana, impressora, QStringLiteral("HP"));
    const int lg = insereMaquina(ana, monitor, QStringLiteral("LG"));
    insereValor(lg, props[0], QStringLiteral("17"));
    abreCliente(ana);
    maquinas().ncodigoCliente = ana;
    mostra(maquinas());
    auto *grid = testing::ctl<forms::Grid>(maquinas(), "Grid1");
    // Two machines fill rows 1 and 2, so row 5 holds no key to open.
    clicaLinha(grid, 5, true); // an empty row opens nothing
    QVERIFY(!editor().isLoaded());
    // Moves the list off centre so that the later check for a centred window means something. The
    // check right after makes sure the move did take effect.
    maquinas().window()->move(maquinas().window()->pos() + QPoint(50, 40));
    QVERIFY(!centrada(maquinas().window()));
    QString tipo;
    // Starts as true while false is expected below, so the test fails if the callback never ran.
    bool habilitado = true;
    QStringList vistos;
    // Runs while the double click further down is blocked by the modal machine window. It copies
    // what is displayed into local variables, since the window is gone by the time they are
    // compared.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        if (!modal)
            return;
        tipo = tipos()->currentText();
        habilitado = tipos()->isEnabled();
        vistos = linhas();
        QCOMPARE(ctl("Text2")->text(), QStringLiteral("LG"));
        ctl("Text2")->setFocus(Qt::MouseFocusReason);
        // Qt does not select a line edit's text when the focus comes with a mouse reason. Without
        // selectAll the new text would be added to "LG" instead of replacing it.
        ctl("Text2")->selectAll();
        digita(ctl("Text2"), QStringLiteral("LG Flatron"));
        QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    });
    clicaLinha(grid, 2, true);
    // Row 2 is the second machine inserted, so the list handed over the key of the clicked row and
    // left binclusao false.
    QCOMPARE(editor().nCodigoEquipamentoCliente, lg);
    QVERIFY(!editor().binclusao);
    QCOMPARE(tipo, QStringLiteral("Monitor"));
    QVERIFY(!habilitado); // the type of a saved machine cannot change
    QCOMPARE(vistos, QStringList{"Polegadas=17"});
    QTRY_VERIFY(!editor().isLoaded());
    QCOMPARE(grid->textMatrix(2, 2), QStringLiteral("LG Flatron"));
    QVERIFY(centrada(maquinas().window())); // loaded again, centred
    // Only the identification was changed; saving must keep the stored 17 and its single row.
    QCOMPARE(valoresGravados(lg), par(props, {"17"}));
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::listDeleteAsksItsOwnQuestion()
{
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    const int tipo = insereEquipamento(QStringLiteral("Monitor"));
    const QList<int> props = inserePropriedades(tipo, {"Polegadas"});
    const int hp = insereMaquina(ana, tipo, QStringLiteral("HP"));
    const int lg = insereMaquina(ana, tipo, QStringLiteral("LG"));
    insereValor(lg, props[0], QStringLiteral("17"));
    // The answers are used in order: the first click on "&Excluir" gets No and leaves both
    // machines, the second gets Yes and removes one.
    boxes.expect(PerguntaExclusao, Answer::No).expect(PerguntaExclusao, Answer::Yes);
    maquinas().ncodigoCliente = ana;
    mostra(maquinas());
    auto *grid = testing::ctl<forms::Grid>(maquinas(), "Grid1");
    clicaLinha(grid, 2);
    QTest::mouseClick(testing::ctl<QPushButton>(maquinas(), "Command5"), Qt::LeftButton);
    QCOMPARE(listados(grid), (QList<int>{hp, lg}));
    // The row is not clicked again: after a No the selection is still on row 2, so this Yes
    // deletes LG and not HP.
    QTest::mouseClick(testing::ctl<QPushButton>(maquinas(), "Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // Checks the look of the question as well as its text: Yes and No buttons, no icon, and the
    // application's title.
    QCOMPARE(boxes.shown().first().buttons, forms::msg::Buttons::YesNo);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::None);
    QCOMPARE(boxes.shown().first().title, Titulo);
    QCOMPARE(listados(grid), QList<int>{hp});
    // Its values went with it.
    QCOMPARE(conta(QStringLiteral("select count(*) from propriedade_equipamento_cliente")), 0);
}

void TestEquipamentoCliente::listDeleteOfAMachineInUseIsRefused()
{
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    const int hp = insereMaquina(ana, insereEquipamento(QStringLiteral("Impressora")), QStringLiteral("HP"));
    // A quote with one item that names the machine. That reference is what makes the database
    // refuse the delete.
    const int orcamento = insere("insert into orcamento (ncliente, ddata, thora) values (?, current_date, "
                                 "current_time) returning ncodigo",
                                 {ana});
    insere("insert into item_orcamento (norcamento, nequipamento_cliente, cservico, nvalor) values (?, ?, 'Limpeza', 40) "
           "returning ncodigo",
           {orcamento, hp});
    // Two boxes in this order: the question, answered with Yes, and then the refusal that comes
    // back once the delete has been tried.
    boxes.expect(PerguntaExclusao, Answer::Yes)
        .expect(QStringLiteral("Este registro já está sendo usado por outros registros e portanto não pode ser "
                               "excluído!"));
    maquinas().ncodigoCliente = ana;
    mostra(maquinas());
    auto *grid = testing::ctl<forms::Grid>(maquinas(), "Grid1");
    clicaLinha(grid, 1);
    QTest::mouseClick(testing::ctl<QPushButton>(maquinas(), "Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(maquinas().window()->isVisible());
    // After the refusal the machine must still be listed and the window still open.
    QCOMPARE(listados(grid), QList<int>{hp});
}

// ---------------------------------------------------------------- the machine window

void TestEquipamentoCliente::newMachineListsTheFirstTypesProperties()
{
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    // Monitor is inserted before Áudio, but Áudio is expected first, so the types are offered by
    // name and not by key.
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    inserePropriedades(monitor, {"Polegadas", "Cor"});
    insereEquipamento(QStringLiteral("Áudio"));
    insereEquipamento(QString()); // a type another workstation is still creating is not offered
    abreCliente(ana);
    abreEditor(true);
    QCOMPARE(editor().window()->objectName(), QStringLiteral("FrmCadEquipamentoCliente"));
    QCOMPARE(editor().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QStringList oferecidos;
    for (int i = 0; i < tipos()->count(); ++i)
        oferecidos << tipos()->itemText(i);
    QCOMPARE(oferecidos, (QStringList{"Áudio", "Monitor"}));
    QCOMPARE(tipos()->currentText(), QStringLiteral("Áudio"));
    QVERIFY(tipos()->isEnabled());
    QCOMPARE(foco(), tipos());
    // One heading row and 13 rows for properties, the size kept while there are 13 or fewer. Áudio
    // has none, so the rows are empty here.
    QCOMPARE(grade()->rows(), 14);
    QCOMPARE(grade()->textMatrix(0, 1), QStringLiteral("Propriedade"));
    QCOMPARE(grade()->textMatrix(0, 2), QStringLiteral("Descrição/Valor"));
    // Column 0 carries each property's key, which linhas reads although the clerk does not see it.
    QVERIFY(grade()->isColumnHidden(0));
    QVERIFY(!celula()->isVisible());
    QCOMPARE(ctl("Text2")->maxLength(), 50);
    // Enter moves from the type to the identification, and on to the grid.
    tipos()->setCurrentIndex(1);
    QCOMPARE(linhas(), (QStringList{"Polegadas=", "Cor="}));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl("Text2"));
    // The field drops the apostrophe while typing: "d'avila" arrives as "davila".
    digita(foco(), QStringLiteral("d'avila"));
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("davila"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), grade());
    QTest::keyClick(foco(), Qt::Key_F5); // no F5 here
    QCOMPARE(foco(), grade());
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::aTypeWithoutPropertiesSavesOnlyTheMachine()
{
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    const int tipo = insereEquipamento(QStringLiteral("Teclado"));
    abreCliente(ana);
    abreEditor(true);
    QCOMPARE(grade()->rows(), 14);
    // The grid keeps its 14 rows, but none has a key, so there is no value to save.
    QCOMPARE(linhas(), QStringList());
    grava(); // an empty identification too
    QTRY_VERIFY(!editor().isLoaded());
    QVERIFY_BOXES(boxes);
    // No where clause is needed: the save must have produced the one row in the table.
    const auto t = conexao.query(data::SqlStatement("select ncliente, nequipamento, cidentificacao from "
                                                    "equipamento_cliente"));
    QCOMPARE(t->rows.size(), 1);
    QCOMPARE(t->rows[0][0].toInt(), ana);
    QCOMPARE(t->rows[0][1].toInt(), tipo);
    QCOMPARE(t->rows[0][2].toString(), QString());
    QCOMPARE(conta(QStringLiteral("select count(*) from propriedade_equipamento_cliente")), 0);
}

void TestEquipamentoCliente::moreThanThirteenPropertiesGrowTheGridAndAreAllSaved()
{
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    const int tipo = insereEquipamento(QStringLiteral("Servidor"));
    QStringList nomes, valores;
    for (int i = 1; i <= 16; ++i) {
        nomes << QStringLiteral("Propriedade %1").arg(i);
        // The seventh value is left out, and the others end in a letter outside ASCII to show that
        // such text survives saving and reading.
        valores << (i == 7 ? QString() : QStringLiteral("valor %1 ç").arg(i)); // one left empty
    }
    const QList<int> props = inserePropriedades(tipo, nomes);
    abreCliente(ana);
    abreEditor(true);
    // 16 properties and the heading make 17 rows, more than the usual 14.
    QCOMPARE(grade()->rows(), 17);
    // Row i + 1 belongs to property i, as row 0 is the heading. The empty value is never typed, so
    // its cell editor is not opened at all.
    for (int i = 0; i < 16; ++i)
        if (!valores[i].isEmpty())
            digitaValor(i + 1, valores[i]);
    ctl("Text2")->setFocus(Qt::MouseFocusReason);
    digita(ctl("Text2"), QStringLiteral("Rack 2"));
    grava();
    QTRY_VERIFY(!editor().isLoaded());
    QVERIFY_BOXES(boxes);
    // The query returns a key and not a count; with one machine in the table that number
    // identifies it.
    const int maquina = conta(QStringLiteral("select ncodigo from equipamento_cliente"));
    QCOMPARE(valoresGravados(maquina), par(props, valores)); // the empty one as an empty text
    // Reopened, all of them are there.
    abreEditor(false, maquina);
    QCOMPARE(grade()->rows(), 17);
    QStringList esperado;
    for (int i = 0; i < 16; ++i)
        esperado << nomes[i] + u'=' + valores[i];
    QCOMPARE(linhas(), esperado);
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("Rack 2"));
    QCOMPARE(tipos()->currentText(), QStringLiteral("Servidor"));
}

void TestEquipamentoCliente::anotherTypeDropsTypedValues()
{
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    // Impressora sorts before Monitor, so it is the type selected on opening, and its properties
    // can be filled in at once.
    const int impressora = insereEquipamento(QStringLiteral("Impressora"));
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    const QList<int> pImpressora = inserePropriedades(impressora, {"Marca", "Modelo"});
    const QList<int> pMonitor = inserePropriedades(monitor, {"Polegadas"});
    abreCliente(ana);
    abreEditor(true);
    QCOMPARE(tipos()->currentText(), QStringLiteral("Impressora"));
    digitaValor(1, QStringLiteral("HP"));
    QCOMPARE(linhas(), (QStringList{"Marca=HP", "Modelo="}));
    // Chosen from the keyboard, as a clerk does.
    tipos()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(tipos(), Qt::Key_Down);
    QCOMPARE(tipos()->currentText(), QStringLiteral("Monitor"));
    QCOMPARE(linhas(), QStringList{"Polegadas="});
    QTest::keyClick(tipos(), Qt::Key_Up);
    QCOMPARE(linhas(), (QStringList{"Marca=", "Modelo="})); // what was typed is gone
    // Only Modelo is typed this time. The save must then store Marca as an empty text, which
    // proves that "HP" did not survive the change of type.
    digitaValor(2, QStringLiteral("LaserJet"));
    grava();
    QTRY_VERIFY(!editor().isLoaded());
    const int maquina = conta(QStringLiteral("select ncodigo from equipamento_cliente"));
    QCOMPARE(valor(QStringLiteral("select nequipamento from equipamento_cliente")).toInt(), impressora);
    QCOMPARE(valoresGravados(maquina), par(pImpressora, {"", "LaserJet"}));
    Q_UNUSED(pMonitor)
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::cellEditorLiesOverTheValueCell()
{
    testing::BoxScript boxes;
    const Monitor m = monitorDaAna({"Polegadas", "Cor"}, {"17", "Preto"});
    abreCliente(m.cliente);
    abreEditor(false, m.maquina);
    // Enter on the value: the box over the cell, holding its text, all of it selected.
    clicaCelula(grade(), 2, 2);
    QTest::keyClick(grade(), Qt::Key_Return);
    QVERIFY(celula()->isVisible());
    QCOMPARE(foco(), celula());
    QCOMPARE(celula()->text(), QStringLiteral("Preto"));
    QCOMPARE(celula()->selectedText(), QStringLiteral("Preto"));
    // cellRect is measured within the grid, while the box's geometry is measured within its own
    // parent. The cell's corner is therefore mapped to the window before the two rectangles are
    // compared.
    const QRect sobre(grade()->mapTo(editor().window(), grade()->cellRect().topLeft()), grade()->cellRect().size());
    QCOMPARE(celula()->geometry(), sobre);
    QCOMPARE(celula()->font(), grade()->font());
    QVERIFY(!celula()->hasFrame());
    // The apostrophe cannot be typed here either; Enter writes the cell.
    digita(celula(), QStringLiteral("cinza d'água"));
    QTest::keyClick(celula(), Qt::Key_Return);
    QVERIFY(!celula()->isVisible());
    QCOMPARE(foco(), grade());
    QCOMPARE(linhas(), (QStringList{"Polegadas=17", "Cor=cinza dágua"}));
    QVERIFY(editor().window()->isVisible());
    grava();
    QTRY_VERIFY(!editor().isLoaded());
    // Polegadas was never opened for editing and must come back as the 17 it had.
    QCOMPARE(valoresGravados(m.maquina), par(m.props, {"17", "cinza dágua"}));
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::cellEditorOpensOnlyOnAValue_data()
{
    // With two properties, rows 1 and 2 are filled and row 5 is empty. Column 1 is the name and
    // column 2 the value, so `abre` is true only for a filled row at column 2, whether reached by
    // Enter or by double click.
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<bool>("duplo");
    QTest::addColumn<bool>("abre");
    QTest::newRow("Enter on a value") << 1 << 2 << false << true;
    QTest::newRow("double click on a value") << 1 << 2 << true << true;
    QTest::newRow("Enter on a property's name") << 1 << 1 << false << false;
    QTest::newRow("double click on a property's name") << 1 << 1 << true << false;
    QTest::newRow("Enter on an empty row") << 5 << 2 << false << false;
    QTest::newRow("double click on an empty row") << 5 << 2 << true << false;
}

void TestEquipamentoCliente::cellEditorOpensOnlyOnAValue()
{
    QFETCH(int, linha);
    QFETCH(int, coluna);
    QFETCH(bool, duplo);
    QFETCH(bool, abre);
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    inserePropriedades(insereEquipamento(QStringLiteral("Monitor")), {"Polegadas", "Cor"});
    abreCliente(ana);
    abreEditor(true);
    // A double click has to open the box by itself. A single click only chooses the cell, and the
    // Enter below makes the attempt.
    clicaCelula(grade(), linha, coluna, duplo);
    if (!duplo)
        QTest::keyClick(grade(), Qt::Key_Return);
    QCOMPARE(celula()->isVisible(), abre);
    // The cast gives both branches of the conditional a common pointer type; a line edit and the
    // grid have none otherwise. Where the box does not open, the focus must still be on the grid.
    QCOMPARE(foco(), abre ? static_cast<QWidget *>(celula()) : grade()); // Enter does not move on from the grid
    QVERIFY(editor().window()->isVisible());
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::cellEditorLeftOtherwiseDropsItsText_data()
{
    // `como` selects the branch in the test, and the row names are what a failure report prints.
    // Enter and Esc have tests of their own.
    QTest::addColumn<QString>("como");
    QTest::newRow("a click on the identification") << QStringLiteral("clique");
    QTest::newRow("Tab") << QStringLiteral("tab");
    QTest::newRow("the grid scrolled") << QStringLiteral("rolagem");
    QTest::newRow("a click on Gravar") << QStringLiteral("gravar");
}

void TestEquipamentoCliente::cellEditorLeftOtherwiseDropsItsText()
{
    QFETCH(QString, como);
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    QStringList nomes;
    // Twenty properties make 21 rows, so that the grid has something to scroll for the "rolagem"
    // row.
    for (int i = 1; i <= 20; ++i)
        nomes << QStringLiteral("P%1").arg(i);
    const QList<int> props = inserePropriedades(insereEquipamento(QStringLiteral("Servidor")), nomes);
    abreCliente(ana);
    abreEditor(true);
    // The first text is confirmed with Enter and reaches the cell. The second is typed into the
    // reopened box and left there, so the cell must keep "guardado".
    digitaValor(1, QStringLiteral("guardado"));
    clicaCelula(grade(), 1, 2, true);
    digita(celula(), QStringLiteral("perdido"));
    if (como == QLatin1String("clique"))
        QTest::mouseClick(ctl("Text2"), Qt::LeftButton);
    else if (como == QLatin1String("tab"))
        QTest::keyClick(celula(), Qt::Key_Tab);
    else if (como == QLatin1String("rolagem"))
        grade()->verticalScrollBar()->setValue(grade()->verticalScrollBar()->value() + 3);
    else
        grava();
    // After a save the window is gone and the grid can no longer be read, so the result is taken
    // from the database. The first entry belongs to P1, whose property has the lowest key.
    if (como == QLatin1String("gravar")) {
        QTRY_VERIFY(!editor().isLoaded());
        const int maquina = conta(QStringLiteral("select ncodigo from equipamento_cliente"));
        QCOMPARE(valoresGravados(maquina).first(), QString::number(props[0]) + QStringLiteral("=guardado"));
    } else {
        QVERIFY(!celula()->isVisible());
        QCOMPARE(grade()->textMatrix(1, 2), QStringLiteral("guardado"));
        // The box is emptied as well as hidden, so the dropped text is not left behind in it.
        QCOMPARE(celula()->text(), QString());
    }
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::escInTheCellEditorOnlyHidesIt()
{
    testing::BoxScript boxes;
    const Monitor m = monitorDaAna({"Polegadas"}, {"17"});
    abreCliente(m.cliente);
    abreEditor(false, m.maquina);
    clicaCelula(grade(), 1, 2, true);
    digita(celula(), QStringLiteral("19"));
    // This Esc is used up by the cell editor: the window must remain open and the cell must keep
    // 17.
    QTest::keyClick(celula(), Qt::Key_Escape);
    QVERIFY(editor().window()->isVisible());
    QVERIFY(!celula()->isVisible());
    QCOMPARE(foco(), grade());
    QCOMPARE(grade()->textMatrix(1, 2), QStringLiteral("17"));
    // Esc anywhere else is "&Sair": the window closes and nothing is written.
    digitaValor(1, QStringLiteral("21"));
    QCOMPARE(grade()->textMatrix(1, 2), QStringLiteral("21"));
    QTest::keyClick(grade(), Qt::Key_Escape);
    QTRY_VERIFY(!editor().isLoaded());
    QCOMPARE(valoresGravados(m.maquina), par(m.props, {"17"}));
    QVERIFY_BOXES(boxes);
}

// Type, identification, the values and "&Gravar" without the mouse: Enter
// moves on, the arrows walk the grid, Enter opens and closes the cell editor.
void TestEquipamentoCliente::aMachineFromTheKeyboardAlone()
{
    testing::BoxScript boxes;
    const int ana = insereCliente(QStringLiteral("Ana"));
    // Áudio sorts first and is selected on opening, so one Down arrow is needed to reach Monitor.
    insereEquipamento(QStringLiteral("Áudio"));
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    const QList<int> props = inserePropriedades(monitor, {"Polegadas", "Cor"});
    abreCliente(ana);
    abreEditor(true);
    QCOMPARE(foco(), tipos());
    QTest::keyClick(foco(), Qt::Key_Down);
    QCOMPARE(tipos()->currentText(), QStringLiteral("Monitor"));
    QTest::keyClick(foco(), Qt::Key_Return);
    // The text goes to whatever has the focus. It reaches the identification only if the Enter
    // before it moved on from the type.
    digita(foco(), QStringLiteral("LG Flatron"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), grade());
    // The grid starts on the property's name (the key column is fixed): Right goes to the value.
    QCOMPARE(grade()->col(), 1);
    QTest::keyClick(foco(), Qt::Key_Right);
    QCOMPARE(grade()->col(), 2);
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), celula());
    digita(foco(), QStringLiteral("19"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), grade());
    // Closing the box leaves the current column at 2, so Down lands on the value of Cor and Enter
    // opens it without another Right.
    QTest::keyClick(foco(), Qt::Key_Down);
    QTest::keyClick(foco(), Qt::Key_Return);
    digita(foco(), QStringLiteral("Preto"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(linhas(), (QStringList{"Polegadas=19", "Cor=Preto"}));
    // Alt+G is the mnemonic of "&Gravar", which saves without leaving the keyboard.
    QTest::keyClick(foco(), Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(!editor().isLoaded());
    QVERIFY_BOXES(boxes);
    QCOMPARE(valor(QStringLiteral("select cidentificacao from equipamento_cliente where ncliente = ?"), {ana})
                 .toString(),
             QStringLiteral("LG Flatron"));
    const int maquina = valor(QStringLiteral("select ncodigo from equipamento_cliente")).toInt();
    QCOMPARE(valoresGravados(maquina), par(props, {"19", "Preto"}));
}

void TestEquipamentoCliente::savingTwiceLeavesOneValueRowPerProperty()
{
    testing::BoxScript boxes;
    const Monitor m = monitorDaAna({"Polegadas", "Cor"}, {"17", "Preto"});
    // A second machine of the same type with its own value for the same property. Saving the first
    // must leave this row alone.
    const int outra = insereMaquina(m.cliente, m.tipo, QStringLiteral("Outra"));
    insereValor(outra, m.props[0], QStringLiteral("15"));
    abreCliente(m.cliente);
    // Each round loads the saved machine, changes Cor and saves. If a save added rows without
    // replacing the old ones, the comparison after the loop would find more than two; it must find
    // 17 and the last colour, Cinza.
    for (const QString &cor : {QStringLiteral("Branco"), QStringLiteral("Cinza")}) {
        abreEditor(false, m.maquina);
        clicaCelula(grade(), 2, 2, true);
        digita(celula(), cor);
        QTest::keyClick(celula(), Qt::Key_Return);
        grava();
        QTRY_VERIFY(!editor().isLoaded());
    }
    QCOMPARE(valoresGravados(m.maquina), par(m.props, {"17", "Cinza"}));
    QCOMPARE(valoresGravados(outra), QStringList{QString::number(m.props[0]) + QStringLiteral("=15")});
    // The owner and the type are not rewritten.
    QCOMPARE(valor(QStringLiteral("select ncliente from equipamento_cliente where ncodigo = ?"), {m.maquina}).toInt(),
             m.cliente);
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento_cliente")), 2);
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::aPropertyAddedLaterIsNotListed()
{
    testing::BoxScript boxes;
    const Monitor m = monitorDaAna({"Polegadas"}, {"17"});
    // The type now has two properties, but the machine has a stored value for one. A saved machine
    // must list just the one it was saved with, and saving it again must not create a row for Cor.
    inserePropriedades(m.tipo, {"Cor"}); // added to the type after the machine was saved
    abreCliente(m.cliente);
    abreEditor(false, m.maquina);
    QCOMPARE(linhas(), QStringList{"Polegadas=17"});
    grava();
    QTRY_VERIFY(!editor().isLoaded());
    QCOMPARE(valoresGravados(m.maquina), par(m.props, {"17"}));
    QVERIFY_BOXES(boxes);
}

void TestEquipamentoCliente::noTypeAtAllIsRefused()
{
    testing::BoxScript boxes;
    // Expected before the window opens, although the box appears only when the save is tried;
    // opening without types must raise none.
    boxes.expect(SemTipo);
    const int ana = insereCliente(QStringLiteral("Ana"));
    abreCliente(ana);
    abreEditor(true);
    QCOMPARE(tipos()->count(), 0);
    QCOMPARE(grade()->rows(), 14);
    // An identification is filled in, so the missing type is the one thing the save can complain
    // about.
    ctl("Text2")->setFocus(Qt::MouseFocusReason);
    digita(ctl("Text2"), QStringLiteral("HP"));
    grava();
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QCOMPARE(boxes.shown().first().title, Titulo);
    QVERIFY(editor().window()->isVisible());
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento_cliente")), 0);
}

void TestEquipamentoCliente::aTypeOrPropertyDeletedElsewhereIsNotFound_data()
{
    QTest::addColumn<bool>("tipo"); // the type itself, or one of its properties
    QTest::newRow("the type") << true;
    QTest::newRow("a property") << false;
}

// Another workstation deletes what the new machine names while the editor is open.
void TestEquipamentoCliente::aTypeOrPropertyDeletedElsewhereIsNotFound()
{
    QFETCH(bool, tipo);
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Registro não localizado!"));
    const int ana = insereCliente(QStringLiteral("Ana"));
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    const QList<int> props = inserePropriedades(monitor, {"Polegadas", "Cor"});
    abreCliente(ana);
    abreEditor(true);
    digitaValor(1, QStringLiteral("19"));
    // A connection of its own plays the other workstation, so the deletes do not pass through the
    // program's connection or its open window.
    data::Connection outra;
    banco().connectWorkstation(outra);
    if (tipo) {
        // The properties go before the type because they refer to it.
        outra.execute(data::SqlStatement("delete from propriedade where nequipamento = ?", {monitor}));
        outra.execute(data::SqlStatement("delete from equipamento where ncodigo = ?", {monitor}));
    } else {
        // Removes Cor, for which nothing was typed. The save writes a row for an empty value too,
        // so it must still run into the missing property.
        outra.execute(data::SqlStatement("delete from propriedade where ncodigo = ?", {props[1]}));
    }
    grava();
    // Not the refusal of a delete: what the machine names is not there, and nothing was written.
    QVERIFY_BOXES(boxes);
    QVERIFY(editor().window()->isVisible());
    // In the property case the type still exists, so the machine's own row could have been
    // written. It must be gone again once the value is refused.
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento_cliente")), 0);
    QCOMPARE(conta(QStringLiteral("select count(*) from propriedade_equipamento_cliente")), 0);
}

void TestEquipamentoCliente::aFailingSaveWritesNothing_data()
{
    QTest::addColumn<bool>("novo");
    QTest::newRow("a new machine") << true;
    QTest::newRow("a saved machine") << false;
}

void TestEquipamentoCliente::aFailingSaveWritesNothing()
{
    // The database refuses one value of the save, after the machine's own
    // statement and the other values were accepted.
    QFETCH(bool, novo);
    // The trigger refuses a value row whose text is exactly "recusado" and lets the others
    // through. The message is placed between two {ini} marks, and the box is expected to show only
    // the text between them.
    conexao.execute(data::SqlStatement(
        "create trigger recusa_valor for propriedade_equipamento_cliente before insert as begin "
        "if (new.cvalor = 'recusado') then exception e_regra '{ini}Valor recusado pelo banco.{ini}'; end"));
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Valor recusado pelo banco."));
    const int ana = insereCliente(QStringLiteral("Ana"));
    const int tipo = insereEquipamento(QStringLiteral("Monitor"));
    // Three properties, with the refused text going into the third, so that the first two have
    // already been accepted when the save fails.
    const QList<int> props = inserePropriedades(tipo, {"Polegadas", "Cor", "Marca"});
    int lg = 0;
    // A saved machine starts with "antigo 0", "antigo 1" and "antigo 2", which must all be back
    // after the failure.
    if (!novo) {
        lg = insereMaquina(ana, tipo, QStringLiteral("LG"));
        for (int i = 0; i < 3; ++i)
            insereValor(lg, props[i], QStringLiteral("antigo %1").arg(i));
    }
    abreCliente(ana);
    abreEditor(novo, lg);
    ctl("Text2")->setFocus(Qt::MouseFocusReason);
    // Replaces "LG" on the saved machine; on a new one the field is empty and this changes
    // nothing.
    ctl("Text2")->selectAll();
    digita(ctl("Text2"), QStringLiteral("Trocada"));
    digitaValor(1, QStringLiteral("19"));
    digitaValor(3, QStringLiteral("recusado"));
    grava();
    QVERIFY_BOXES(boxes);
    // The window stays, with what was typed, and the database is as it was.
    QVERIFY(editor().window()->isVisible());
    // Row 2 was not touched, so Cor shows what it had on opening: empty for the new machine,
    // "antigo 1" for the saved one.
    QCOMPARE(linhas(), (QStringList{"Polegadas=19", novo ? "Cor=" : "Cor=antigo 1", "Marca=recusado"}));
    if (novo) {
        QCOMPARE(conta(QStringLiteral("select count(*) from equipamento_cliente")), 0);
        QCOMPARE(conta(QStringLiteral("select count(*) from propriedade_equipamento_cliente")), 0);
    } else {
        // The identification belongs to the machine's own statement. Finding "LG" again shows that
        // this change was undone along with the values.
        QCOMPARE(valor(QStringLiteral("select cidentificacao from equipamento_cliente where ncodigo = ?"), {lg})
                     .toString(),
                 QStringLiteral("LG"));
        QCOMPARE(valoresGravados(lg), par(props, {"antigo 0", "antigo 1", "antigo 2"}));
    }
    // Mended, the same save goes through, once.
    digitaValor(3, QStringLiteral("aceito"));
    grava();
    QTRY_VERIFY(!editor().isLoaded());
    const int maquina = novo ? conta(QStringLiteral("select ncodigo from equipamento_cliente")) : lg;
    // One machine in both rows: the failed attempt left nothing behind that would turn the second
    // save into a duplicate.
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento_cliente")), 1);
    QCOMPARE(valoresGravados(maquina), par(props, {"19", novo ? "" : "antigo 1", "aceito"}));
    QCOMPARE(valor(QStringLiteral("select cidentificacao from equipamento_cliente")).toString(),
             QStringLiteral("Trocada"));
    // The box from the failed save is the only one; the second save must not raise another.
    QCOMPARE(boxes.shown().size(), 1);
}

void TestEquipamentoCliente::aMachineThatIsGoneIsNotOpened()
{
    // Deleted at another workstation after the list showed it.
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Registro não localizado!"));
    // A type exists, so the box must come from the missing machine and not from an empty type
    // list.
    insereEquipamento(QStringLiteral("Monitor"));
    editor().binclusao = false;
    // No machine is inserted in this test, so key 77 stands for one that was deleted.
    editor().nCodigoEquipamentoCliente = 77;
    // Opened modally with no timer to close it, so the call has to come back by itself: the window
    // reports the missing record and is not left loaded.
    editor().showModal();
    QVERIFY(!editor().isLoaded());
    QVERIFY_BOXES(boxes);
}

// Generates a main that creates the application and runs the slots. The moc file included after it
// is needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestEquipamentoCliente)
#include "tst_equipamento_cliente.moc"
