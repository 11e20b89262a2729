// The equipment-type window and the type list: the new type's row that exists
// from the opening to the save or the way out, the properties written the
// moment they are added, renamed or deleted, the name that names one type
// only, and the list ordered by description with its own delete question.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "registrations/FrmCadEquipamentos.h"
#include "registrations/FrmConsultaEquipamentos.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QClipboard>
#include <QInputDialog>

using forms::msg::Answer;
using namespace testing;

namespace {

// The source holds the title as UTF-8 bytes, so it is converted once here and compared with the
// titles the boxes recorded.
const QString Titulo = QString::fromUtf8(TituloAplicacao);
const QString Obrigatorios = QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!");
const QString EmUso =
    QStringLiteral("Este registro já está sendo usado por outros registros e portanto não pode ser excluído!");
const QString Inclusao = QStringLiteral("Digite a propriedade no campo abaixo:");
const QString Alteracao = QStringLiteral("Informe a nova descrição da propriedade:");
const QString PerguntaExclusao = QStringLiteral("Deseja excluir esse equipamento?");

// The form object outlives its window: tests still read isLoaded() and binclusao from it after the
// window has gone, so what one test leaves in its fields stays until something resets it.
FrmCadEquipamentos &form() { return forms::instance<FrmCadEquipamentos>(); }
FrmConsultaEquipamentos &lista() { return forms::instance<FrmConsultaEquipamentos>(); }

// T defaults to QLineEdit because text boxes are asked for most often; buttons, the grid and the
// toolbar need their type named. Within this namespace the name ctl hides the two-argument helper,
// so the call below has to be qualified.
template<class T = QLineEdit>
T *ctl(const char *name)
{
    return testing::ctl<T>(form(), name);
}

forms::Grid *propriedades() { return ctl<forms::Grid>("grid1"); }

// A step of 0 makes gen_id return the current value without advancing it, so looking at the
// generator does not use up a key.
int geradorTipos() { return conta(QStringLiteral("select gen_id(codigo_equipamento, 0) from rdb$database")); }

// The two fields are the form's input and have to be set before it is shown. With novo the code is
// not what the tests go by: they read the key of the new row from Text11 instead.
void abre(bool novo, int codigo = 0)
{
    form().binclusao = novo;
    form().nCodigoEquipamento = codigo;
    mostra(form());
}

// Presses a button of the property toolbar with the mouse: 1 "Inserir", 2 "Excluir".
void botaoDaLista(int botao)
{
    // A QAction is not a widget and cannot be clicked, so the mouse click goes to the button that
    // the toolbar made for it. A failed QVERIFY here returns from this helper only, not from the
    // test that called it.
    auto *barra = ctl<QToolBar>("Toolbar1");
    QAction *acao = barra->findChild<QAction *>(QStringLiteral("Toolbar1_Button%1").arg(botao));
    QVERIFY(acao);
    QTest::mouseClick(barra->widgetForAction(acao), Qt::LeftButton);
}

// The names in the property list, from its first row down to the first empty one.
QStringList nomesListados(forms::Grid *g)
{
    QStringList nomes;
    // Row 0 is the heading, and an empty first column marks a filler row. With one property in a
    // grid of 4 rows, row 1 is read and the loop stops at row 2.
    for (int r = 1; r < g->rows() && !g->textMatrix(r, 0).isEmpty(); ++r)
        nomes << g->textMatrix(r, 1);
    return nomes;
}

// Reads the table and not the window, so a test can see what is already written while the form is
// still open. Sorting by key gives the order in which the names were added, which the grid is then
// compared with.
QStringList nomesGravados(int tipo)
{
    QStringList nomes;
    const auto t = conexao.query(
        data::SqlStatement("select cdescricao from propriedade where nequipamento = ? order by ncodigo", {tipo}));
    for (const auto &linha : t->rows)
        nomes << linha[0].toString();
    return nomes;
}

} // namespace

// The tests share one pattern: script the expected boxes and their answers in order, prepare rows
// in the database, open a window, drive it with mouse and keys, then compare both the screen and
// the tables. QVERIFY_BOXES closes the script, so a box has to be announced before the action that
// raises it. The form and the list are shared between tests, which is why cleanup() has to unload
// them.
class TestEquipamentos : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot after each test and each data row, also after a failed one, so a
    // window left open does not reach the next test. It hides the slot of the base class, which
    // therefore has to be called by hand, last.
    void cleanup()
    {
        // Cleared before the unload, so that the form is not unloaded with the flag of a new type
        // still set, and the next test does not inherit it.
        form().binclusao = false;
        form().unload();
        lista().unload();
        ProgramTest::cleanup();
    }

    void openingInsertsTheNewTypesRow();
    void everyWayOutDeletesTheNewTypesRow_data();
    void everyWayOutDeletesTheNewTypesRow();
    void savingNamesTheTypeAndPreparesTheNext();
    void emptyDescriptionIsRefused();
    void aNameThatNamesAnotherTypeIsRefused_data();
    void aNameThatNamesAnotherTypeIsRefused();
    void propertiesAreWrittenAtOnceInKeyOrder();
    void answersThatChangeNothing_data();
    void answersThatChangeNothing();
    void aPropertyWithStoredValuesIsNotDeleted();
    void aPastedNameKeepsOneLine();
    void emptyRowsDoNothing();
    void existingTypeLoadsUpdatesAndCloses();
    void aTypeThatIsGoneIsNotOpened();
    void aPropertyForATypeDeletedElsewhereIsNotAdded_data();
    void aPropertyForATypeDeletedElsewhereIsNotAdded();
    void keys();

    void listIsOrderedByDescription();
    void listDetailsOpensTheType();
    void listDeleteAsksItsOwnQuestion();
    void listDeleteOfATypeInUseIsRefused();

private:
};

void TestEquipamentos::openingInsertsTheNewTypesRow()
{
    testing::BoxScript boxes;
    // Read before the window opens, because opening it draws a key. If the generator stood at 7,
    // the window must show 8 and the row must already be stored under 8.
    const int antes = geradorTipos();
    abre(true);
    const int codigo = antes + 1;
    QCOMPARE(form().window()->objectName(), QStringLiteral("FrmCadEquipamentos"));
    QCOMPARE(form().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo));
    QVERIFY(ctl("Text11")->isReadOnly());
    QCOMPARE(valor(QStringLiteral("select cdescricao from equipamento where ncodigo = ?"), {codigo}).toString(),
             QString());
    QCOMPARE(ctl("Text1")->text(), QString());
    QCOMPARE(ctl("Text1")->maxLength(), 50);
    QCOMPARE(propriedades()->rows(), 6); // 5 empty rows under the hidden heading
    QCOMPARE(nomesListados(propriedades()), QStringList());
    QCOMPARE(foco(), ctl("Text1"));
    QCOMPARE(form().window()->findChild<QGroupBox *>(QStringLiteral("Campos"))->title(), QStringLiteral("Identificação"));
    QVERIFY_BOXES(boxes);
}

void TestEquipamentos::everyWayOutDeletesTheNewTypesRow_data()
{
    testing::casos_saida();
}

void TestEquipamentos::everyWayOutDeletesTheNewTypesRow()
{
    // The data rows come from the shared helper, which names the ways out of a registration
    // window; this test only passes the name on.
    QFETCH(QString, how);
    testing::BoxScript boxes;
    boxes.expectInput(Inclusao, QStringLiteral("Cor"));
    abre(true);
    // The key is taken from the screen, since the generator does not start again at a fixed number
    // for this test.
    const int codigo = ctl("Text11")->text().toInt();
    // Typed but not saved, so the way out has text to throw away as well as a row and a property.
    digita(ctl("Text1"), QStringLiteral("abandonado"));
    botaoDaLista(1); // a property of the new type, written under its key at once
    QCOMPARE(nomesGravados(codigo), QStringList{"Cor"});
    testing::sai_do_cadastro(form(), how, ctl("Text1"));
    // A failed check inside a helper ends only the helper. Without this test of the flag, the
    // checks below would go on and bury the first failure under others.
    if (QTest::currentTestFailed())
        return;
    // Both counts run over the whole table, so they hold only because no type was inserted here
    // apart from the form's own.
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento")), 0);
    QCOMPARE(conta(QStringLiteral("select count(*) from propriedade")), 0);
    QCOMPARE(geradorTipos(), codigo); // never set back
    // The deleted key is not handed out a second time: the second opening shows codigo + 1. Its
    // row is left for cleanup() to deal with.
    abre(true);
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo + 1));
    QVERIFY_BOXES(boxes);
}

void TestEquipamentos::savingNamesTheTypeAndPreparesTheNext()
{
    testing::BoxScript boxes;
    // Small letters and signs outside ASCII are chosen on purpose: the type's description is
    // changed to proper case on saving, and this text would show it if the property were treated
    // in the same way.
    boxes.expectInput(Inclusao, QStringLiteral("nº de série"));
    abre(true);
    const int codigo = ctl("Text11")->text().toInt();
    digita(foco(), QStringLiteral("impressora LASER"));
    botaoDaLista(1);
    form().window()->move(form().window()->pos() + QPoint(40, 30));
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // The type in proper case, its property exactly as typed.
    QCOMPARE(valor(QStringLiteral("select cdescricao from equipamento where ncodigo = ?"), {codigo}).toString(),
             QStringLiteral("Impressora Laser"));
    QCOMPARE(nomesGravados(codigo), QStringList{"nº de série"});
    // The next new type: its own row, an empty description and 5 empty rows.
    QVERIFY(form().window()->isVisible());
    const int proximo = ctl("Text11")->text().toInt();
    QCOMPARE(proximo, codigo + 1);
    // Counting proves that the row is there and that its description is an empty string and not
    // null, since in SQL a comparison with null is never true.
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento where ncodigo = ? and cdescricao = ''"), {proximo}), 1);
    QCOMPARE(ctl("Text1")->text(), QString());
    QCOMPARE(propriedades()->rows(), 6);
    QCOMPARE(nomesListados(propriedades()), QStringList());
    QCOMPARE(foco(), ctl("Text1"));
    // Leaving now takes only the latest placeholder.
    QTest::mouseClick(ctl<QPushButton>("CmdSair"), Qt::LeftButton);
    // The window may finish unloading after the click has returned, so the state is polled while
    // events run instead of being read once.
    QTRY_VERIFY(!form().isLoaded());
    // Two rows existed before leaving, the saved type and the placeholder after it; the one that
    // remains must be the saved type, with its property.
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento")), 1);
    QCOMPARE(nomesGravados(codigo), QStringList{"nº de série"});
}

void TestEquipamentos::emptyDescriptionIsRefused()
{
    testing::BoxScript boxes;
    boxes.expect(Obrigatorios);
    abre(true);
    const int codigo = ctl("Text11")->text().toInt();
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo)); // the same new type, still open
    // One row means that the placeholder is still there and that the refused save did not prepare
    // a second one.
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento")), 1);
}

void TestEquipamentos::aNameThatNamesAnotherTypeIsRefused_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::newRow("the same name") << "Impressora";
    QTest::newRow("other capitals") << "IMPRESSORA";
    // Capitals and the blank at the end do not make a new name: all three inputs must be taken for
    // the stored "Impressora".
    QTest::newRow("a blank after it") << "impressora ";
}

void TestEquipamentos::aNameThatNamesAnotherTypeIsRefused()
{
    // A machine's type is chosen by its name, so one name names one type.
    QFETCH(QString, digitado);
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Este registro já existe. Por favor verifique!"));
    const int existente = insereEquipamento(QStringLiteral("Impressora"));
    abre(true);
    const int codigo = ctl("Text11")->text().toInt();
    digita(foco(), digitado);
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(form().window()->isVisible());
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo));
    QCOMPARE(ctl("Text1")->text(), digitado); // kept for the user to mend
    // The refused name must not have reached the table: the placeholder is still without a
    // description, and it is the only row besides the existing type.
    QCOMPARE(valor(QStringLiteral("select cdescricao from equipamento where ncodigo = ?"), {codigo}).toString(),
             QString());
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento where ncodigo <> ?"), {existente}), 1);
    // Another name saves.
    ctl("Text1")->selectAll();
    digita(ctl("Text1"), QStringLiteral("impressora matricial"));
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QCOMPARE(valor(QStringLiteral("select cdescricao from equipamento where ncodigo = ?"), {codigo}).toString(),
             QStringLiteral("Impressora Matricial"));
    // Still the one box of the refusal, so the second save went through without a message.
    QCOMPARE(boxes.shown().size(), 1);
}

void TestEquipamentos::propertiesAreWrittenAtOnceInKeyOrder()
{
    testing::BoxScript boxes;
    // The answers are used up in this order: three additions first, then the renaming. The
    // apostrophe in the second name is deliberate, because the description box drops that
    // character while a property keeps it.
    boxes.expectInput(Inclusao, QStringLiteral("Marca"))
        .expectInput(Inclusao, QStringLiteral("cor d'água"))
        .expectInput(Inclusao, QStringLiteral("Voltagem"))
        .expectInput(Alteracao, QStringLiteral("Fabricante"));
    abre(true);
    const int codigo = ctl("Text11")->text().toInt();
    for (int i = 0; i < 3; ++i)
        botaoDaLista(1);
    QCOMPARE(nomesGravados(codigo), (QStringList{"Marca", "cor d'água", "Voltagem"}));
    QCOMPARE(nomesListados(propriedades()), nomesGravados(codigo));
    QCOMPARE(propriedades()->rows(), 4); // as many rows as properties, at least 3
    // Renaming: a double click, the current name offered.
    clicaLinha(propriedades(), 1, true);
    QCOMPARE(boxes.shown().last().defaultText, QStringLiteral("Marca"));
    QCOMPARE(boxes.shown().last().title, QStringLiteral("Alteração de propriedade"));
    QCOMPARE(boxes.shown().first().title, QStringLiteral("Inclusão de propriedade"));
    QCOMPARE(boxes.shown().first().defaultText, QString());
    QCOMPARE(nomesGravados(codigo), (QStringList{"Fabricante", "cor d'água", "Voltagem"}));
    // Deleting: the current property, at once and without a question.
    clicaLinha(propriedades(), 2);
    botaoDaLista(2);
    QCOMPARE(nomesGravados(codigo), (QStringList{"Fabricante", "Voltagem"}));
    QCOMPARE(nomesListados(propriedades()), nomesGravados(codigo));
    // Two properties are left, but the grid keeps its minimum of 3 rows under the heading, which
    // makes 4.
    QCOMPARE(propriedades()->rows(), 4);
    QVERIFY_BOXES(boxes);
    // Leaving a new type takes its properties with it; nothing to ask.
    QTest::mouseClick(ctl<QPushButton>("CmdSair"), Qt::LeftButton);
    QTRY_VERIFY(!form().isLoaded());
    QCOMPARE(conta(QStringLiteral("select count(*) from propriedade")), 0);
}

void TestEquipamentos::answersThatChangeNothing_data()
{
    QTest::addColumn<bool>("renomeia");
    QTest::addColumn<int>("resposta"); // 0 cancelled, -1 empty, else that many characters
    QTest::addColumn<bool>("grava");
    QTest::newRow("add, cancelled") << false << 0 << false;
    QTest::newRow("add, empty") << false << -1 << false;
    QTest::newRow("add, 101 characters") << false << 101 << false;
    // Pairs with the row above to fix the limit: 100 characters are stored, 101 are not.
    QTest::newRow("add, 100 characters") << false << 100 << true;
    QTest::newRow("rename, cancelled") << true << 0 << false;
    QTest::newRow("rename, empty") << true << -1 << false;
    QTest::newRow("rename, 101 characters") << true << 101 << false;
    QTest::newRow("rename, 100 characters") << true << 100 << true;
}

void TestEquipamentos::answersThatChangeNothing()
{
    QFETCH(bool, renomeia);
    QFETCH(int, resposta);
    QFETCH(bool, grava);
    const int tipo = insereEquipamento(QStringLiteral("Monitor"));
    inserePropriedades(tipo, {QStringLiteral("Polegadas")});
    // Accented letters count as one character each, as the column counts them.
    const QString texto = resposta > 0 ? QString(resposta, QChar(u'ç')) : QString();
    testing::BoxScript boxes;
    const QString prompt = renomeia ? Alteracao : Inclusao;
    if (resposta == 0)
        boxes.expect(prompt, Answer::Cancel);
    else
        boxes.expectInput(prompt, texto);
    abre(false, tipo);
    if (renomeia)
        clicaLinha(propriedades(), 1, true);
    else
        botaoDaLista(1);
    // Only the input box itself was scripted, so an overlong or empty name must be dropped without
    // a message.
    QVERIFY_BOXES(boxes);
    QStringList esperado{"Polegadas"};
    // A renaming replaces the only name and an addition is appended. In the cases that are not
    // written, the list stays at "Polegadas", on the screen and in the table alike.
    if (grava && renomeia)
        esperado = QStringList{texto};
    else if (grava)
        esperado << texto;
    QCOMPARE(nomesGravados(tipo), esperado);
    QCOMPARE(nomesListados(propriedades()), esperado);
}

// The name pasted into the real input box, copied from two lines of a text.
void TestEquipamentos::aPastedNameKeepsOneLine()
{
    const int tipo = insereEquipamento(QStringLiteral("Monitor"));
    abre(false, tipo);
    // Takes the scripted answers away, so that the program opens its real input dialog, the only
    // place where pasting can be tried.
    forms::msg::setResponder({});
    QString prompt;
    // Has to be queued before the button is pressed. The press does not return until the dialog is
    // closed, and the timer fires inside the dialog's own event loop, where it can reach the
    // dialog.
    QTimer::singleShot(0, [&prompt] {
        auto *caixa = qobject_cast<QInputDialog *>(modalAtivo());
        QVERIFY(caixa);
        prompt = caixa->labelText();
        QLineEdit *resposta = caixa->findChild<QLineEdit *>();
        QApplication::clipboard()->setText(QStringLiteral("Tensão de\r\nentrada\r\n"));
        QTest::keyClick(resposta, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(resposta, Qt::Key_Return);
    });
    botaoDaLista(1);
    forms::msg::setResponder({});
    testing::BoxScript boxes; // from here on every box is scripted again
    QCOMPARE(prompt, Inclusao);
    // The line break within the text has become one blank and the one at its end is gone: "Tensão
    // de", break, "entrada", break is stored as "Tensão de entrada".
    QCOMPARE(nomesGravados(tipo), QStringList{QStringLiteral("Tensão de entrada")});
    QVERIFY_BOXES(boxes);
}

void TestEquipamentos::aPropertyWithStoredValuesIsNotDeleted()
{
    const int tipo = insereEquipamento(QStringLiteral("Monitor"));
    // The key of this property is kept because the stored value below has to refer to it; "Cor" is
    // added separately and gets no value.
    const int polegadas = inserePropriedades(tipo, {QStringLiteral("Polegadas")}).first();
    inserePropriedades(tipo, {QStringLiteral("Cor")});
    conexao.execute(data::SqlStatement(
        "insert into propriedade_equipamento_cliente (npropriedade, nequipamento_cliente, cvalor) values (?, ?, '17')",
        {polegadas, insereMaquina(1, tipo, QStringLiteral("HP"))}));
    testing::BoxScript boxes;
    // One refusal only: deleting "Cor" further down must pass without a box.
    boxes.expect(EmUso);
    abre(false, tipo);
    clicaLinha(propriedades(), 1);
    botaoDaLista(2);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().title, Titulo);
    QCOMPARE(nomesGravados(tipo), (QStringList{"Polegadas", "Cor"}));
    // The row has to stay in the grid as well, so the screen still agrees with the table after the
    // refusal.
    QCOMPARE(nomesListados(propriedades()), (QStringList{"Polegadas", "Cor"}));
    // The one without values goes.
    clicaLinha(propriedades(), 2);
    botaoDaLista(2);
    QCOMPARE(nomesGravados(tipo), QStringList{"Polegadas"});
}

void TestEquipamentos::emptyRowsDoNothing()
{
    testing::BoxScript boxes; // no box at all
    const int tipo = insereEquipamento(QStringLiteral("Monitor"));
    inserePropriedades(tipo, {QStringLiteral("Polegadas")});
    abre(false, tipo);
    QCOMPARE(propriedades()->rows(), 4); // 3 rows for one property
    // Row 3 is a filler row, as only row 1 holds a property. The double click must not ask for a
    // new name, and the delete that follows finds no property in the current row.
    clicaLinha(propriedades(), 3, true);
    botaoDaLista(2);
    QCOMPARE(nomesGravados(tipo), QStringList{"Polegadas"});
    QVERIFY_BOXES(boxes);
}

void TestEquipamentos::existingTypeLoadsUpdatesAndCloses()
{
    testing::BoxScript boxes;
    const int tipo = insereEquipamento(QStringLiteral("Monitor"));
    const QStringList nomes = {"Marca", "Modelo", "Polegadas", "Cor", "Voltagem"};
    inserePropriedades(tipo, nomes);
    const int vazio = insereEquipamento(QStringLiteral("Teclado"));
    abre(false, vazio);
    QCOMPARE(ctl("Text11")->text(), QString::number(vazio));
    QCOMPARE(propriedades()->rows(), 4); // no properties: 3 empty rows
    ctl<QPushButton>("CmdSair")->click();
    QTRY_VERIFY(!form().isLoaded());
    // An existing type survives the way out; deleting on leaving applies to the row of a new type
    // only.
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento where ncodigo = ?"), {vazio}), 1);

    abre(false, tipo);
    QCOMPARE(ctl("Text11")->text(), QString::number(tipo));
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("Monitor"));
    QCOMPARE(nomesListados(propriedades()), nomes);
    // The heading and five properties, with no filler row, since five is above the minimum of 3.
    QCOMPARE(propriedades()->rows(), 6);
    ctl("Text1")->selectAll();
    digita(ctl("Text1"), QStringLiteral("monitor lcd"));
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    // Saving an existing type closes the window, whereas saving a new one keeps it open for the
    // next.
    QTRY_VERIFY(!form().isLoaded());
    QCOMPARE(valor(QStringLiteral("select cdescricao from equipamento where ncodigo = ?"), {tipo}).toString(),
             QStringLiteral("Monitor Lcd"));
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento")), 2); // no placeholder for an existing type
    QVERIFY_BOXES(boxes);
}

void TestEquipamentos::aTypeThatIsGoneIsNotOpened()
{
    // Deleted at another workstation after the list showed it.
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Registro não localizado!"));
    // The form is opened directly and not through abre(), because no window is expected to appear.
    // Code 321 has no row, so showModal() has to come back by itself, without anything here to
    // close it.
    form().binclusao = false;
    form().nCodigoEquipamento = 321;
    form().showModal();
    QVERIFY(!form().isLoaded());
    QVERIFY_BOXES(boxes);
    QCOMPARE(conta(QStringLiteral("select count(*) from equipamento")), 0);
}

void TestEquipamentos::aPropertyForATypeDeletedElsewhereIsNotAdded_data()
{
    QTest::addColumn<bool>("novo");
    QTest::newRow("a new type") << true;
    QTest::newRow("an existing type") << false;
}

// Another workstation deletes the type (its list's "&Excluir") while this window is open on it.
void TestEquipamentos::aPropertyForATypeDeletedElsewhereIsNotAdded()
{
    QFETCH(bool, novo);
    testing::BoxScript boxes;
    boxes.expectInput(Inclusao, QStringLiteral("Marca")).expect(QStringLiteral("Registro não localizado!"));
    const int existente = insereEquipamento(QStringLiteral("Monitor"));
    abre(novo, existente);
    // For a new type this is the key of its placeholder and not the existing code passed to
    // abre(), so the delete below hits the row that the window is working on in both cases.
    const int codigo = ctl("Text11")->text().toInt();
    // A second connection plays the other workstation. The result is compared with 1 to make sure
    // that a row really went before the property is added.
    data::Connection outra;
    banco().connectWorkstation(outra);
    QCOMPARE(outra.execute(data::SqlStatement("delete from equipamento where ncodigo = ?", {codigo})), 1);
    botaoDaLista(1);
    // Not the refusal of a delete: the type is not there, and nothing was written.
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().last().icon, forms::msg::Icon::Information);
    QVERIFY(form().window()->isVisible());
    // A property without its type would be an orphan, so neither the table nor the grid may hold
    // the name.
    QCOMPARE(conta(QStringLiteral("select count(*) from propriedade")), 0);
    QCOMPARE(nomesListados(propriedades()), QStringList());
}

void TestEquipamentos::keys()
{
    testing::BoxScript boxes;
    abre(true);
    QTest::keyClick(foco(), Qt::Key_F5); // no F5 here
    QCOMPARE(foco(), ctl("Text1"));
    digita(foco(), QStringLiteral("d'avila"));
    // The apostrophe is swallowed as it is typed, and the letters around it are kept.
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("davila"));
    // Enter moves on in tab order; the code and the property list are passed by.
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl<QPushButton>("CmdOk"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(foco(), ctl<QPushButton>("CmdSair"));
    // The tab order closes into a ring after "CmdSair", so the description box is reached again
    // without stopping at the code or the grid.
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(foco(), ctl("Text1"));
    QVERIFY_BOXES(boxes);
}

// ---------------------------------------------------------------- the type list

void TestEquipamentos::listIsOrderedByDescription()
{
    testing::BoxScript boxes;
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    // The accent shows what kind of order is used: by plain character codes "Á" comes after every
    // unaccented letter and would stand last, but here it has to sort as an "A".
    const int audio = insereEquipamento(QStringLiteral("Áudio"));
    const int impressora = insereEquipamento(QStringLiteral("Impressora"));
    const int escaner = insereEquipamento(QStringLiteral("Escâner"));
    const int novo = insereEquipamento(QString()); // a type another workstation is still creating
    mostra(lista());
    QCOMPARE(lista().window()->objectName(), QStringLiteral("FrmConsultaEquipamentos"));
    auto *grid = testing::ctl<forms::Grid>(lista(), "Grid1");
    // The empty description sorts first, so the unfinished type takes row 1 and "Áudio" stands in
    // row 2. Five types leave filler rows below them, up to 12 rows with the heading.
    QCOMPARE(listados(grid), (QList<int>{novo, audio, escaner, impressora, monitor}));
    QCOMPARE(grid->rows(), 12);
    QCOMPARE(grid->textMatrix(0, 0), QStringLiteral("Código"));
    QCOMPARE(grid->textMatrix(0, 1), QStringLiteral("Descrição"));
    QCOMPARE(grid->textMatrix(2, 1), QStringLiteral("Áudio"));
    // No filter and no search.
    QVERIFY(!lista().window()->findChild<QPushButton *>(QStringLiteral("Command3")));
    QVERIFY(!lista().window()->findChild<QLineEdit *>());
    auto *detalhes = testing::ctl<QPushButton>(lista(), "Command4");
    auto *excluir = testing::ctl<QPushButton>(lista(), "Command5");
    // Row 8 is a filler row and switches both buttons off; row 3 holds "Escâner" and switches them
    // on again.
    clicaLinha(grid, 8);
    QVERIFY(!detalhes->isEnabled() && !excluir->isEnabled());
    clicaLinha(grid, 3);
    QVERIFY(detalhes->isEnabled() && excluir->isEnabled());
    QVERIFY_BOXES(boxes);
}

void TestEquipamentos::listDetailsOpensTheType()
{
    testing::BoxScript boxes;
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    const int audio = insereEquipamento(QStringLiteral("Audio"));
    mostra(lista());
    auto *grid = testing::ctl<forms::Grid>(lista(), "Grid1");
    // Moved away from the centre, and checked to be so, because otherwise the later check that the
    // window is centred again would prove nothing.
    lista().window()->move(lista().window()->pos() + QPoint(50, 40));
    QVERIFY(!centrada(lista().window()));
    clicaLinha(grid, 5, true); // an empty row opens nothing
    QVERIFY(!form().isLoaded());
    QString aberto;
    int codigo = 0;
    // Runs inside the modal window that Enter opens below. What it sees is copied to the outer
    // variables, and the comparisons are made once that window has closed.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        aberto = modal ? modal->objectName() : QString();
        codigo = form().nCodigoEquipamento;
        if (!modal)
            return;
        auto *nome = modal->findChild<QLineEdit *>(QStringLiteral("Text1"));
        nome->selectAll();
        // The new name is chosen to change the order: "Audio" stood before "Monitor", while
        // "Vídeo" comes after it.
        digita(nome, QStringLiteral("vídeo"));
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("CmdOk")), Qt::LeftButton);
    });
    // Row 1 is "Audio", the first in the order by description, which is why its code is expected
    // in the form.
    clicaLinha(grid, 1);
    QTest::keyClick(grid, Qt::Key_Tab); // to "&Detalhes"
    QCOMPARE(foco(), testing::ctl<QPushButton>(lista(), "Command4"));
    QTest::keyClick(foco(), Qt::Key_Return); // Enter presses the focused button
    QCOMPARE(aberto, QStringLiteral("FrmCadEquipamentos"));
    QCOMPARE(codigo, audio);
    QVERIFY(!form().binclusao);
    // Listed again, in the new order, and centred again.
    QCOMPARE(listados(grid), (QList<int>{monitor, audio}));
    QCOMPARE(grid->textMatrix(2, 1), QStringLiteral("Vídeo"));
    QVERIFY(centrada(lista().window()));
    QVERIFY_BOXES(boxes);
}

void TestEquipamentos::listDeleteAsksItsOwnQuestion()
{
    testing::BoxScript boxes;
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    inserePropriedades(monitor, {QStringLiteral("Polegadas")});
    const int audio = insereEquipamento(QStringLiteral("Audio"));
    // The same question is answered twice, first No and then Yes, so one run shows both that No
    // keeps the type and that Yes deletes it.
    boxes.expect(PerguntaExclusao, Answer::No).expect(PerguntaExclusao, Answer::Yes);
    mostra(lista());
    auto *grid = testing::ctl<forms::Grid>(lista(), "Grid1");
    clicaLinha(grid, 2);
    QTest::mouseClick(testing::ctl<QPushButton>(lista(), "Command5"), Qt::LeftButton);
    QCOMPARE(listados(grid), (QList<int>{audio, monitor}));
    // The row is not clicked again, so after the answer No "Monitor" must still be the current
    // one.
    QTest::mouseClick(testing::ctl<QPushButton>(lista(), "Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().buttons, forms::msg::Buttons::YesNo);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::None);
    QCOMPARE(boxes.shown().first().title, Titulo);
    QCOMPARE(listados(grid), QList<int>{audio});
    // Its properties went with it.
    QCOMPARE(conta(QStringLiteral("select count(*) from propriedade")), 0);
}

void TestEquipamentos::listDeleteOfATypeInUseIsRefused()
{
    testing::BoxScript boxes;
    const int monitor = insereEquipamento(QStringLiteral("Monitor"));
    insereMaquina(1, monitor, QStringLiteral("HP"));
    // The question comes first and the refusal only after Yes: that the type is in use is not
    // announced beforehand.
    boxes.expect(PerguntaExclusao, Answer::Yes).expect(EmUso);
    mostra(lista());
    auto *grid = testing::ctl<forms::Grid>(lista(), "Grid1");
    clicaLinha(grid, 1);
    QTest::mouseClick(testing::ctl<QPushButton>(lista(), "Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(listados(grid), QList<int>{monitor});
    QVERIFY(lista().window()->isVisible());
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a source file,
// so its generated meta-object code has to be included below for the slots to be found.
QTEST_MAIN(TestEquipamentos)
#include "tst_equipamentos.moc"
