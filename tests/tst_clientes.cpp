// The client window, driven as a clerk drives it: the new client's row that
// exists from the opening to the save or the way out, the document test, the
// city code with its lookups, proper case on the stored values, the keys.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "registrations/FrmCadCidades.h"
#include "registrations/FrmCadCliente.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using forms::msg::Answer;
using namespace testing;

namespace {

// Drives the client window and checks what it shows, what it asks and what it leaves in the
// database. Opening it for a new client inserts a row at once, a save fills that row and inserts
// the next, and leaving deletes the unsaved one, so the tests follow the code shown in Text11
// through the table. abre() sets the mode and the key before the window is shown, and the local
// ctl() and preenche() work on the one shared window. Changes from another workstation are made
// directly in the database, often over a second connection, while the window is open.
const QString Titulo = QString::fromUtf8(TituloAplicacao);
const QString Obrigatorios = QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!");

// Hands back the same window at each call, which lets abre() set the fields and a later call read
// the controls.
FrmCadCliente &form() { return forms::instance<FrmCadCliente>(); }

// Shortens testing::ctl() to this one window, with a line edit as the default type. The qualifier
// inside is needed: within this namespace the plain name would find only this one-argument
// version.
template<class T = QLineEdit>
T *ctl(const char *name)
{
    return testing::ctl<T>(form(), name);
}

// Reads the generator with a step of 0, which leaves it where it is. The next new client gets this
// value plus one.
int geradorClientes() { return conta(QStringLiteral("select gen_id(codigo_cliente, 0) from rdb$database")); }

void preenche(const char *name, const QString &texto) { testing::preenche(form(), name, texto); }

// The two fields must be set before mostra(), because opening acts on them: a new client inserts
// its row, an existing one is loaded by its key. The key stays 0 for a new client.
void abre(bool novo, int codigo = 0)
{
    form().binclusao = novo;
    form().codigo_cliente = codigo;
    mostra(form());
}

} // namespace

// Each private slot is run by QtTest as a test, with the rows of its _data partner if it has one.
// conexao, the program's own connection, is inherited and used next to the window.
class TestClientes : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Whatever a test left open goes without touching the database.
        form().binclusao = false;
        form().unload();
        // The F11 lookup test opens the city registration on top of the client window, so that
        // shared instance has to be closed here too.
        forms::instance<FrmCadCidades>().unload();
        ProgramTest::cleanup();
    }

    void openingInsertsTheNewClientsRow();
    void everyWayOutDeletesTheNewClientsRow_data();
    void everyWayOutDeletesTheNewClientsRow();
    void savingStoresProperCaseAndPreparesTheNextClient();
    void refusedSaveKeepsWhatWasTyped();
    void editingLoadsAndUpdatesTheClient();
    void savingAClientThatIsGoneIsRefused_data();
    void savingAClientThatIsGoneIsRefused();
    void documentIsTestedWhenLeft_data();
    void documentIsTestedWhenLeft();
    void cityCodeShowsTheNameOrNothing();
    void savingWithACityDeletedElsewhereNamesTheCity_data();
    void savingWithACityDeletedElsewhereNamesTheCity();
    void longTextsAreShownFromTheirStart();
    void cityLookupAndNewCity_data();
    void cityLookupAndNewCity();
    void keys_data();
    void keys();
    void newClientWithEquipmentCannotBeDiscarded();
    void failingNewRowIsReportedAndTheWindowCloses();
    void failingLoadIsReportedAndTheWindowStays();
};

// Checks the state right after opening, before anything is typed: the row is already in the table
// with city 1, and the labels suit a natural person.
void TestClientes::openingInsertsTheNewClientsRow()
{
    testing::BoxScript boxes;
    const int antes = geradorClientes();
    abre(true);
    const int codigo = antes + 1;
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo));
    // conta() returns the query's first value, here the city code. If the row were missing there
    // would be no 1 to read, so this also proves the insert.
    QCOMPARE(conta(QStringLiteral("select ncidade from cliente where ncodigo = ?"), {codigo}), 1);
    QCOMPARE(ctl<QComboBox>("Combo1")->currentText(), QStringLiteral("Pessoa fisica"));
    QCOMPARE(ctl<QLabel>("Label1")->text(), QStringLiteral("Nome"));
    QCOMPARE(ctl<QLabel>("Label2")->text(), QStringLiteral("Apelido"));
    QCOMPARE(ctl<QLabel>("Label8")->text(), QStringLiteral("Cpf"));
    QCOMPARE(ctl<QLabel>("Label9")->text(), QStringLiteral("Rg"));
    QCOMPARE(ctl("Text3")->text(), QString()); // the row's city 1 is not shown
    QCOMPARE(ctl<QTabWidget>("SSTab1")->currentIndex(), 0);
    QCOMPARE(foco(), ctl("Text1"));
    QVERIFY(ctl<QPushButton>("Command3")->isEnabled()); // the client's machines, even while it is new
    QCOMPARE(form().window()->objectName(), QStringLiteral("FrmCadCliente"));
    QVERIFY_BOXES(boxes);
}

void TestClientes::everyWayOutDeletesTheNewClientsRow_data()
{
    testing::casos_saida();
}

// Leaves a new client in each of the listed ways and expects its row to be gone. The key is not
// used again: if the abandoned client had 7, the next one gets 8.
void TestClientes::everyWayOutDeletesTheNewClientsRow()
{
    QFETCH(QString, how);
    testing::BoxScript boxes;
    abre(true);
    const int codigo = ctl("Text11")->text().toInt();
    preenche("Text1", QStringLiteral("abandonado"));
    testing::sai_do_cadastro(form(), how, ctl("Text1"));
    // A failed check in the helper ends only the helper, so the test has to stop by itself before
    // it looks for the deleted row.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(conta(QStringLiteral("select count(*) from cliente where ncodigo = ?"), {codigo}), 0);
    QCOMPARE(geradorClientes(), codigo); // not set back
    abre(true);
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo + 1));
    QVERIFY_BOXES(boxes);
}

// Fills both tabs mostly by keyboard, saves, compares every typed value with its column and then
// checks that the window is ready for another client. The inputs mix upper and lower case to show
// which columns are changed on storing.
void TestClientes::savingStoresProperCaseAndPreparesTheNextClient()
{
    testing::BoxScript boxes;
    abre(true);
    const int codigo = ctl("Text11")->text().toInt();
    preenche("Text1", QStringLiteral("maria da silva"));
    preenche("Text2", QStringLiteral("MARIAZINHA"));
    preenche("Text8", QStringLiteral("52998224725"));
    preenche("Text9", QStringLiteral("12.345.678-x"));
    preenche("Text13", QStringLiteral("MARIA@EXEMPLO.COM.BR"));
    preenche("Text14", QStringLiteral("joão de souza"));
    // preenche() leaves the focus in the box it filled, here Text14, the last box of the first
    // tab. The Return depends on that.
    QTest::keyClick(foco(), Qt::Key_Return); // to the city code on the second tab
    QCOMPARE(foco(), ctl("Text3"));
    digita(foco(), QStringLiteral("1"));
    QTest::keyClick(foco(), Qt::Key_Return);
    // The name of the city appears once the code is left, so it is read after the Return.
    QCOMPARE(ctl("Textcidade")->text(), QStringLiteral("Não Informada"));
    QCOMPARE(foco(), ctl("Text12"));
    digita(foco(), QStringLiteral("01001-000"));
    preenche("Text4", QStringLiteral("rua das flores"));
    preenche("Text5", QStringLiteral("centro"));
    preenche("Text6", QStringLiteral("(11) 5555-1234"));
    preenche("Text10", QStringLiteral("cliente antigo, paga em dia"));
    // Moved by the user, the window comes back to the centre for the next client.
    form().window()->move(form().window()->pos() + QPoint(40, 30));
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), ctl<QPushButton>("CmdOk"));
    QTest::keyClick(foco(), Qt::Key_Return);

    const auto t = conexao.query(data::SqlStatement("select * from cliente where ncodigo = ?", {codigo}));
    QCOMPARE(t->rows.size(), 1);
    // Finds a column by its name, so the checks do not depend on the order in which "select *"
    // returns the columns.
    const auto col = [&](const char *name) { return t->rows[0][t->columnIndex(QString::fromLatin1(name))].toString(); };
    QCOMPARE(col("cfantasia"), QStringLiteral("Maria Da Silva"));
    QCOMPARE(col("crazao"), QStringLiteral("Mariazinha"));
    QCOMPARE(col("ccnpj"), QStringLiteral("52998224725"));
    QCOMPARE(col("cie"), QStringLiteral("12.345.678-x"));
    // Only the beginning of a word is raised and the rest is lowered. A word begins at the start
    // or after a space, not after "@" or a dot, so the address gets a single capital.
    QCOMPARE(col("cemail"), QStringLiteral("Maria@exemplo.com.br"));
    QCOMPARE(col("ccontato"), QStringLiteral("João De Souza"));
    QCOMPARE(col("ncidade"), QStringLiteral("1"));
    QCOMPARE(col("ccep"), QStringLiteral("01001-000"));
    QCOMPARE(col("cendereco"), QStringLiteral("Rua Das Flores"));
    QCOMPARE(col("cbairro"), QStringLiteral("Centro"));
    QCOMPARE(col("cfone"), QStringLiteral("(11) 5555-1234"));
    // The note is stored as typed, without the change of case that the names and the address go
    // through.
    QCOMPARE(col("cobs"), QStringLiteral("cliente antigo, paga em dia"));
    // The person type is stored as the index of the combo box, 0 for a natural person and 1 for a
    // company.
    QCOMPARE(col("nfisica_juridica"), QStringLiteral("0"));

    // The window stays open for the next client, with a row of its own.
    QVERIFY(form().isLoaded() && form().window()->isVisible());
    // The save has already inserted the next row, so the generator is two steps past its value
    // before the test, not one.
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo + 1));
    QCOMPARE(conta(QStringLiteral("select count(*) from cliente where ncodigo = ?"), {codigo + 1}), 1);
    for (const char *name : {"Text1", "Text2", "Text8", "Text13", "Text14", "Text3", "Textcidade", "Text4", "Text10"})
        QCOMPARE(ctl(name)->text(), QString());
    QCOMPARE(ctl<QComboBox>("Combo1")->currentIndex(), 0);
    QCOMPARE(ctl<QLabel>("Label1")->text(), QStringLiteral("Nome"));
    QCOMPARE(ctl<QTabWidget>("SSTab1")->currentIndex(), 0);
    QCOMPARE(foco(), ctl("Text1"));
    // The centre is worked out from the outer frame, title bar included. On a screen 1920 by 1080
    // at 0,0 a frame of 800 by 600 has to stand at 560,240.
    const QRect tela = form().window()->screen()->geometry();
    const QRect externo = form().window()->frameGeometry();
    QCOMPARE(externo.topLeft(), tela.topLeft() + QPoint((tela.width() - externo.width()) / 2,
                                                        (tela.height() - externo.height()) / 2));
    QVERIFY_BOXES(boxes);
}

// Lets a save fail because its city has disappeared and checks that the form keeps the typed name
// and the same key. The new client's row is still there, but with no name in it.
void TestClientes::refusedSaveKeepsWhatWasTyped()
{
    const int cidade = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Registro não localizado!"));
    abre(true);
    const int codigo = ctl("Text11")->text().toInt();
    preenche("Text1", QStringLiteral("maria da silva"));
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    preenche("Text3", QString::number(cidade));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(ctl("Textcidade")->text(), QStringLiteral("Campinas"));
    // Another workstation deletes the city before this one saves.
    conexao.execute(data::SqlStatement("delete from cidade where ncodigo = ?", {cidade}));
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(form().window()->isVisible());
    // Still in lower case: the stored form of the name is not written back to the box when the
    // save is refused.
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("maria da silva"));
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo));
    QCOMPARE(valor(QStringLiteral("select cfantasia from cliente where ncodigo = ?"), {codigo}).toString(), QString());
}

// Covers edit mode in two rounds. The first loads a company, changes its name and saves, after
// which the window closes instead of preparing a new client. The second leaves with Escape, and
// the row must stay as the first round left it.
void TestClientes::editingLoadsAndUpdatesTheClient()
{
    const int cidade = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    const int codigo = int(conexao
                               .executeReturning(data::SqlStatement(
                                   "insert into cliente (cfantasia, crazao, ccnpj, cie, ncidade, cfone, cemail, "
                                   "cendereco, ccontato, cbairro, nfisica_juridica, cobs) values "
                                   "('Oficina Azul', 'Azul Consertos Ltda', '11222333000181', '110.042', ?, "
                                   "'3333-0000', 'Azul@oficina.com', 'Rua A', 'Pedro', 'Centro', 1, 'nada') "
                                   "returning ncodigo",
                                   {cidade}))
                               .toInt());
    // Counted after the insert above and before the window opens, so a row added by opening in
    // edit mode would show as a difference.
    const int clientes = conta(QStringLiteral("select count(*) from cliente"));
    testing::BoxScript boxes;
    abre(false, codigo);
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo));
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("Oficina Azul"));
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("Azul Consertos Ltda"));
    QCOMPARE(ctl("Text8")->text(), QStringLiteral("11222333000181"));
    QCOMPARE(ctl("Text3")->text(), QString::number(cidade));
    QCOMPARE(ctl("Textcidade")->text(), QStringLiteral("Campinas"));
    QCOMPARE(ctl("Text14")->text(), QStringLiteral("Pedro"));
    QCOMPARE(ctl("Text10")->text(), QStringLiteral("nada"));
    // The stored 1 selects the company entry, and the four labels below follow that choice.
    QCOMPARE(ctl<QComboBox>("Combo1")->currentIndex(), 1);
    QCOMPARE(ctl<QLabel>("Label1")->text(), QStringLiteral("Fantasia"));
    QCOMPARE(ctl<QLabel>("Label2")->text(), QStringLiteral("Razão"));
    QCOMPARE(ctl<QLabel>("Label8")->text(), QStringLiteral("Cnpj"));
    QCOMPARE(ctl<QLabel>("Label9")->text(), QStringLiteral("Ie"));

    preenche("Text1", QStringLiteral("oficina azul e verde"));
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    // Polls while events are processed, so the check holds whether the window goes during the
    // click or shortly after it.
    QTRY_VERIFY(!form().isLoaded());
    QCOMPARE(valor(QStringLiteral("select cfantasia from cliente where ncodigo = ?"), {codigo}).toString(),
             QStringLiteral("Oficina Azul E Verde"));
    // A column that was not edited must come through the update unchanged, as the save writes the
    // client from the boxes.
    QCOMPARE(valor(QStringLiteral("select ccnpj from cliente where ncodigo = ?"), {codigo}).toString(),
             QStringLiteral("11222333000181"));
    QCOMPARE(conta(QStringLiteral("select count(*) from cliente")), clientes); // no new row in edit mode
    QVERIFY_BOXES(boxes);

    // Leaving an existing client writes nothing and deletes nothing.
    abre(false, codigo);
    preenche("Text1", QStringLiteral("nunca gravado"));
    // With binclusao false the way out must not delete the row, unlike the same key for a new
    // client.
    QTest::keyClick(foco(), Qt::Key_Escape);
    QTRY_VERIFY(!form().isLoaded());
    QCOMPARE(valor(QStringLiteral("select cfantasia from cliente where ncodigo = ?"), {codigo}).toString(),
             QStringLiteral("Oficina Azul E Verde"));
}

void TestClientes::savingAClientThatIsGoneIsRefused_data()
{
    QTest::addColumn<bool>("apagadoDepois"); // by another workstation, after the window loaded it
    QTest::newRow("never there") << false;
    QTest::newRow("deleted by another workstation after loading") << true;
}

// Covers two ways for a client to be missing: the key never existed, or the row was deleted after
// the window had loaded it. Both must end in one message, an open window and no inserted row.
void TestClientes::savingAClientThatIsGoneIsRefused()
{
    QFETCH(bool, apagadoDepois);
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Registro não localizado!"));
    int codigo = 4242;
    if (apagadoDepois) {
        codigo = insere("insert into cliente (cfantasia, ncidade) values (?, 1) returning ncodigo", {"Fulano"});
        abre(false, codigo);
        QCOMPARE(ctl("Text11")->text(), QString::number(codigo));
        data::Connection outra;
        banco().connectWorkstation(outra);
        // execute() returns the number of rows affected, so the 1 confirms that the other
        // workstation really deleted the client.
        QCOMPARE(outra.execute(data::SqlStatement("delete from cliente where ncodigo = ?", {codigo})), 1);
    } else {
        abre(false, codigo);
        QCOMPARE(ctl("Text11")->text(), QString());
        // When nothing was loaded the labels keep wording that suits both person types, since
        // there is no type to choose by.
        QCOMPARE(ctl<QLabel>("Label1")->text(), QStringLiteral("Fantasia"));
        QCOMPARE(ctl<QLabel>("Label2")->text(), QStringLiteral("Razão Social"));
        QCOMPARE(ctl<QLabel>("Label8")->text(), QStringLiteral("Cnpj/Cpf"));
        QCOMPARE(ctl<QLabel>("Label9")->text(), QStringLiteral("I.E/Rg"));
    }
    preenche("Text1", QStringLiteral("alguém"));
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    // A valid city is needed for the save to get past the test of the required fields. Otherwise
    // that message would come in place of the one expected here.
    preenche("Text3", QStringLiteral("1"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QVERIFY(form().window()->isVisible()); // not closed as if it had saved
    // Searched in proper case, because "alguém" would have been stored as "Alguém".
    QCOMPARE(conta(QStringLiteral("select count(*) from cliente where cfantasia = 'Alguém'")), 0);
    QCOMPARE(conta(QStringLiteral("select count(*) from cliente where ncodigo = ?"), {codigo}), 0);
}

// Each row gives the person type, the document and the message expected, where an empty message
// means the document is accepted. In the valid CPF the first nine digits lead to the check digits
// 2 and 5, so ending in 26 breaks only the last one.
void TestClientes::documentIsTestedWhenLeft_data()
{
    QTest::addColumn<int>("natureza");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("mensagem");
    const QString cpf = QStringLiteral("O número de cpf informado está incorreto!");
    const QString cnpj = QStringLiteral("O número de cnpj informado está incorreto!");
    QTest::newRow("person, valid CPF") << 0 << "52998224725" << QString();
    QTest::newRow("person, wrong check digit") << 0 << "52998224726" << cpf;
    QTest::newRow("person, ten digits") << 0 << "5299822472" << cpf;
    QTest::newRow("person, a CNPJ") << 0 << "11222333000181" << cpf;
    QTest::newRow("company, valid CNPJ") << 1 << "11222333000181" << QString();
    // Eight digits can be enough for a company, while the eleven digits of a CPF are refused two
    // rows further down.
    QTest::newRow("company, valid root") << 1 << "88888888" << QString();
    QTest::newRow("company, wrong check digit") << 1 << "11222333000182" << cnpj;
    QTest::newRow("company, a CPF") << 1 << "52998224725" << cnpj;
    QTest::newRow("empty is never tested") << 0 << "" << QString();
}

// Types a document for the chosen person type and leaves the box. An accepted one lets the focus
// move on. A refused one brings the message, pulls the focus back and keeps the save out of reach
// however it is tried.
void TestClientes::documentIsTestedWhenLeft()
{
    QFETCH(int, natureza);
    QFETCH(QString, documento);
    QFETCH(QString, mensagem);
    testing::BoxScript boxes;
    if (!mensagem.isEmpty())
        boxes.expect(mensagem);
    abre(true);
    const QString codigo = ctl("Text11")->text();
    // Everything else a save needs is filled in.
    preenche("Text1", QStringLiteral("fulano"));
    // A box on a hidden page cannot take the focus, so the second tab has to be current before the
    // city code is typed.
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    preenche("Text3", QStringLiteral("1"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(0);
    auto *combo = ctl<QComboBox>("Combo1");
    combo->setFocus(Qt::MouseFocusReason);
    // The combo starts at index 0, so one Down selects the company and no key is needed for a
    // person.
    if (natureza == 1)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), natureza);
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(foco(), ctl("Text8"));
    // foco() is Text8 here, and nothing is tested while typing. The test comes with the Tab that
    // leaves the box.
    digita(foco(), documento);
    QTest::keyClick(foco(), Qt::Key_Tab);
    QVERIFY_BOXES(boxes);
    if (mensagem.isEmpty()) {
        QCOMPARE(foco(), ctl("Text9"));
        // A document once accepted is not tested again when the person type changes.
        combo->setCurrentIndex(1 - natureza);
        // After the switch a valid CPF stands under "company", a pair that a data row above
        // expects to be refused. Leaving Text9 must still bring no message.
        QTest::keyClick(foco(), Qt::Key_Tab);
        QVERIFY_BOXES(boxes);
        return;
    }
    const forms::msg::Box &box = boxes.shown().first();
    QCOMPARE(box.title, Titulo);
    QCOMPARE(box.icon, forms::msg::Icon::Information);
    QCOMPARE(box.buttons, forms::msg::Buttons::Ok);
    // The focus returns only after the message is closed, so it is waited for and not read once.
    QTRY_COMPARE(foco(), ctl("Text8"));
    // The whole document is selected, so the next key typed replaces it.
    QCOMPARE(ctl("Text8")->selectedText(), documento);
    // The save is not reached while the document is wrong, by the mouse or by the access key.
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    // The click on the button takes the focus from Text8, which tests the document again, and the
    // focus is sent back before any save.
    QTRY_COMPARE(foco(), ctl("Text8"));
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown().last().text, mensagem);
    // Alt+G is the access key of "&Gravar". It is the third attempt, counted through shown()
    // because the script expected only the first message.
    QTest::keyClick(foco(), Qt::Key_G, Qt::AltModifier);
    QTRY_COMPARE(boxes.shown().size(), 3);
    QCOMPARE(boxes.shown().last().text, mensagem);
    QTRY_COMPARE(foco(), ctl("Text8"));
    QCOMPARE(ctl("Text11")->text(), codigo);
    // The name and the city were filled in, so an empty name in the row can only mean that no save
    // went through.
    QCOMPARE(valor(QStringLiteral("select cfantasia from cliente where ncodigo = ?"), {codigo.toInt()}).toString(),
             QString());
}

void TestClientes::savingWithACityDeletedElsewhereNamesTheCity_data()
{
    QTest::addColumn<bool>("novo");
    QTest::newRow("a new client") << true;
    QTest::newRow("an existing client") << false;
}

// The city was chosen and its name shown; another workstation deletes it before "&Gravar".
void TestClientes::savingWithACityDeletedElsewhereNamesTheCity()
{
    // The difference from the refused save above is what follows: the form has to lead the user to
    // the city box, and the save must work once another city is given.
    QFETCH(bool, novo);
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Registro não localizado!"));
    const int cidade = insereCidade(QStringLiteral("Ribeirão Preto"), QStringLiteral("SP"));
    const int existente = insere("insert into cliente (cfantasia, ncidade) values (?, 1) returning ncodigo", {"Fulano"});
    // A new client passes 0, and its real key is read from Text11 after opening. For an existing
    // client both are the same.
    abre(novo, novo ? 0 : existente);
    const int codigo = ctl("Text11")->text().toInt();
    preenche("Text1", QStringLiteral("beltrano"));
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    preenche("Text3", QString::number(cidade));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(ctl("Textcidade")->text(), QStringLiteral("Ribeirão Preto"));
    // Back to the first tab, so that finding the second one current after the save proves that the
    // window switched by itself.
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(0);
    data::Connection outra;
    banco().connectWorkstation(outra);
    // The deletion succeeds because the chosen code is so far only in the window. No stored client
    // refers to the city yet.
    QCOMPARE(outra.execute(data::SqlStatement("delete from cidade where ncodigo = ?", {cidade})), 1);
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // Not the delete refusal: the city box is named, its name emptied, and nothing was written.
    QVERIFY(form().window()->isVisible());
    QCOMPARE(ctl<QTabWidget>("SSTab1")->currentIndex(), 1);
    QTRY_COMPARE(foco(), ctl("Text3"));
    QCOMPARE(ctl("Textcidade")->text(), QString());
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo));
    // The row keeps what it had before the attempt: no name for a new client, "Fulano" for the
    // existing one.
    QCOMPARE(valor(QStringLiteral("select cfantasia from cliente where ncodigo = ?"), {codigo}).toString(),
             novo ? QString() : QStringLiteral("Fulano"));
    // Another city, and the same save goes through.
    preenche("Text3", QStringLiteral("1"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QCOMPARE(valor(QStringLiteral("select cfantasia from cliente where ncodigo = ?"), {codigo}).toString(),
             QStringLiteral("Beltrano"));
    // The count is still one, so the second save brought no message.
    QCOMPARE(boxes.shown().size(), 1);
}

// A loaded name longer than its box shows its first letters, not its last.
void TestClientes::longTextsAreShownFromTheirStart()
{
    testing::BoxScript boxes;
    // Both texts are 50 characters long. They are passed as parameters, so the apostrophe in the
    // second needs no escaping in the SQL.
    const QString cidade = QStringLiteral("São José Dos Campos Do Alto Da Serra Da Mantiqueir");
    const QString nome = QStringLiteral("Oficina Mecânica E Elétrica Irmãos D'Ávila E Filho");
    const int codigo = insere("insert into cliente (cfantasia, crazao, ncidade) values (?, ?, ?) returning ncodigo",
                              {nome, nome, insereCidade(cidade, QStringLiteral("SP"))});
    abre(false, codigo);
    QCOMPARE(ctl("Text2")->text(), nome);
    // A line edit scrolls to keep its cursor in view, and setting a text leaves the cursor at the
    // end. Position 0 is what makes the beginning visible.
    QCOMPARE(ctl("Text2")->cursorPosition(), 0);
    QCOMPARE(ctl("Textcidade")->text(), cidade);
    QCOMPARE(ctl("Textcidade")->cursorPosition(), 0);
    // A note as long as its column stands whole in its box (its frame and margins allowed for).
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    const QString obs = QStringLiteral("Cliente Antigo, Paga Em Dia. Ligar Antes Das 18h Para Avisar Da Entrega; "
                                       "Falar Com Seu João Ou D'Ávi");
    QCOMPARE(obs.size(), 100);
    cola(ctl("Text10"), obs);
    // Measures the note in the box's own font and adds 10 pixels. A text 600 wide needs a box of
    // at least 610.
    QTRY_VERIFY(ctl("Text10")->fontMetrics().horizontalAdvance(obs) + 10 <= ctl("Text10")->width());
    QVERIFY_BOXES(boxes);
}

// Goes through a known code, an unknown one, one typed with a letter, and a save with the unknown
// one. Leaving the box with an unknown code is silent; only the save refuses it.
void TestClientes::cityCodeShowsTheNameOrNothing()
{
    testing::BoxScript boxes;
    // Scripted at the start although it belongs to the last step, so the check for zero boxes
    // further down makes sure it did not come early.
    boxes.expect(Obrigatorios);
    abre(true);
    const int codigo = ctl("Text11")->text().toInt();
    preenche("Text1", QStringLiteral("fulano"));
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    preenche("Text3", QStringLiteral("1"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(ctl("Textcidade")->text(), QStringLiteral("Não Informada"));
    preenche("Text3", QStringLiteral("99"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(ctl("Textcidade")->text(), QString()); // no message, the focus moves on
    QCOMPARE(foco(), ctl("Text12"));
    QCOMPARE(boxes.shown().size(), 0);
    // Letters cannot be typed into the code.
    preenche("Text3", QStringLiteral("1a2"));
    // The letter is dropped and the digits around it stay, so "1a2" becomes 12.
    QCOMPARE(ctl("Text3")->text(), QStringLiteral("12"));
    preenche("Text3", QStringLiteral("99"));
    // The box is not empty here, yet the save answers with the required fields message, because no
    // city has the code 99.
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(valor(QStringLiteral("select cfantasia from cliente where ncodigo = ?"), {codigo}).toString(), QString());
    QVERIFY(form().window()->isVisible());
}

// The text in each row is read by the test itself: its beginning selects the key or button that
// opens the window, its end what is done inside.
void TestClientes::cityLookupAndNewCity_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("F12, a city chosen") << QStringLiteral("F12 choose");
    QTest::newRow("the ... button, a city chosen") << QStringLiteral("button choose");
    QTest::newRow("F12, lookup left") << QStringLiteral("F12 leave");
    QTest::newRow("F11, a new city") << QStringLiteral("F11");
}

// Opens the city lookup or the city registration from the code box and checks what comes back.
// Only a city chosen in the lookup changes the code, while leaving the lookup or registering a new
// city keeps the 1 typed before.
void TestClientes::cityLookupAndNewCity()
{
    QFETCH(QString, how);
    const int campinas = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    testing::BoxScript boxes;
    abre(true);
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    preenche("Text3", QStringLiteral("1"));
    QString visto;
    // Queued before the window is opened, since the key or click below returns only when the modal
    // window has closed. The lambda runs in between and plays the user.
    QTimer::singleShot(0, [&] {
        QWidget *modal = modalAtivo();
        // With no modal window there is nothing to search for controls. The word stored here makes
        // the later comparison fail with a readable text.
        if (!modal) {
            visto = QStringLiteral("nothing");
            return;
        }
        visto = modal->objectName();
        if (how == QLatin1String("F11")) {
            auto *nome = modal->findChild<QLineEdit *>(QStringLiteral("Text1"));
            nome->setFocus();
            digita(nome, QStringLiteral("sorocaba"));
            auto *uf = modal->findChild<QLineEdit *>(QStringLiteral("Text2"));
            uf->setFocus();
            digita(uf, QStringLiteral("sp"));
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("CmdOk")), Qt::LeftButton);
            // The registration stays open for another city after a save, so it has to be left
            // explicitly or the call that opened it would not return.
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("CmdSair")), Qt::LeftButton);
            return;
        }
        auto *grid = modal->findChild<forms::Grid *>(QStringLiteral("Grid1"));
        if (how.endsWith(QLatin1String("choose"))) {
            grid->setFocus();
            // The key goes to the widget that has the focus after setFocus(), which may be a part
            // inside the grid and not the grid itself.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // from city 1 to Campinas
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
    });
    if (how.startsWith(QLatin1String("button")))
        QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton);
    else
        QTest::keyClick(ctl("Text3"), how == QLatin1String("F11") ? Qt::Key_F11 : Qt::Key_F12);
    // Waits until the window on top is gone. The client window itself may count as the active
    // modal one, which is accepted.
    QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == form().window());

    if (how == QLatin1String("F11")) {
        QCOMPARE(visto, QStringLiteral("FrmCadCidades"));
        // "sorocaba" and "sp" were typed in lower case and are looked for as they are stored.
        QCOMPARE(conta(QStringLiteral("select count(*) from cidade where cnome = 'Sorocaba' and cuf = 'SP'")), 1);
        QCOMPARE(ctl("Text3")->text(), QStringLiteral("1")); // nothing handed back
    } else {
        QCOMPARE(visto, QStringLiteral("FrmConsulta"));
        if (how.endsWith(QLatin1String("choose"))) {
            QCOMPARE(ctl("Text3")->text(), QString::number(campinas));
            QCOMPARE(ctl("Textcidade")->text(), QStringLiteral("Campinas"));
        } else {
            QCOMPARE(ctl("Text3")->text(), QStringLiteral("1"));
        }
    }
    QVERIFY_BOXES(boxes);
}

// The key is an int so that a modifier can be packed into it, as for Ctrl+Tab. An empty "to" means
// that only the tab is checked, not which control has the focus.
void TestClientes::keys_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("tab");
    QTest::newRow("Enter in Nome") << "Text1" << int(Qt::Key_Return) << "Text2" << 0;
    QTest::newRow("Enter in Contato goes to the second tab") << "Text14" << int(Qt::Key_Return) << "Text3" << 1;
    QTest::newRow("Enter in the city code") << "Text3" << int(Qt::Key_Return) << "Text12" << 1;
    QTest::newRow("Tab in Contato goes on to Cidade on the second tab") << "Text14" << int(Qt::Key_Tab) << "Text3" << 1;
    QTest::newRow("Shift+Tab in Cidade goes back to Contato on the first tab")
        << "Text3" << int(Qt::Key_Backtab) << "Text14" << 0;
    QTest::newRow("Ctrl+Tab switches to the second tab") << "Text1" << (Qt::CTRL | Qt::Key_Tab).toCombined() << "" << 1;
    QTest::newRow("F5 goes to Gravar") << "Text2" << int(Qt::Key_F5) << "CmdOk" << 0;
}

// Puts the focus in one box, types a character, sends the key and compares the focus and the tab.
// It also makes sure that none of these keys saves anything or adds to the text.
void TestClientes::keys()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    QFETCH(int, tab);
    testing::BoxScript boxes;
    abre(true);
    const int codigo = ctl("Text11")->text().toInt();
    // The city code is on the second tab, which must be shown before the box can take the focus.
    if (from == QLatin1String("Text3"))
        ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    // The byte array made by toLatin1() lives until the end of this statement, long enough for the
    // lookup. The pointer must not be kept beyond it.
    QLineEdit *box = ctl(from.toLatin1().constData());
    box->setFocus(Qt::MouseFocusReason);
    // A digit is accepted by the city code as well as by the text boxes, so one input serves all
    // rows.
    digita(box, QStringLiteral("1"));
    // Splits the packed value again. Ctrl+Tab is 0x05000001: the mask takes out 0x04000000 as Ctrl
    // and leaves 0x01000001, the Tab key.
    QTest::keyClick(box, Qt::Key(key & ~Qt::KeyboardModifierMask), Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    if (!to.isEmpty())
        QCOMPARE(foco()->objectName(), to);
    QCOMPARE(ctl<QTabWidget>("SSTab1")->currentIndex(), tab);
    QCOMPARE(box->text(), QStringLiteral("1")); // Enter is not typed
    QCOMPARE(valor(QStringLiteral("select cfantasia from cliente where ncodigo = ?"), {codigo}).toString(), QString());
    // The apostrophe cannot be typed in any box.
    preenche("Text1", QStringLiteral("d'avila"));
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("davila"));
    QVERIFY_BOXES(boxes);
}

// A new client that already has equipment cannot be thrown away, since the equipment row refers to
// it. The test is refused on leaving, saves the client, and then leaves the next one, which has no
// equipment, without a message.
void TestClientes::newClientWithEquipmentCannotBeDiscarded()
{
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Este cliente já tem equipamentos cadastrados e por isso não pode ser descartado. "
                                "Grave o cliente ou exclua os equipamentos dele antes de sair."));
    abre(true);
    const int codigo = ctl("Text11")->text().toInt();
    // Equipment registered for the client while it is still new.
    const int tipo = int(conexao.executeReturning(data::SqlStatement(
                                 "insert into equipamento (cdescricao) values ('Impressora') returning ncodigo"))
                             .toInt());
    // Written directly to the table with the new client's key, which is possible because its row
    // has existed since the window opened.
    conexao.execute(data::SqlStatement(
        "insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) values (?, ?, 'HP 1020')",
        {codigo, tipo}));
    QTest::mouseClick(ctl<QPushButton>("CmdSair"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QCOMPARE(boxes.shown().first().title, Titulo);
    QVERIFY(form().isLoaded() && form().window()->isVisible()); // nothing deleted, the window stays
    QCOMPARE(conta(QStringLiteral("select count(*) from cliente where ncodigo = ?"), {codigo}), 1);

    // Saved, the client keeps its equipment.
    preenche("Text1", QStringLiteral("dono da impressora"));
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    // Still needed for the save: the city 1 in the new row is not shown in the box, so the code
    // has to be typed.
    preenche("Text3", QStringLiteral("1"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QCOMPARE(valor(QStringLiteral("select cfantasia from cliente where ncodigo = ?"), {codigo}).toString(),
             QStringLiteral("Dono Da Impressora"));
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento_cliente where ncliente = ?"), {codigo}), 1);
    // The next new client has no equipment and goes away as usual.
    const int proximo = ctl("Text11")->text().toInt();
    // The save moved the window on to another new row, and this click discards that one, not the
    // client just saved.
    QTest::mouseClick(ctl<QPushButton>("CmdSair"), Qt::LeftButton);
    QTRY_VERIFY(!form().isLoaded());
    QCOMPARE(conta(QStringLiteral("select count(*) from cliente where ncodigo = ?"), {proximo}), 0);
    QCOMPARE(boxes.shown().size(), 1);
}

// When the row for a new client cannot be inserted, the window must report it and close without
// having been shown, because it would have no client to work on.
void TestClientes::failingNewRowIsReportedAndTheWindowCloses()
{
    // The trigger makes every insert into cliente fail. The expected message is only the text
    // between the two {ini} marks, so the window has to cut it out of the database error.
    conexao.execute(data::SqlStatement(
        "create trigger cliente_bloqueado for cliente active before insert position 10 as "
        "begin exception e_regra '{ini}Cadastro de clientes bloqueado{ini}'; end"));
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Cadastro de clientes bloqueado"));
    bool mostrada = false;
    // A guard against hanging: if the window did open, this notes it and closes it, so that
    // showModal() returns and the check below fails.
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget() == form().window()) {
            mostrada = true;
            form().window()->close();
        }
    });
    // Set directly instead of through abre(), because the test has to go through showModal() to
    // see whether a modal window comes up.
    form().binclusao = true;
    form().showModal();
    QVERIFY(!mostrada);
    QVERIFY(!form().isLoaded());
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
}

// A failed load of an existing client leaves the window open with an empty code, unlike the failed
// insert above, which closes it.
void TestClientes::failingLoadIsReportedAndTheWindowStays()
{
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("SQLCODE=-902: a conexão com o banco de dados não está aberta"));
    // Closed before the window opens, so that the load itself meets the error.
    conexao.close();
    abre(false, 2);
    QVERIFY_BOXES(boxes);
    QVERIFY(form().window()->isVisible());
    QCOMPARE(ctl("Text11")->text(), QString());
    // Back on line, leaving works as usual.
    banco().connectProgram();
    // The connection is back before the window is left, and leaving in edit mode adds no second
    // message.
    QTest::keyClick(foco(), Qt::Key_Escape);
    QTRY_VERIFY(!form().isLoaded());
    QCOMPARE(boxes.shown().size(), 1);
}

QTEST_MAIN(TestClientes)
#include "tst_clientes.moc"
