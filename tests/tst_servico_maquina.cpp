// The service history of a client machine and its picker, driven as a clerk
// drives them. The picker: a client's machines listed by type, "&Aceitar" and
// a double click handing the key back, every other way out handing back 0,
// "Mostrar" without a client, a client without machines, the list emptied by
// a change of the client. The history: the machine and owner lines from the
// code (typed, pasted or picked), only that machine's services in saved
// orders, "&Ver ordem" into the order window, and report 005 printed and
// read back from its PDF (an owner and a shop with an apostrophe).

#include "RoteiroJanelas.h"
#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/FrmPrincipal.h"
#include "frame/Inicio.h"
#include "frame/Rotinas.h"
#include "registrations/FrmConsultaClientes.h"
#include "report/ReportDocument.h"
#include "workflow/FrmConsEquipamentoCliente.h"
#include "workflow/FrmConsultaServicoMaquina.h"
#include "workflow/FrmOrdem.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using data::Decimal;
using namespace testing;

namespace {

// The apostrophe is the point of this name: init stores it in estabelecimento, the report formula
// must carry it doubled, and the printed page must show it single again.
const QString NomeOficina = QStringLiteral("Oficina do Zé D'Ávila");
// Used for both of her names, so checks on Maria cannot tell the two columns apart; Zé's record
// does that. Her apostrophe goes through the owner line, the formula and the PDF.
const QString Maria = QStringLiteral("Maria D'Ávila");

// The windows are fetched through forms::instance at each use, so the tests drive the same objects
// the program opens and can still ask isLoaded() after a window has been unloaded.
FrmConsEquipamentoCliente &picker() { return forms::instance<FrmConsEquipamentoCliente>(); }
FrmConsultaServicoMaquina &historico() { return forms::instance<FrmConsultaServicoMaquina>(); }
// The report control belongs to the main window, and its formulas, file name and selection stay
// readable after the preview has closed. The report tests rely on that to inspect and export what
// was printed.
report::ReportControl &cr() { return forms::instance<FrmPrincipal>().cr; }

// Takes the plain form with a dot, such as "1234.5", which the windows then show as "R$ 1.234,50".
// A literal that does not parse is a mistake in the test data, so it ends the program instead of
// failing one test.
Decimal reais(const char *plain)
{
    Decimal d;
    if (!Decimal::parse(QString::fromLatin1(plain), &d))
        qFatal("not a decimal: %s", plain);
    return d;
}

// Stores an order with a value of 0 whatever its items cost. The totals expected in the report
// must therefore come from the items and not from this column. Returns the key the database
// generated.
int ordem(int cliente, QDate data)
{
    return insere("insert into ordem (ncliente, ddata, thora, nvalor, cobs, ncondicao, nconcluida) values "
                  "(?, ?, '09:30:00', 0, '', 1, 1) returning ncodigo",
                  {cliente, data});
}

// Adds one service to an order. The machine belongs to the item and not to the order, so one order
// can hold services of several machines. The new item's key is dropped, as the tests find items by
// order and text.
void item(int ordem, int maquina, const QString &servico, const char *valor, int tecnico)
{
    insere("insert into item_ordem (nordem, nequipamento_cliente, cservico, nvalor, ntecnico) values "
           "(?, ?, ?, ?, ?) returning ncodigo",
           {ordem, maquina, servico, reais(valor), tecnico});
}

// MIRVANTA_REPORT_OUT keeps a picture of the window there, to look at.
void guarda(QWidget *janela, const QString &nome)
{
    // With the variable unset nothing is written. The result of the save is not checked, so a
    // folder that does not exist loses the picture without failing the test.
    const QString pasta = qEnvironmentVariable("MIRVANTA_REPORT_OUT");
    if (!pasta.isEmpty())
        janela->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

// Answers the modal window that opens next with `passo`, and closes it if the step left it open.
void quandoAbrir(std::function<void(QWidget *)> passo, QString *aberta = nullptr)
{
    // Must be called before the action that opens the window: that action blocks in the modal
    // window's own event loop, and the zero timer fires there. The step and `aberta` are used at
    // that later moment, so whatever they refer to must still be alive then.
    QTimer::singleShot(0, [passo = std::move(passo), aberta] {
        QWidget *modal = modalAtivo();
        // Records the window's object name, or an empty string when no modal window was open, so
        // that a caller comparing names also notices a window that never came up.
        if (aberta)
            *aberta = modal ? modal->objectName() : QString();
        // Without a modal window the step is skipped silently. A test notices only through its own
        // later checks.
        if (!modal)
            return;
        // The step may close the window, and closing may destroy it. The guarded pointer turns
        // null in that case, where a plain one would dangle.
        QPointer<QWidget> janela(modal);
        passo(modal);
        // A window left open would keep the caller waiting in the modal loop for good, for
        // instance after a check inside the step failed and returned early. It is closed only
        // while it is still the active modal window.
        if (janela && QApplication::activeModalWidget() == janela)
            janela->close();
    });
}

} // namespace

// Each test starts from the data init stores: three clients, four machines and four orders,
// arranged so that a listing by the wrong client, machine or order state shows up as an extra or
// misplaced row. The tests type and click as a clerk would, then read the grid, the text boxes,
// the global codigo_consulta through which the picker answers, or the main window's report
// control. cleanup unloads the windows whatever the outcome, so a failed test does not leave one
// open for the next.
class TestServicoMaquina : public ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // The picker.
    void pickerListsTheClientsMachinesByType();
    void pickerAcceptHandsTheKeyBack_data();
    void pickerAcceptHandsTheKeyBack();
    void pickerLeftWithoutChoiceHandsBackZero_data();
    void pickerLeftWithoutChoiceHandsBackZero();
    void pickerShowWithoutClient();
    void pickerClientWithoutMachines();
    void pickerChangeOfClientEmptiesTheList();
    void pickerKeys();

    // The history.
    void historyListsOnlyThatMachine();
    void historyLongMachineIsReadFromItsStart();
    void historyCodeNamingNoMachine_data();
    void historyCodeNamingNoMachine();
    void historyTypingEmptiesTheList();
    void historyMachineWithoutServices();
    void historyOpensTheOrder_data();
    void historyOpensTheOrder();
    void historyPickerChoiceFillsTheBoxes_data();
    void historyPickerChoiceFillsTheBoxes();
    void historyKeys();
    void historyRefusedListingIsTold();
    void historyPrintsReport005();
    void historyReportOfMachineWithoutServices();
    void mainWindowOpensTheHistory();

private:
    // Types the machine's code into the history and leaves the box.
    void informaMaquina(int codigo);
    // Types the client's code into the picker, leaves the box and clicks "Mostrar".
    void listaCliente(int cliente);

    // Client keys as the database generated them; init sets them again for every test and data
    // row. The third client owns no machine.
    int m_ze = 0, m_maria = 0, m_semMaquinas = 0;
    // Machine keys. Maria owns the Dell, the HP and the Samsung monitor, and Zé owns the LG, which
    // is a monitor too.
    int m_dell = 0, m_hp = 0, m_lg = 0, m_monitorMaria = 0;
    // Order keys. m_o1 holds two Dell services with an HP one between them, m_o2 holds one Dell
    // service, m_emDigitacao a Dell service that must stay hidden, and m_doZe a service on the LG.
    int m_o1 = 0, m_o2 = 0, m_emDigitacao = 0, m_doZe = 0;
};

void TestServicoMaquina::init()
{
    ProgramTest::init();
    const char *cliente = "insert into cliente (cfantasia, crazao, ncidade) values (?, ?, 1) returning ncodigo";
    // His two names differ on purpose: the owner line expected later ends in "Oficina do Zé",
    // which shows that it is built from cfantasia and not from crazao.
    m_ze = insere(cliente, {QStringLiteral("Oficina do Zé"), QStringLiteral("Zé")});
    m_maria = insere(cliente, {Maria, Maria});
    m_semMaquinas = insere(cliente, {QStringLiteral("Sem Máquinas"), QStringLiteral("Sem Máquinas")});
    const int notebook = insereEquipamento(QStringLiteral("Notebook"));
    const int impressora = insereEquipamento(QStringLiteral("Impressora laser"));
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    // Registered in an order other than their types'.
    m_dell = insereMaquina(m_maria, notebook, QStringLiteral("Dell 14 série BR-77"));
    m_monitorMaria = insereMaquina(m_maria, monitor, QStringLiteral("Samsung 24"));
    m_hp = insereMaquina(m_maria, impressora, QStringLiteral("HP 1020"));
    // Same type as Maria's Samsung but another owner, so a picker that listed by type without
    // filtering by client would show one row too many.
    m_lg = insereMaquina(m_ze, monitor, QStringLiteral("LG 19"));
    const char *tecnico = "insert into tecnico (cfantasia, ncidade, ncomissao) values (?, 1, 10) returning ncodigo";
    const int marcio = insere(tecnico, {QStringLiteral("Márcio Técnico")});
    const int ana = insere(tecnico, {QStringLiteral("Ana Paula")});

    m_o1 = ordem(m_maria, QDate(2013, 2, 15));
    // The HP service sits between the two Dell ones in the same order. The history of the Dell
    // must skip it and still list this order twice.
    item(m_o1, m_dell, QStringLiteral("Troca de teclado"), "120", marcio);
    item(m_o1, m_hp, QStringLiteral("Troca do rolo"), "150", ana);
    item(m_o1, m_dell, QStringLiteral("Limpeza interna"), "1234.5", ana);
    // A later order dated before the first: the list goes by order number.
    m_o2 = ordem(m_maria, QDate(2013, 1, 10));
    item(m_o2, m_dell, QStringLiteral("Formatação"), "60.5", marcio);
    // An order being entered: still owned by client 1, its item already stored.
    m_emDigitacao = ordem(1, QDate(2013, 3, 1));
    item(m_emDigitacao, m_dell, QStringLiteral("Em digitação"), "99", marcio);
    m_doZe = ordem(m_ze, QDate(2013, 3, 2));
    item(m_doZe, m_lg, QStringLiteral("Troca da fonte"), "80", marcio);

    // The program folder holds the report files, as installed.
    define_pasta_programa(banco().folder());
    // QFile::copy does not create folders, so the relatorio folder has to exist first. The copy
    // also refuses to overwrite, so a report file already in place would fail the check below.
    QDir().mkpath(banco().folder() + QStringLiteral("/relatorio"));
    QVERIFY(QFile::copy(QStringLiteral(MIRVANTA_SOURCE_DIR "/relatorio/005.rpt"),
                        banco().folder() + QStringLiteral("/relatorio/005.rpt")));
    // Has to come before the main window is loaded: the name is read at load, and a later update
    // would leave the old name in the report formulas.
    conexao.execute(data::SqlStatement("update estabelecimento set cfantasia = ? where ncodigo = 1", {NomeOficina}));
    forms::instance<FrmPrincipal>().load(); // reads the shop's name and the footer
}

void TestServicoMaquina::cleanup()
{
    // While the windows unload, any message box gets a default response from this function, so
    // none waits for a clerk. The empty responder set further down takes it out again.
    forms::msg::setResponder([](const forms::msg::Box &) { return forms::msg::Response{}; });
    forms::instance<FrmOrdem>().unload();
    forms::instance<FrmConsultaClientes>().unload();
    // Unloading is asked for whether or not the test opened the window, because a test that failed
    // half way may have left it loaded.
    picker().unload();
    historico().unload();
    forms::instance<FrmPrincipal>().unload();
    forms::msg::setResponder({});
    // Undoes the folder set in init, so the path of this test's database folder does not stay
    // behind as the program folder.
    define_pasta_programa(QString());
    ProgramTest::cleanup();
}

void TestServicoMaquina::listaCliente(int cliente)
{
    // The picker must already be shown. Tab leaves the code box, which is what looks the client up
    // and fills Text8; only the click on "Mostrar" fills the list. Nothing is returned: callers
    // read Grid1 afterwards.
    preenche(picker(), "Text4", QString::number(cliente));
    QTest::keyClick(ctl(picker(), "Text4"), Qt::Key_Tab);
    QTest::mouseClick(ctl<QPushButton>(picker(), "Command1"), Qt::LeftButton);
}

void TestServicoMaquina::informaMaquina(int codigo)
{
    // The history must already be shown. Leaving the box with Tab fills the machine line (Text4)
    // and the owner line (Text1). The list stays as it is until "&Mostrar" is clicked.
    preenche(historico(), "Text3", QString::number(codigo));
    QTest::keyClick(ctl(historico(), "Text3"), Qt::Key_Tab);
}

void TestServicoMaquina::pickerListsTheClientsMachinesByType()
{
    // No box is scripted, so the QVERIFY_BOXES at the end holds the window to showing no message
    // at all. Most tests here use an empty script in this way.
    BoxScript boxes;
    mostra(picker());
    QCOMPARE(picker().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(ctl<QLabel>(picker(), "CabecalhoTexto")->text(), QStringLiteral("Consulta equipamentos do cliente"));
    forms::Grid *g = ctl<forms::Grid>(picker(), "Grid1");
    // One heading row, row 0, plus eleven rows for machines. The number stays at 12 after three
    // machines are listed, as unused rows are kept blank and not removed.
    QCOMPARE(g->rows(), 12);
    const QStringList titulos{"Código", "Descrição", "Identificação"};
    const QList<int> larguras{1500, 3600, 2300};
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(g->textMatrix(0, c), titulos[c]);
        QCOMPARE(g->colWidth(c), larguras[c]);
    }
    // No row buttons but "&Aceitar".
    QCOMPARE(ctl<QPushButton>(picker(), "Command4")->text(), QStringLiteral("&Aceitar"));
    QCOMPARE(ctl<QPushButton>(picker(), "Command2")->text(), QStringLiteral("&Sair"));
    QCOMPARE(picker().window()->findChildren<QPushButton *>().size(), 4); // "...", "Mostrar", "&Aceitar", "&Sair"
    listaCliente(m_maria);
    QCOMPARE(ctl(picker(), "Text8")->text(), Maria);
    // Ordered by the type's description: Impressora laser, Monitor, Notebook. They were registered
    // as Dell, Samsung, HP, so a list in key order would come out differently and fail here.
    QCOMPARE(listados(g), (QList<int>{m_hp, m_monitorMaria, m_dell}));
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("Impressora laser"));
    QCOMPARE(g->textMatrix(1, 2), QStringLiteral("HP 1020"));
    QCOMPARE(g->textMatrix(3, 1), QStringLiteral("Notebook"));
    QCOMPARE(g->textMatrix(3, 2), QStringLiteral("Dell 14 série BR-77"));
    QCOMPARE(g->rows(), 12);
    guarda(picker().window(), QStringLiteral("FrmConsEquipamentoCliente"));
    QCOMPARE(foco(), static_cast<QWidget *>(g));
    QVERIFY_BOXES(boxes);
}

void TestServicoMaquina::pickerAcceptHandsTheKeyBack_data()
{
    QTest::addColumn<bool>("duplo");
    QTest::newRow("&Aceitar") << false;
    QTest::newRow("double click") << true;
}

// The step is queued first because showModal returns only once the window has closed. Everything
// the clerk does happens inside that call, and the key is read after it.
void TestServicoMaquina::pickerAcceptHandsTheKeyBack()
{
    QFETCH(bool, duplo);
    BoxScript boxes;
    codigo_consulta = 0;
    int devolvido = -1;
    quandoAbrir([&](QWidget *) {
        listaCliente(m_maria);
        forms::Grid *g = ctl<forms::Grid>(picker(), "Grid1");
        // Row 3 is the Dell, the last of the three by type. A double click accepts on its own,
        // while a single click only selects the row and needs "&Aceitar" after it.
        clicaLinha(g, 3, duplo);
        if (!duplo)
            QTest::mouseClick(ctl<QPushButton>(picker(), "Command4"), Qt::LeftButton);
    });
    picker().showModal();
    devolvido = codigo_consulta;
    QCOMPARE(devolvido, m_dell);
    QVERIFY(!picker().isLoaded());
    QVERIFY_BOXES(boxes);
}

void TestServicoMaquina::pickerLeftWithoutChoiceHandsBackZero_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("&Sair") << "sair";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "fechar";
    QTest::newRow("close box after a client picked in the client search") << "busca";
}

void TestServicoMaquina::pickerLeftWithoutChoiceHandsBackZero()
{
    QFETCH(QString, como);
    BoxScript boxes;
    // Starts from a value that is neither 0 nor a key the test picks, so the 0 found at the end
    // proves that leaving the window wrote it.
    codigo_consulta = 77;
    quandoAbrir([&](QWidget *janela) {
        // Two modal windows are nested here: this step runs inside the picker and queues a second
        // step for the client search, which opens when Command3 is clicked. That click returns
        // only when the search has closed.
        if (como == QLatin1String("busca")) {
            // The client search hands Maria back: the code box takes her, the list still waits for "Mostrar".
            quandoAbrir([&](QWidget *busca) {
                auto *g = busca->findChild<forms::Grid *>(QStringLiteral("Grid1"));
                // Row 0 is the heading, so the position in the list is shifted by one: a client at
                // index 1 is in row 2.
                g->setRow(int(listados(g).indexOf(m_maria)) + 1);
                QTest::mouseClick(busca->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
            });
            QTest::mouseClick(ctl<QPushButton>(picker(), "Command3"), Qt::LeftButton);
            QCOMPARE(ctl(picker(), "Text4")->text(), QString::number(m_maria));
            QCOMPARE(ctl(picker(), "Text8")->text(), Maria);
            QVERIFY(listados(ctl<forms::Grid>(picker(), "Grid1")).isEmpty());
            // The client search answers through the same global as the picker, so at this moment
            // it holds a client's key. Closing the picker has to put 0 there, or its caller would
            // take Maria's key for a machine's.
            QCOMPARE(codigo_consulta, m_maria);
            janela->close();
            return;
        }
        listaCliente(m_maria);
        // A row is selected before leaving, to show that a selection alone hands nothing back
        // without being accepted.
        clicaLinha(ctl<forms::Grid>(picker(), "Grid1"), 1);
        if (como == QLatin1String("sair"))
            QTest::mouseClick(ctl<QPushButton>(picker(), "Command2"), Qt::LeftButton);
        else if (como == QLatin1String("esc"))
            QTest::keyClick(foco(), Qt::Key_Escape);
        else
            janela->close();
    });
    picker().showModal();
    QCOMPARE(codigo_consulta, 0);
    QVERIFY(!picker().isLoaded());
    QVERIFY_BOXES(boxes);
}

// With the code box empty, "Mostrar" only tells the clerk what is lacking: the list stays empty
// and the window stays open for another try.
void TestServicoMaquina::pickerShowWithoutClient()
{
    BoxScript boxes;
    boxes.expect(QStringLiteral("Informe o cliente!"));
    mostra(picker());
    QTest::mouseClick(ctl<QPushButton>(picker(), "Command1"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().title, QStringLiteral("Quendra - Tivarel"));
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QVERIFY(listados(ctl<forms::Grid>(picker(), "Grid1")).isEmpty());
    QVERIFY(picker().window()->isVisible());
}

void TestServicoMaquina::pickerClientWithoutMachines()
{
    BoxScript boxes;
    // A marker value. It must still be 5 after both attempts to accept, since the picker writes
    // neither a key nor 0 while it stays open.
    codigo_consulta = 5;
    mostra(picker());
    listaCliente(m_semMaquinas);
    forms::Grid *g = ctl<forms::Grid>(picker(), "Grid1");
    QCOMPARE(ctl(picker(), "Text8")->text(), QStringLiteral("Sem Máquinas"));
    QVERIFY(listados(g).isEmpty());
    QCOMPARE(g->rows(), 12);
    QCOMPARE(g->textMatrix(0, 1), QStringLiteral("Descrição"));
    // Nothing to accept: the window stays open and hands nothing back yet.
    clicaLinha(g, 1, true);
    QTest::mouseClick(ctl<QPushButton>(picker(), "Command4"), Qt::LeftButton);
    QVERIFY(picker().isLoaded() && picker().window()->isVisible());
    QCOMPARE(codigo_consulta, 5);
    QVERIFY_BOXES(boxes);
}

void TestServicoMaquina::pickerChangeOfClientEmptiesTheList()
{
    BoxScript boxes;
    mostra(picker());
    listaCliente(m_maria);
    forms::Grid *g = ctl<forms::Grid>(picker(), "Grid1");
    QCOMPARE(listados(g).size(), 3);
    // The backspace character deletes the last digit of the code. That single keystroke has to
    // empty the list, otherwise the rows of one client would stand under the code of another and
    // could still be accepted.
    digita(ctl(picker(), "Text4"), QStringLiteral("\b"));
    QVERIFY(listados(g).isEmpty());
    QCOMPARE(g->rows(), 12);
    QCOMPARE(g->textMatrix(0, 2), QStringLiteral("Identificação"));
    clicaLinha(g, 1, true);
    QVERIFY(picker().window()->isVisible());
    QVERIFY_BOXES(boxes);
}

void TestServicoMaquina::pickerKeys()
{
    BoxScript boxes;
    // The only message expected in the whole test, for code 999 below. The script is checked right
    // after that step and again at the end, so a second message would be noticed.
    boxes.expect(QStringLiteral("Registro não localizado!"));
    codigo_consulta = 0;
    mostra(picker());
    QCOMPARE(foco(), ctl(picker(), "Text4"));
    // Digits only; the apostrophe is no digit either.
    digita(ctl(picker(), "Text4"), QStringLiteral("x'9"));
    QCOMPARE(ctl(picker(), "Text4")->text(), QStringLiteral("9"));
    // A code that names no client: the message, and the focus stays.
    preenche(picker(), "Text4", QStringLiteral("999"));
    QTest::keyClick(ctl(picker(), "Text4"), Qt::Key_Tab);
    // Retries while events are processed, because the focus may return to the box only after the
    // Tab key has been handled.
    QTRY_COMPARE(foco(), ctl(picker(), "Text4"));
    QVERIFY_BOXES(boxes);
    // Enter moves on in tab order: the code, "Mostrar", the list, "&Sair", "&Aceitar".
    preenche(picker(), "Text4", QString::number(m_maria));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), static_cast<QWidget *>(ctl<QPushButton>(picker(), "Command1")));
    QTest::mouseClick(ctl<QPushButton>(picker(), "Command1"), Qt::LeftButton);
    forms::Grid *g = ctl<forms::Grid>(picker(), "Grid1");
    QCOMPARE(foco(), static_cast<QWidget *>(g));
    // Puts the selection on a real machine, so that the Enter below would have something to accept
    // if the list did react to it.
    g->setRow(1);
    // Enter in the list does not accept.
    QTest::keyClick(g, Qt::Key_Return);
    QVERIFY(picker().window()->isVisible());
    QCOMPARE(foco(), static_cast<QWidget *>(ctl<QPushButton>(picker(), "Command2")));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(foco(), static_cast<QWidget *>(ctl<QPushButton>(picker(), "Command4")));
    // No F5.
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), static_cast<QWidget *>(ctl<QPushButton>(picker(), "Command4")));
    QCOMPARE(codigo_consulta, 0);
    QVERIFY_BOXES(boxes);
}

// Follows the normal path through the history: code, lookup, "&Mostrar". The lookup and the
// listing are checked apart, because leaving the code box fills the two lines without touching the
// list.
void TestServicoMaquina::historyListsOnlyThatMachine()
{
    BoxScript boxes;
    mostra(historico());
    QCOMPARE(historico().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(ctl<QLabel>(historico(), "CabecalhoTexto")->text(), QStringLiteral("Serviços por equipamento"));
    forms::Grid *g = ctl<forms::Grid>(historico(), "Grid1");
    QCOMPARE(g->rows(), 17);
    const QStringList titulos{"Número", "Data", "Serviço", "Valor"};
    const QList<int> larguras{1100, 1250, 6850, 1300};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(g->textMatrix(0, c), titulos[c]);
        QCOMPARE(g->colWidth(c), larguras[c]);
    }
    // Neither line can be typed into: the owner's box is disabled and the machine's is read-only.
    // Their text comes from the machine's code alone.
    QVERIFY(!ctl(historico(), "Text1")->isEnabled());
    QVERIFY(ctl(historico(), "Text4")->isReadOnly());
    informaMaquina(m_dell);
    QCOMPARE(ctl(historico(), "Text4")->text(), QStringLiteral("Notebook - Dell 14 série BR-77"));
    QCOMPARE(ctl(historico(), "Text1")->text(), QString::number(m_maria) + QStringLiteral(" - ") + Maria);
    QVERIFY(listados(g).isEmpty()); // the check does not list
    QTest::mouseClick(ctl<QPushButton>(historico(), "Command5"), Qt::LeftButton);
    // By order number, then date; not the other machines', not the order still being entered.
    QCOMPARE(listados(g), (QList<int>{m_o1, m_o1, m_o2}));
    // Column 0, the order number, was already compared through the keys, hence the shift by one in
    // both directions: l = 1 and c = 2 compare "R$ 1.234,50" with row 2, column 3.
    const QList<QStringList> linhas{{"15/02/2013", "Troca de teclado", "R$ 120,00"},
                                    {"15/02/2013", "Limpeza interna", "R$ 1.234,50"},
                                    {"10/01/2013", "Formatação", "R$ 60,50"}};
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(g->textMatrix(l + 1, c + 1), linhas[l][c]);
    QCOMPARE(g->rows(), 17);
    QCOMPARE(foco(), static_cast<QWidget *>(g));
    guarda(historico().window(), QStringLiteral("FrmConsultaServicoMaquina"));
    QVERIFY_BOXES(boxes);
}

// A machine whose type and identification fill more than the box: the box
// shows where the text starts, as the owner's box does.
void TestServicoMaquina::historyLongMachineIsReadFromItsStart()
{
    BoxScript boxes;
    const int tipo = insereEquipamento(QStringLiteral("Impressora multifuncional a jato de tinta colorida"));
    const int longa = insereMaquina(m_maria, tipo, QStringLiteral("HP Deskjet Ink Advantage 3776 série XYZ-123456789"));
    mostra(historico());
    informaMaquina(longa);
    QLineEdit *maquina = ctl(historico(), "Text4");
    QVERIFY(maquina->text().startsWith(QStringLiteral("Impressora multifuncional")));
    // Makes sure that the text really is wider than the box with the font in use. If it fitted,
    // the cursor check below would prove nothing.
    QVERIFY(maquina->fontMetrics().horizontalAdvance(maquina->text()) > maquina->width());
    // QLineEdit scrolls to keep its cursor in view, and setText leaves the cursor at the end.
    // Position 0 is what makes the start of the text visible.
    QCOMPARE(maquina->cursorPosition(), 0);
    QVERIFY_BOXES(boxes);
}

void TestServicoMaquina::historyCodeNamingNoMachine_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("colado");
    // Codes made of digits, and the empty one, are entered directly. The others have to be pasted,
    // as the box refuses such characters from the keyboard.
    QTest::newRow("no such machine") << "999" << false;
    QTest::newRow("pasted letters after digits") << "12abc" << true;
    // The word stands in for the Dell's key, which does not exist yet: Qt Test runs this data
    // function before init. The test replaces it, giving a blank followed by a valid key, which
    // must still name no machine.
    QTest::newRow("pasted with a blank") << " dell" << true;
    QTest::newRow("pasted sign") << "-1" << true;
    // Twenty digits, more than a 64-bit integer can hold, so the conversion itself fails and not
    // just the search for the key.
    QTest::newRow("pasted number past every key") << "99999999999999999999" << true;
    QTest::newRow("erased") << "" << false;
}

// No message: the machine and owner lines are emptied, "&Mostrar" asks for the
// machine and "&Imprimir" does nothing.
void TestServicoMaquina::historyCodeNamingNoMachine()
{
    QFETCH(QString, codigo);
    QFETCH(bool, colado);
    codigo.replace(QStringLiteral("dell"), QString::number(m_dell));
    mostra(historico());
    // Begins with a machine that exists, so both lines have text to lose; on a fresh window,
    // finding them empty would show nothing.
    informaMaquina(m_dell);
    QVERIFY(!ctl(historico(), "Text1")->text().isEmpty());
    BoxScript boxes;
    if (colado)
        cola(ctl(historico(), "Text3"), codigo);
    else
        preenche(historico(), "Text3", codigo);
    QTest::keyClick(ctl(historico(), "Text3"), Qt::Key_Tab);
    QVERIFY_BOXES(boxes);
    QCOMPARE(ctl(historico(), "Text3")->text(), codigo); // what was pasted stays
    QCOMPARE(ctl(historico(), "Text4")->text(), QString());
    QCOMPARE(ctl(historico(), "Text1")->text(), QString());
    // Unlike the picker, which keeps the focus on an unknown client's code, the history lets the
    // clerk leave the box.
    QVERIFY(foco() != ctl(historico(), "Text3"));

    // A script of its own for this click, so the message expected from "&Mostrar" is kept apart
    // from the silent steps before and after it.
    BoxScript mostrar;
    mostrar.expect(QStringLiteral("Informe o equipamento!"));
    QTest::mouseClick(ctl<QPushButton>(historico(), "Command5"), Qt::LeftButton);
    QVERIFY_BOXES(mostrar);
    QCOMPARE(mostrar.shown().first().title, QStringLiteral("Quendra - Tivarel"));
    QVERIFY(listados(ctl<forms::Grid>(historico(), "Grid1")).isEmpty());

    BoxScript imprimir;
    limpa_relatorio();
    // Cleared first, so that finding it still empty after the click shows that no report was set
    // up.
    cr().reportFileName.clear();
    QTest::mouseClick(ctl<QPushButton>(historico(), "Command4"), Qt::LeftButton);
    QVERIFY(cr().reportFileName.isEmpty());
    QVERIFY_BOXES(imprimir);
}

void TestServicoMaquina::historyTypingEmptiesTheList()
{
    BoxScript boxes;
    mostra(historico());
    informaMaquina(m_dell);
    QTest::mouseClick(ctl<QPushButton>(historico(), "Command5"), Qt::LeftButton);
    forms::Grid *g = ctl<forms::Grid>(historico(), "Grid1");
    QCOMPARE(listados(g).size(), 3);
    // The first keystroke empties the list; the lines change only when the box is left.
    preenche(historico(), "Text3", QString::number(m_hp).left(1));
    QVERIFY(listados(g).isEmpty());
    QCOMPARE(g->rows(), 17);
    QCOMPARE(ctl(historico(), "Text4")->text(), QStringLiteral("Notebook - Dell 14 série BR-77"));
    preenche(historico(), "Text3", QString::number(m_hp));
    QTest::keyClick(ctl(historico(), "Text3"), Qt::Key_Tab);
    QCOMPARE(ctl(historico(), "Text4")->text(), QStringLiteral("Impressora laser - HP 1020"));
    QTest::mouseClick(ctl<QPushButton>(historico(), "Command5"), Qt::LeftButton);
    // The same order as before, but one row only: the HP has a single service in it, and the two
    // of the Dell must not appear.
    QCOMPARE(listados(g), QList<int>{m_o1});
    QCOMPARE(g->textMatrix(1, 2), QStringLiteral("Troca do rolo"));
    QVERIFY_BOXES(boxes);
}

void TestServicoMaquina::historyMachineWithoutServices()
{
    BoxScript boxes;
    mostra(historico());
    informaMaquina(m_monitorMaria);
    QCOMPARE(ctl(historico(), "Text4")->text(), QStringLiteral("Monitor - Samsung 24"));
    QTest::mouseClick(ctl<QPushButton>(historico(), "Command5"), Qt::LeftButton);
    forms::Grid *g = ctl<forms::Grid>(historico(), "Grid1");
    QVERIFY(listados(g).isEmpty());
    QCOMPARE(g->rows(), 17);
    // "&Ver ordem" and a double click on an empty row open nothing.
    clicaLinha(g, 1, true);
    QTest::mouseClick(ctl<QPushButton>(historico(), "Command3"), Qt::LeftButton);
    QVERIFY(!forms::instance<FrmOrdem>().isLoaded());
    QVERIFY_BOXES(boxes);
}

void TestServicoMaquina::historyOpensTheOrder_data()
{
    QTest::addColumn<bool>("duplo");
    QTest::newRow("&Ver ordem") << false;
    QTest::newRow("double click") << true;
}

void TestServicoMaquina::historyOpensTheOrder()
{
    QFETCH(bool, duplo);
    BoxScript boxes;
    mostra(historico());
    informaMaquina(m_dell);
    QTest::mouseClick(ctl<QPushButton>(historico(), "Command5"), Qt::LeftButton);
    forms::Grid *g = ctl<forms::Grid>(historico(), "Grid1");
    QString aberta;
    int chave = 0;
    quandoAbrir(
        [&](QWidget *) {
            // Read while the order window is open, because by the time the comparisons run it has
            // been closed and unloaded.
            chave = forms::instance<FrmOrdem>().chaveDocumento();
            // A service changed there: the history is not read again.
            conexao.execute(data::SqlStatement("update item_ordem set cservico = 'Outro' where nordem = ?", {m_o2}));
        },
        &aberta);
    // Row 3 is the Dell's service in m_o2. On a double click the order window opens, runs the
    // queued step and closes within this very call.
    clicaLinha(g, 3, duplo);
    if (!duplo)
        QTest::mouseClick(ctl<QPushButton>(historico(), "Command3"), Qt::LeftButton);
    QTRY_VERIFY(!forms::instance<FrmOrdem>().isLoaded());
    QCOMPARE(aberta, QStringLiteral("FrmOrdem"));
    QVERIFY(!forms::instance<FrmOrdem>().binclusao);
    QCOMPARE(forms::instance<FrmOrdem>().nCodigoordem, m_o2);
    QCOMPARE(chave, m_o2);
    QCOMPARE(g->textMatrix(3, 2), QStringLiteral("Formatação"));
    QVERIFY_BOXES(boxes);
}

void TestServicoMaquina::historyPickerChoiceFillsTheBoxes_data()
{
    QTest::addColumn<bool>("comF12");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("\"...\", accepted") << false << true;
    QTest::newRow("F12, accepted") << true << true;
    QTest::newRow("\"...\", left without a choice") << false << false;
}

void TestServicoMaquina::historyPickerChoiceFillsTheBoxes()
{
    QFETCH(bool, comF12);
    QFETCH(bool, aceita);
    BoxScript boxes;
    mostra(historico());
    // Starts with Zé's LG, whose code, machine and owner all differ from those of the HP to be
    // picked, so each of the three boxes tells the two outcomes apart.
    informaMaquina(m_lg);
    QString aberta;
    quandoAbrir(
        [&](QWidget *) {
            listaCliente(m_maria);
            clicaLinha(ctl<forms::Grid>(picker(), "Grid1"), 1); // the HP, first by type
            // Command4 accepts the selected row and Command2 leaves. The row is selected in both
            // cases, so only the button decides what is handed back.
            QTest::mouseClick(ctl<QPushButton>(picker(), aceita ? "Command4" : "Command2"), Qt::LeftButton);
        },
        &aberta);
    if (comF12) {
        // The key is sent to the code box, so the box is given the focus first, as the click of a
        // clerk would do.
        ctl(historico(), "Text3")->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(ctl(historico(), "Text3"), Qt::Key_F12);
    } else {
        QTest::mouseClick(ctl<QPushButton>(historico(), "Command1"), Qt::LeftButton);
    }
    QTRY_VERIFY(!picker().isLoaded());
    QCOMPARE(aberta, QStringLiteral("FrmConsEquipamentoCliente"));
    if (aceita) {
        QCOMPARE(ctl(historico(), "Text3")->text(), QString::number(m_hp));
        QCOMPARE(ctl(historico(), "Text4")->text(), QStringLiteral("Impressora laser - HP 1020"));
        QCOMPARE(ctl(historico(), "Text1")->text(), QString::number(m_maria) + QStringLiteral(" - ") + Maria);
    } else {
        // The picker hands back 0 when it is left. The history must take that as no choice and
        // keep the LG, instead of looking up a machine 0 and emptying its lines.
        QCOMPARE(ctl(historico(), "Text3")->text(), QString::number(m_lg));
        QCOMPARE(ctl(historico(), "Text4")->text(), QStringLiteral("Monitor - LG 19"));
        QCOMPARE(ctl(historico(), "Text1")->text(), QString::number(m_ze) + QStringLiteral(" - Oficina do Zé"));
    }
    QVERIFY(listados(ctl<forms::Grid>(historico(), "Grid1")).isEmpty()); // no listing yet
    QVERIFY_BOXES(boxes);
}

void TestServicoMaquina::historyKeys()
{
    BoxScript boxes;
    mostra(historico());
    QCOMPARE(foco(), ctl(historico(), "Text3"));
    QCOMPARE(ctl(historico(), "Text3")->maxLength(), 50);
    // Digits only, the apostrophe included among the refused.
    digita(ctl(historico(), "Text3"), QStringLiteral("a'1"));
    QCOMPARE(ctl(historico(), "Text3")->text(), QStringLiteral("1"));
    // Enter moves on in tab order: the code, "&Mostrar", "&Ver ordem", "&Sair", "&Imprimir".
    preenche(historico(), "Text3", QString::number(m_dell));
    // The list is not a stop in this order, unlike in the picker. Within this test the name hides
    // the helper function ordem().
    const QStringList ordem{"Command5", "Command3", "Command2", "Command4"};
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco()->objectName(), ordem[0]);
    // Enter leaves the code box just as Tab does, so it must also run the lookup.
    QCOMPARE(ctl(historico(), "Text4")->text(), QStringLiteral("Notebook - Dell 14 série BR-77"));
    QTest::mouseClick(ctl<QPushButton>(historico(), "Command5"), Qt::LeftButton);
    forms::Grid *g = ctl<forms::Grid>(historico(), "Grid1");
    QCOMPARE(foco(), static_cast<QWidget *>(g));
    g->setRow(1);
    // Listing moved the focus to the grid, so it is put back on "&Mostrar" to walk the rest of the
    // order. The loop starts at 1 because Enter has already proved the first stop.
    ctl<QPushButton>(historico(), "Command5")->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < ordem.size(); ++i) {
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(foco()->objectName(), ordem[i]);
    }
    // No F5, no F11.
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco()->objectName(), ordem.last());
    // F11 is pressed where F12 would open the picker, and with a row of the list selected. Neither
    // may lead to a window opening.
    ctl(historico(), "Text3")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(foco(), Qt::Key_F11);
    QVERIFY(!QApplication::activeModalWidget());
    // Esc closes.
    QTest::keyClick(foco(), Qt::Key_Escape);
    QTRY_VERIFY(!historico().isLoaded());
    QVERIFY_BOXES(boxes);
}

// The view is gone (a database of another version, say): the database's
// message through the error translation, and the window goes on, its list empty.
void TestServicoMaquina::historyRefusedListingIsTold()
{
    mostra(historico());
    informaMaquina(m_dell);
    // Dropped only after the machine has been looked up, so that the click on "&Mostrar" is the
    // step that meets the missing view.
    conexao.execute(data::SqlStatement("drop view servico_equipamento"));
    BoxScript boxes;
    // In upper case because Firebird folds unquoted names that way; only the view's name is
    // required, not the wording of the message.
    boxes.expectContaining(QStringLiteral("SERVICO_EQUIPAMENTO"));
    QTest::mouseClick(ctl<QPushButton>(historico(), "Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(historico().window()->isVisible());
    forms::Grid *g = ctl<forms::Grid>(historico(), "Grid1");
    // The heading and the 17 rows must survive the failed query, and the button must be enabled
    // again so that the clerk can retry.
    QVERIFY(listados(g).isEmpty());
    QCOMPARE(g->rows(), 17);
    QVERIFY(ctl<QPushButton>(historico(), "Command5")->isEnabled());
}

void TestServicoMaquina::historyPrintsReport005()
{
    BoxScript boxes;
    mostra(historico());
    informaMaquina(m_dell);
    // Fills every formula with a leftover from some earlier report. Printing must clear the ones
    // that report 005 does not set, otherwise they would reach the page.
    for (int i = 0; i < report::ReportControl::FormulaCount; ++i)
        cr().formulas[i] = QStringLiteral("Velha='x'");
    // Printed without a listing: the three boxes are enough.
    RoteiroJanelas roteiro;
    QString paginas;
    // The preview is modal, so its page label is read from inside the step, before reject() closes
    // it. The cast is unchecked and needs the window under that name to be a QDialog.
    roteiro.quando(QStringLiteral("ModuloRelatorios"), [&](QWidget *janela) {
        paginas = janela->findChild<QLabel *>(QStringLiteral("Pagina"))->text();
        static_cast<QDialog *>(janela)->reject();
    });
    roteiro.executa([] { QTest::mouseClick(ctl<QPushButton>(historico(), "Command4"), Qt::LeftButton); });
    QCOMPARE(roteiro.abertas(), QStringList{QStringLiteral("ModuloRelatorios")});
    QCOMPARE(paginas, QStringLiteral("Página 1 de 1"));
    QVERIFY_BOXES(boxes);

    QCOMPARE(cr().reportFileName, QDir(banco().folder()).filePath(QStringLiteral("relatorio/005.rpt")));
    // A formula's text stands between single quotes, so an apostrophe within it is written twice:
    // Maria D'Ávila becomes Maria D''Ávila. The shop's name and the footer are treated alike.
    QString dobrado = Maria;
    dobrado.replace(u'\'', QStringLiteral("''"));
    QString empresa = NomeOficina, linha = rodape;
    empresa.replace(u'\'', QStringLiteral("''"));
    linha.replace(u'\'', QStringLiteral("''"));
    const QStringList formulas{QStringLiteral("Equipamento='Notebook - Dell 14 série BR-77'"),
                               QStringLiteral("Nome_empresa='%1'").arg(empresa),
                               QStringLiteral("Proprietario= '%1 - %2'").arg(m_maria).arg(dobrado),
                               QStringLiteral("Rodape='%1'").arg(linha)};
    // Four formulas are expected, in this order. Past the fourth, value(i) yields an empty string,
    // which is how the leftovers are checked to be gone.
    for (int i = 0; i < report::ReportControl::FormulaCount; ++i)
        QCOMPARE(cr().formulas[i], formulas.value(i));
    // The report reads its rows by the machine's key and not from the grid, which is why it prints
    // without a listing.
    QCOMPARE(cr().selectionFormula, QStringLiteral("{servico_equipamento.equipamento_cliente}=%1").arg(m_dell));
    QCOMPARE(cr().setting24, 0);

    QTemporaryDir pasta;
    const QString fora = qEnvironmentVariable("MIRVANTA_REPORT_OUT");
    const QString pdf = fora.isEmpty() ? pasta.filePath(QStringLiteral("005.pdf")) : QDir(fora).filePath(QStringLiteral("005.pdf"));
    // Exports with the file, formulas and selection that the click left in the control, so the PDF
    // shows what the clerk's print was set up with.
    cr().exportPdf(pdf);
    // Runs of blanks and line breaks become single spaces, so each row of the table can be
    // compared as one plain string.
    const QString texto = textoPdf(pdf).simplified();
    const QString o1 = QString::number(m_o1), o2 = QString::number(m_o2);
    // The texts are looked for in page order. The total adds up the Dell's three services: 120.00
    // + 1234.50 + 60.50 = 1415.00.
    QVERIFY_EM_ORDEM(texto, {NomeOficina, QStringLiteral("SERVIÇOS POR EQUIPAMENTO"),
                             QStringLiteral("Equipamento: Notebook - Dell 14 série BR-77"),
                             QStringLiteral("Proprietário: %1 - %2").arg(m_maria).arg(Maria),
                             QStringLiteral("Ordem Data Serviço Técnico Valor"),
                             o1 + QStringLiteral(" 15/02/2013 Troca de teclado Márcio Técnico R$ 120,00"),
                             o1 + QStringLiteral(" 15/02/2013 Limpeza interna Ana Paula R$ 1.234,50"),
                             o2 + QStringLiteral(" 10/01/2013 Formatação Márcio Técnico R$ 60,50"),
                             QStringLiteral("Total R$ 1.415,00"), rodape.simplified(), QStringLiteral("Página 1 de 1")});
    // Each text would betray a different slip: the order still being entered, another machine in
    // the same order, another client's machine, and an apostrophe printed double.
    for (const QString &outro : {QStringLiteral("Em digitação"), QStringLiteral("Troca do rolo"),
                                 QStringLiteral("Troca da fonte"), QStringLiteral("''")})
        QVERIFY2(!texto.contains(outro), qPrintable(texto));
}

// A machine without services still gives a complete page: headings, owner and a total of R$ 0,00
// on page 1 of 1, with no rows in the document, instead of a message or a refusal to print.
void TestServicoMaquina::historyReportOfMachineWithoutServices()
{
    BoxScript boxes;
    mostra(historico());
    informaMaquina(m_monitorMaria);
    RoteiroJanelas roteiro; // the preview, closed as it opens
    roteiro.executa([] { QTest::mouseClick(ctl<QPushButton>(historico(), "Command4"), Qt::LeftButton); });
    QCOMPARE(roteiro.abertas(), QStringList{QStringLiteral("ModuloRelatorios")});
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("005-vazio.pdf"));
    cr().exportPdf(pdf);
    QCOMPARE(cr().document()->rowCount(), 0);
    QVERIFY_EM_ORDEM(textoPdf(pdf).simplified(),
                     {NomeOficina, QStringLiteral("SERVIÇOS POR EQUIPAMENTO"), QStringLiteral("Equipamento: Monitor - Samsung 24"),
                      QStringLiteral("Proprietário: %1 - %2").arg(m_maria).arg(Maria),
                      QStringLiteral("Total R$ 0,00"), QStringLiteral("Página 1 de 1")});
    QVERIFY_BOXES(boxes);
}

void TestServicoMaquina::mainWindowOpensTheHistory()
{
    BoxScript boxes;
    FrmPrincipal &principal = forms::instance<FrmPrincipal>();
    principal.show();
    QAction *acao = principal.window()->findChild<QAction *>(QStringLiteral("menuServicoEquipamento"));
    // findChild gives null when no action has that name, so this is checked before the action is
    // used. A disabled action would ignore trigger() and open nothing.
    QVERIFY(acao && acao->isEnabled());
    QString aberta;
    // The step does nothing, so the helper itself closes the history. Without it trigger() would
    // not return, as the window opens modally.
    quandoAbrir([](QWidget *) {}, &aberta);
    acao->trigger();
    QCOMPARE(aberta, QStringLiteral("FrmConsultaServicoMaquina"));
    QVERIFY(!historico().isLoaded());
    QVERIFY_BOXES(boxes);
}

QTEST_MAIN(TestServicoMaquina)
#include "tst_servico_maquina.moc"
