// The technician window and the technician search, driven as a clerk drives
// them: the previewed code and the insert at the save, the commission typed
// over its preset 0 and stored exactly, the city that must exist, the CPF test,
// and the search that lists, finds and deletes technicians.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "registrations/FrmCadCidades.h"
#include "registrations/FrmCadTecnico.h"
#include "registrations/FrmConsultaTecnico.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using forms::msg::Answer;
using namespace testing;

namespace {

// Works the technician form and the technician search through their own controls, with simulated
// keys and clicks, and then reads the tables to see what was stored. A test scripts the boxes it
// expects, inserts the rows it needs, shows a window and acts on the control that has the focus,
// so the order of the key strokes is itself part of what is checked. Both windows are shared
// instances whose fields carry the mode and the code to open; cleanup() unloads them so that no
// test starts with what another one typed.
const QString Obrigatorios = QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!");
// Expected both for a city code that does not exist and for a save whose technician has been
// deleted meanwhile.
const QString NaoLocalizado = QStringLiteral("Registro não localizado!");

// The same object on each call, so a test can read from it the mode and code that the search
// window has set.
FrmCadTecnico &form() { return forms::instance<FrmCadTecnico>(); }
FrmConsultaTecnico &busca() { return forms::instance<FrmConsultaTecnico>(); }

// Tied to the technician form; controls of the search window are fetched with testing::ctl and
// busca().
template<class T = QLineEdit>
T *ctl(const char *name)
{
    return testing::ctl<T>(form(), name);
}

// A step of 0 reads the generator without moving it. The next code is therefore this value plus 1,
// and asking for it uses up no number.
int geradorTecnicos() { return conta(QStringLiteral("select gen_id(codigo_tecnico, 0) from rdb$database")); }

// Clicks into the box, its whole text selected, and types.
void preenche(const char *name, const QString &texto)
{
    QLineEdit *box = ctl(name);
    // A box on a hidden page cannot take the focus, so its page is brought up first. indexOf()
    // gives -1 for a box whose parent is not a page, and the tab then stays as it is.
    if (ctl<QTabWidget>("SSTab1")->indexOf(box->parentWidget()) >= 0)
        ctl<QTabWidget>("SSTab1")->setCurrentWidget(box->parentWidget());
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    // Typing nothing would leave the selected text in place; Backspace deletes it, which is how a
    // test empties the commission's preset 0.
    if (texto.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        digita(box, texto);
}

// Mode and code are set before the window is shown, because the boxes are filled from them as it
// opens. A new technician needs no code, hence the default 0.
void abre(bool novo, int codigo = 0)
{
    form().binclusao = novo;
    form().codigo_tecnico = codigo;
    mostra(form());
}

// The phone 3333-4444 and the commission 10 are fixed here, and other tests compare against them:
// change them only together with the search list and the editing test.
int insereTecnico(const QString &nome, int cidade, const QString &endereco = QString())
{
    return insere("insert into tecnico (cfantasia, ncidade, cendereco, cfone, ncomissao) "
                  "values (?, ?, ?, '3333-4444', 10) returning ncodigo",
                  {nome, cidade, endereco});
}

// A service-order item that names the technician.
void itemDeOrdem(int tecnico)
{
    // Built from the bottom up, since each row needs the key of an earlier one: order and
    // equipment type, then the customer's machine, then the item that joins order, machine and
    // technician. Customer 1 must already be in the database.
    const int ordem = insere("insert into ordem (ncliente, ddata, thora) values (1, current_date, current_time) "
                             "returning ncodigo",
                             {});
    const int tipo = insere("insert into equipamento (cdescricao) values ('Impressora') returning ncodigo", {});
    const int maquina = insere("insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) "
                               "values (1, ?, 'HP') returning ncodigo",
                               {tipo});
    insere("insert into item_ordem (nordem, nequipamento_cliente, cservico, nvalor, ntecnico) "
           "values (?, ?, 'Limpeza', 50, ?) returning ncodigo",
           {ordem, maquina, tecnico});
}

} // namespace

class TestTecnicos : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    // This slot hides the one of the base class, so the base must be called by hand. It comes
    // last, after the windows have let go of the program's state.
    void cleanup()
    {
        form().unload();
        busca().unload();
        forms::instance<FrmCadCidades>().unload();
        ProgramTest::cleanup();
    }

    void newTechnicianShowsAPreviewAndWritesNothing();
    void leavingWritesNothing_data();
    void leavingWritesNothing();
    void savingInsertsAndPreparesTheNext();
    void commission_data();
    void commission();
    void commissionTextIsSelectedOnEntering_data();
    void commissionTextIsSelectedOnEntering();
    void cityThatIsNoCityIsRefused();
    void cpfIsTestedWhenLeft_data();
    void cpfIsTestedWhenLeft();
    void editingUpdatesAndCloses();
    void savingATechnicianThatIsGoneIsRefused();

    void searchListsEveryTechnicianInCodeOrder();
    void searchFilters_data();
    void searchFilters();
    void searchKeys();
    void detailsOpensTheTechnician();
    void deletingATechnicianOfOrderItemsIsRefused();
    void deletingAskedAndConfirmed();

private:
};

void TestTecnicos::newTechnicianShowsAPreviewAndWritesNothing()
{
    testing::BoxScript boxes;
    // With one technician already stored, a row written on opening would make the count 2 instead
    // of 1.
    insereTecnico(QStringLiteral("Antigo"), 1);
    // Read before the window opens: a form that drew its code from the generator would leave it
    // one higher, and the comparison at the end would fail.
    const int antes = geradorTecnicos();
    abre(true);
    QCOMPARE(form().window()->objectName(), QStringLiteral("FrmCadTecnico"));
    QCOMPARE(form().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(ctl("Text11")->text(), QString::number(antes + 1));
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("0"));
    QCOMPARE(ctl<QTabWidget>("SSTab1")->currentIndex(), 0);
    QCOMPARE(foco(), ctl("Text1"));
    QCOMPARE(conta(QStringLiteral("select count(*) from tecnico")), 1);
    QCOMPARE(geradorTecnicos(), antes);
    // A technician is a person: no person type, fixed labels, no equipment button.
    QVERIFY(!form().window()->findChild<QWidget *>(QStringLiteral("Combo1")));
    QVERIFY(!form().window()->findChild<QWidget *>(QStringLiteral("Command3")));
    QVERIFY_BOXES(boxes);
}

void TestTecnicos::leavingWritesNothing_data()
{
    testing::casos_saida();
}

void TestTecnicos::leavingWritesNothing()
{
    QFETCH(QString, how);
    testing::BoxScript boxes;
    const int antes = geradorTecnicos();
    abre(true);
    preenche("Text1", QStringLiteral("abandonado"));
    // The rows of casos_saida() name the ways to leave, and this helper carries out the one named
    // in how.
    testing::sai_do_cadastro(form(), how, ctl("Text1"));
    // A failed check inside the helper returns only from the helper, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(conta(QStringLiteral("select count(*) from tecnico")), 0);
    // Firebird does not roll generators back, so this would show a number drawn and thrown away
    // even where no row remains.
    QCOMPARE(geradorTecnicos(), antes);
    QVERIFY_BOXES(boxes);
}

void TestTecnicos::savingInsertsAndPreparesTheNext()
{
    testing::BoxScript boxes;
    const int campinas = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    // Taken before the window opens; it is both the preview and the code that the stored row must
    // get.
    const int previa = geradorTecnicos() + 1;
    abre(true);
    // Typed without a click, so the name box must already hold the focus. The names go in with the
    // wrong case on purpose, to be compared with the stored form further down.
    digita(foco(), QStringLiteral("joão pereira"));
    preenche("Text8", QStringLiteral("52998224725"));
    preenche("Text9", QStringLiteral("12.345.678-X"));
    preenche("Text13", QStringLiteral("JOAO@OFICINA.COM"));
    preenche("Text14", QStringLiteral("maria d souza"));
    QTest::keyClick(foco(), Qt::Key_Return); // Contato: on to the commission, same page
    QCOMPARE(foco(), ctl("Text2"));
    QCOMPARE(ctl<QTabWidget>("SSTab1")->currentIndex(), 0);
    digita(foco(), QStringLiteral("15"));
    QTest::keyClick(foco(), Qt::Key_Return); // the commission ends the first page
    QCOMPARE(ctl<QTabWidget>("SSTab1")->currentIndex(), 1);
    QCOMPARE(foco(), ctl("Text3"));
    // Enter on the city code has to look up the name, show it beside the code and move on to the
    // postcode box.
    digita(foco(), QString::number(campinas));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(ctl("Textcidade")->text(), QStringLiteral("Campinas"));
    QCOMPARE(foco(), ctl("Text12"));
    digita(foco(), QStringLiteral("13000-000"));
    preenche("Text4", QStringLiteral("rua são bento, 12"));
    preenche("Text5", QStringLiteral("CAMBUÍ"));
    preenche("Text6", QStringLiteral("(19) 3333-1234"));
    preenche("Text7", QStringLiteral("(19) 3333-1235"));
    preenche("Text10", QStringLiteral("Só à tarde"));
    // Pushed off centre, so that the centring checks at the end can pass only if the save has put
    // the window back.
    form().window()->move(form().window()->pos() + QPoint(40, 30));
    // F5 only moves the focus to the button; the Enter that follows does the save.
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), ctl<QPushButton>("CmdOk"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QVERIFY_BOXES(boxes);

    const auto t = conexao.query(data::SqlStatement("select * from tecnico"));
    QCOMPARE(t->rows.size(), 1);
    // Looks a value up by column name, so the order of the columns behind "select *" does not
    // matter. Row 0 exists because the row count was checked just before.
    const auto col = [&](const char *name) { return t->rows[0][t->columnIndex(QString::fromLatin1(name))]; };
    QCOMPARE(col("ncodigo").toInt(), previa);
    QCOMPARE(col("cfantasia").toString(), QStringLiteral("João Pereira"));
    QCOMPARE(col("ccnpj").toString(), QStringLiteral("52998224725"));
    QCOMPARE(col("cie").toString(), QStringLiteral("12.345.678-X"));
    // Unlike the names, where each word gets a capital, the address gets one only at its start:
    // the letter after "@" stays small.
    QCOMPARE(col("cemail").toString(), QStringLiteral("Joao@oficina.com"));
    QCOMPARE(col("ccontato").toString(), QStringLiteral("Maria D Souza"));
    QCOMPARE(col("ncomissao").toDecimal(), data::Decimal::fromInt(15));
    QCOMPARE(col("ncidade").toInt(), campinas);
    QCOMPARE(col("ccep").toString(), QStringLiteral("13000-000"));
    QCOMPARE(col("cendereco").toString(), QStringLiteral("Rua São Bento, 12"));
    QCOMPARE(col("cbairro").toString(), QStringLiteral("Cambuí"));
    QCOMPARE(col("cfone").toString(), QStringLiteral("(19) 3333-1234"));
    QCOMPARE(col("cfax").toString(), QStringLiteral("(19) 3333-1235"));
    QCOMPARE(col("cobs").toString(), QStringLiteral("Só à tarde"));

    // The next technician: empty boxes, commission 0, a fresh preview, centred, the first page.
    QVERIFY(form().window()->isVisible());
    // The save has used up previa, so the form, still open for the next entry, must show the
    // number after it.
    QCOMPARE(ctl("Text11")->text(), QString::number(previa + 1));
    for (const char *name : {"Text1", "Text8", "Text9", "Text13", "Text14", "Text3", "Textcidade", "Text4", "Text10"})
        QCOMPARE(ctl(name)->text(), QString());
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("0"));
    QCOMPARE(ctl<QTabWidget>("SSTab1")->currentIndex(), 0);
    QCOMPARE(foco(), ctl("Text1"));
    const QRect tela = form().window()->screen()->geometry();
    const QRect fora = form().window()->frameGeometry();
    // One pixel of tolerance, because the centre of an even width or height is rounded to a whole
    // pixel. The frame is measured, title bar included, against the whole screen.
    QVERIFY(qAbs(fora.center().x() - tela.center().x()) <= 1);
    QVERIFY(qAbs(fora.center().y() - tela.center().y()) <= 1);
}

void TestTecnicos::commission_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("naCaixa");   // what the box holds after typing
    QTest::addColumn<qint64>("gravado");    // ten-thousandths; -1: the save is refused
    // The stored number is the value times 10,000: 12.5 gives 125000 and 0.75 gives 7500, with no
    // rounding through a floating-point type.
    QTest::newRow("12,5 is 12.5") << "12,5" << "12,5" << qint64(125000);
    QTest::newRow("0,75 exactly") << "0,75" << "0,75" << qint64(7500);
    // The letter and the point are dropped as they are typed, so "1a.5" leaves "15", stored as
    // 150000 and not as 1.5.
    QTest::newRow("letters and a point cannot be typed") << "1a.5" << "15" << qint64(150000);
    // The comma counts as one of the four characters: "12,3" is full and the 4 and 5 are lost,
    // which leaves 123000.
    QTest::newRow("no more than four characters") << "12,345" << "12,3" << qint64(123000);
    // An erased commission is not taken as 0, although 0 is what the box starts with.
    QTest::newRow("empty is refused") << "" << "" << qint64(-1);
}

void TestTecnicos::commission()
{
    QFETCH(QString, digitado);
    QFETCH(QString, naCaixa);
    QFETCH(qint64, gravado);
    testing::BoxScript boxes;
    if (gravado < 0)
        boxes.expect(Obrigatorios);
    abre(true);
    digita(foco(), QStringLiteral("ana"));
    preenche("Text2", digitado);
    QCOMPARE(ctl("Text2")->text(), naCaixa);
    // Name and city are both valid, so the commission alone decides whether the save goes through.
    preenche("Text3", QStringLiteral("1"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    if (gravado < 0) {
        QCOMPARE(conta(QStringLiteral("select count(*) from tecnico")), 0);
        QCOMPARE(ctl("Text1")->text(), QStringLiteral("ana")); // what was typed stays
        return;
    }
    QCOMPARE(valor(QStringLiteral("select ncomissao from tecnico")).toDecimal(), data::Decimal::fromUnits(gravado));
}

void TestTecnicos::commissionTextIsSelectedOnEntering_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("Enter from Contato") << QStringLiteral("enter");
    QTest::newRow("Tab from Contato") << QStringLiteral("tab");
    QTest::newRow("a click") << QStringLiteral("click");
}

void TestTecnicos::commissionTextIsSelectedOnEntering()
{
    QFETCH(QString, como);
    testing::BoxScript boxes;
    abre(true);
    QLineEdit *comissao = ctl("Text2");
    if (como == QLatin1String("click")) {
        // Four pixels from the right edge, well away from the digit: such a click alone would only
        // place the cursor, so the selection must come from the form.
        QTest::mouseClick(comissao, Qt::LeftButton, {}, QPoint(comissao->width() - 4, comissao->height() / 2));
    } else {
        // Starts in the box just before the commission, so a single key has to bring the focus
        // there.
        ctl("Text14")->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(foco(), como == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Tab);
    }
    // Waits for the selection, which may be made only once the event loop runs after the click or
    // key.
    QTRY_COMPARE(comissao->selectedText(), QStringLiteral("0"));
    QCOMPARE(foco(), comissao);
    // Without the selection the 0 would stay, and the box would read "08" or "80".
    digita(comissao, QStringLiteral("8"));
    QCOMPARE(comissao->text(), QStringLiteral("8")); // the preset 0 was replaced
    QVERIFY_BOXES(boxes);
}

void TestTecnicos::cityThatIsNoCityIsRefused()
{
    testing::BoxScript boxes;
    boxes.expect(NaoLocalizado);
    abre(true);
    ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    preenche("Text3", QStringLiteral("1"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(ctl("Textcidade")->text(), QStringLiteral("Não Informada"));
    // Entered after a city that was found, so the name shown for code 1 must disappear when 987
    // finds nothing.
    preenche("Text3", QStringLiteral("987"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
    QCOMPARE(boxes.shown().first().title, QString::fromUtf8(TituloAplicacao));
    // The focus may come back only after the box has closed, so the test waits for it. The
    // selected code lets the next digits replace the wrong one.
    QTRY_COMPARE(foco(), ctl("Text3"));
    QCOMPARE(ctl("Text3")->selectedText(), QStringLiteral("987"));
    QCOMPARE(ctl("Textcidade")->text(), QString());
    // A click elsewhere does not get past it either.
    QTest::mouseClick(ctl("Text4"), Qt::LeftButton);
    QTRY_COMPARE(foco(), ctl("Text3"));
    // The script was checked before this click, so the second box is examined through shown()
    // instead.
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown().last().text, NaoLocalizado);
}

void TestTecnicos::cpfIsTestedWhenLeft_data()
{
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<bool>("aceito");
    // The last two digits check the others. Weights 10 to 2 over 529982247 give 295, and 2950 mod
    // 11 is 2; weights 11 to 2 over 5299822472 give 347, and 3470 mod 11 is 5. The ending must be
    // 25, so 26 in the next row is wrong.
    QTest::newRow("valid") << "52998224725" << true;
    QTest::newRow("wrong check digit") << "52998224726" << false;
    QTest::newRow("ten digits") << "5299822472" << false;
    // Fourteen digits belong to a company; a technician is a person, so only the eleven of a CPF
    // will do.
    QTest::newRow("a CNPJ") << "11222333000181" << false;
    QTest::newRow("empty is never tested") << "" << true;
}

void TestTecnicos::cpfIsTestedWhenLeft()
{
    QFETCH(QString, cpf);
    QFETCH(bool, aceito);
    testing::BoxScript boxes;
    if (!aceito)
        boxes.expect(QStringLiteral("O número de cpf informado está incorreto!"));
    abre(true);
    preenche("Text8", cpf);
    QTest::keyClick(foco(), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    if (aceito) {
        // An accepted number lets Enter go on to the next box; a refused one brings the focus back
        // with the whole text selected.
        QCOMPARE(foco(), ctl("Text9"));
    } else {
        QTRY_COMPARE(foco(), ctl("Text8"));
        QCOMPARE(ctl("Text8")->selectedText(), cpf);
    }
}

void TestTecnicos::editingUpdatesAndCloses()
{
    testing::BoxScript boxes;
    const int campinas = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    const int codigo = insereTecnico(QStringLiteral("João Pereira"), campinas, QStringLiteral("Rua A"));
    // A second technician, there to show that the update touches only the row that was opened.
    const int outro = insereTecnico(QStringLiteral("Outro"), 1);
    abre(false, codigo);
    QCOMPARE(ctl("Text11")->text(), QString::number(codigo));
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("João Pereira"));
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("10"));
    QCOMPARE(ctl("Text3")->text(), QString::number(campinas));
    QCOMPARE(ctl("Textcidade")->text(), QStringLiteral("Campinas"));
    QCOMPARE(ctl("Text4")->text(), QStringLiteral("Rua A"));
    preenche("Text2", QStringLiteral("7,5"));
    preenche("Text1", QStringLiteral("joão pereira neto"));
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    // After an edit the window closes, whereas a new technician's save leaves it open for the
    // next. Closing may finish after the click, so the test waits.
    QTRY_VERIFY(!form().isLoaded());
    QVERIFY_BOXES(boxes);
    QCOMPARE(valor(QStringLiteral("select cfantasia from tecnico where ncodigo = ?"), {codigo}).toString(),
             QStringLiteral("João Pereira Neto"));
    // 7,5 typed over the 10 is 75000 in ten-thousandths.
    QCOMPARE(valor(QStringLiteral("select ncomissao from tecnico where ncodigo = ?"), {codigo}).toDecimal(),
             data::Decimal::fromUnits(75000));
    QCOMPARE(valor(QStringLiteral("select cfantasia from tecnico where ncodigo = ?"), {outro}).toString(),
             QStringLiteral("Outro"));
    QCOMPARE(conta(QStringLiteral("select count(*) from tecnico")), 2);
}

void TestTecnicos::savingATechnicianThatIsGoneIsRefused()
{
    // Deleted at another workstation after the window opened it.
    testing::BoxScript boxes;
    boxes.expect(NaoLocalizado);
    const int codigo = insereTecnico(QStringLiteral("Ana"), 1);
    abre(false, codigo);
    // Removed behind the open window, so its update finds no row. That raises no database error by
    // itself; the form has to notice that nothing was changed.
    conexao.execute(data::SqlStatement("delete from tecnico where ncodigo = ?", {codigo}));
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(form().window()->isVisible()); // not closed as if it had saved
    QCOMPARE(conta(QStringLiteral("select count(*) from tecnico")), 0);
}

// ---------------------------------------------------------------- the search

void TestTecnicos::searchListsEveryTechnicianInCodeOrder()
{
    testing::BoxScript boxes;
    const int campinas = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    // Bruno goes in before Ana, so code order and alphabetical order differ and the expected list
    // {b, a} can only come from the codes.
    const int b = insereTecnico(QStringLiteral("Bruno"), campinas, QStringLiteral("Rua B"));
    const int a = insereTecnico(QStringLiteral("Ana"), 1, QStringLiteral("Rua A"));
    mostra(busca());
    QCOMPARE(busca().window()->objectName(), QStringLiteral("FrmConsultaTecnico"));
    auto *grid = testing::ctl<forms::Grid>(busca(), "Grid1");
    QCOMPARE(listados(grid), (QList<int>{b, a}));
    // The header and 16 lines, though only two technicians exist: the rest are blank rows that can
    // still be clicked.
    QCOMPARE(grid->rows(), 17);
    const QStringList cabecalhos = {"Código", "Fantasia", "Endereço", "Cidade", "Fone"};
    for (int c = 0; c < cabecalhos.size(); ++c)
        QCOMPARE(grid->textMatrix(0, c), cabecalhos[c]);
    QCOMPARE(grid->textMatrix(1, 1), QStringLiteral("Bruno"));
    QCOMPARE(grid->textMatrix(1, 2), QStringLiteral("Rua B"));
    QCOMPARE(grid->textMatrix(1, 3), QStringLiteral("Campinas"));
    QCOMPARE(grid->textMatrix(1, 4), QStringLiteral("3333-4444"));
    // No lookup mode.
    QVERIFY(!busca().window()->findChild<QPushButton *>(QStringLiteral("Command1")));
    // Row 5 is one of the blank rows, so there is nothing to open or delete and both buttons must
    // be off; row 2 holds Ana and turns them on.
    clicaLinha(grid, 5);
    QVERIFY(!testing::ctl<QPushButton>(busca(), "Command4")->isEnabled());
    QVERIFY(!testing::ctl<QPushButton>(busca(), "Command5")->isEnabled());
    clicaLinha(grid, 2);
    QVERIFY(testing::ctl<QPushButton>(busca(), "Command4")->isEnabled());
    QVERIFY(testing::ctl<QPushButton>(busca(), "Command5")->isEnabled());
    QVERIFY_BOXES(boxes);
}

void TestTecnicos::searchFilters_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cidade");
    QTest::addColumn<QStringList>("achados");
    QTest::newRow("pereira finds João Pereira") << "" << "pereira" << "" << QStringList{"João Pereira"};
    // Capitals match small letters, the accented à included.
    QTest::newRow("accented filter") << "" << "JOÃO" << "" << QStringList{"João Pereira"};
    QTest::newRow("city filter") << "" << "" << "campi" << QStringList{"João Pereira"};
    QTest::newRow("nothing found") << "" << "zé" << "" << QStringList{};
    // Code 2 is the second technician the test inserts, so this row relies on the codes starting
    // at 1 in a fresh database.
    QTest::newRow("a code finds exactly that one") << "2" << "" << "" << QStringList{"Ana Souza"};
    QTest::newRow("a code of nobody") << "99" << "" << "" << QStringList{};
}

void TestTecnicos::searchFilters()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, cidade);
    QFETCH(QStringList, achados);
    testing::BoxScript boxes;
    const int campinas = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    insereTecnico(QStringLiteral("João Pereira"), campinas);
    insereTecnico(QStringLiteral("Ana Souza"), 1);
    mostra(busca());
    auto box = [](const char *name) { return testing::ctl(busca(), name); };
    // Left-over filters, put there so that it can be seen that typing a code clears them.
    box("Text3")->setText(QStringLiteral("ana"));
    box("Text2")->setText(QStringLiteral("x"));
    // Typing a code empties the text filters; a code replaces them.
    box("Text4")->setFocus(Qt::MouseFocusReason);
    // With an empty code nothing is typed and nothing is cleared, so the else branch below removes
    // the left-over filters by hand.
    digita(box("Text4"), codigo);
    if (!codigo.isEmpty()) {
        QCOMPARE(box("Text3")->text(), QString());
        QCOMPARE(box("Text2")->text(), QString());
    } else {
        box("Text3")->clear();
        box("Text2")->clear();
    }
    // A row without a name or city filter writes the box's own text back, which changes nothing.
    box("Text3")->setText(nome.isEmpty() ? box("Text3")->text() : nome);
    box("Text2")->setText(cidade.isEmpty() ? box("Text2")->text() : cidade);
    if (!codigo.isEmpty())
        box("Text3")->setText(QStringLiteral("ninguém")); // ignored while a code is given
    QTest::mouseClick(testing::ctl<QPushButton>(busca(), "Command3"), Qt::LeftButton);
    auto *grid = testing::ctl<forms::Grid>(busca(), "Grid1");
    QStringList nomes;
    // Starts below the header and stops at the first row without a code, as the blank rows after
    // it are not results.
    for (int r = 1; r < grid->rows() && !grid->textMatrix(r, 0).isEmpty(); ++r)
        nomes << grid->textMatrix(r, 1);
    QCOMPARE(nomes, achados);
    QVERIFY_BOXES(boxes);
}

void TestTecnicos::searchKeys()
{
    testing::BoxScript boxes;
    mostra(busca());
    auto box = [](const char *name) { return testing::ctl(busca(), name); };
    box("Text3")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), box("Text1"));
    // The apostrophe is refused while typing, so the filter text reaches the search without a
    // quote in it.
    digita(foco(), QStringLiteral("d'avila"));
    QCOMPARE(box("Text1")->text(), QStringLiteral("davila"));
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), testing::ctl<QPushButton>(busca(), "Command3"));
    QCOMPARE(box("Text1")->text(), QStringLiteral("davila"));
    QVERIFY_BOXES(boxes);
}

void TestTecnicos::detailsOpensTheTechnician()
{
    testing::BoxScript boxes;
    const int codigo = insereTecnico(QStringLiteral("Ana"), 1);
    mostra(busca());
    auto *grid = testing::ctl<forms::Grid>(busca(), "Grid1");
    // A double click on an empty row opens nothing.
    clicaLinha(grid, 4, true);
    QVERIFY(!form().isLoaded());
    QString aberto;
    // The starting values are ones the checks below reject, so a callback that did not run cannot
    // pass for a success.
    int codigoAberto = 0;
    bool novo = true;
    // Set up before the double click, which does not return until the technician window closes;
    // the timer fires inside that window's event loop. The values are kept in locals and compared
    // afterwards.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        aberto = modal ? modal->objectName() : QString();
        codigoAberto = form().codigo_tecnico;
        novo = form().binclusao;
        // With no window open there is nothing to type into; the empty name in aberto then fails
        // the test further down.
        if (!modal)
            return;
        auto *nome = modal->findChild<QLineEdit *>(QStringLiteral("Text1"));
        nome->setFocus(Qt::MouseFocusReason);
        nome->selectAll();
        digita(nome, QStringLiteral("ana maria"));
        // Saving an edit closes the window, and that lets the waiting double click return.
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("CmdOk")), Qt::LeftButton);
    });
    clicaLinha(grid, 1, true);
    QCOMPARE(aberto, QStringLiteral("FrmCadTecnico"));
    QCOMPARE(codigoAberto, codigo);
    QVERIFY(!novo);
    QTRY_VERIFY(!form().isLoaded());
    // The list shows what was saved.
    QCOMPARE(grid->textMatrix(1, 1), QStringLiteral("Ana Maria"));
    QVERIFY_BOXES(boxes);
}

void TestTecnicos::deletingATechnicianOfOrderItemsIsRefused()
{
    testing::BoxScript boxes;
    const int codigo = insereTecnico(QStringLiteral("João Pereira"), 1);
    // The order item that names the technician is what makes the delete fail after the Yes.
    itemDeOrdem(codigo);
    boxes.expect(QStringLiteral("Confirma a exclusão do tecnico João Pereira?"), Answer::Yes)
        .expect(QStringLiteral("Este registro já está sendo usado por outros registros e portanto não pode ser "
                               "excluído!"));
    mostra(busca());
    auto *grid = testing::ctl<forms::Grid>(busca(), "Grid1");
    clicaLinha(grid, 1);
    QTest::mouseClick(testing::ctl<QPushButton>(busca(), "Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // The refusal must leave both the list and the table as they were.
    QCOMPARE(listados(grid), QList<int>{codigo});
    QCOMPARE(conta(QStringLiteral("select count(*) from tecnico")), 1);
}

void TestTecnicos::deletingAskedAndConfirmed()
{
    testing::BoxScript boxes;
    const int ana = insereTecnico(QStringLiteral("Ana"), 1);
    const int bruno = insereTecnico(QStringLiteral("Bruno"), 1);
    // The same question twice, answered in this order: the first click on the button gets No, the
    // second Yes.
    boxes.expect(QStringLiteral("Confirma a exclusão do tecnico Bruno?"), Answer::No)
        .expect(QStringLiteral("Confirma a exclusão do tecnico Bruno?"), Answer::Yes);
    mostra(busca());
    auto *grid = testing::ctl<forms::Grid>(busca(), "Grid1");
    clicaLinha(grid, 2);
    QTest::mouseClick(testing::ctl<QPushButton>(busca(), "Command5"), Qt::LeftButton);
    QCOMPARE(listados(grid), (QList<int>{ana, bruno}));
    // No row is clicked again, so the selection must have outlived the No.
    QTest::mouseClick(testing::ctl<QPushButton>(busca(), "Command5"), Qt::LeftButton);
    // Bruno has to leave the list without a new search.
    QCOMPARE(listados(grid), QList<int>{ana});
    QCOMPARE(conta(QStringLiteral("select count(*) from tecnico")), 1);
    QVERIFY_BOXES(boxes);
}

QTEST_MAIN(TestTecnicos)
#include "tst_tecnicos.moc"
