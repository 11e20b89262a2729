// Cities: the registration window with its previewed code and the insert at
// "&Gravar", and the city search with "&Detalhes" and "&Excluir".

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "registrations/FrmCadCidades.h"
#include "registrations/FrmConsultaCidades.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using forms::msg::Answer;
using namespace testing;

namespace {

// Drives the city registration and the city search with simulated keys and clicks, then checks the
// boxes, the messages shown and the rows in the database. The tests insert the cities they need,
// set the window's mode, open it with mostra(), act on it and compare. The mode fields come before
// mostra(), because opening decides between previewing a key and loading a city. A new city's key
// is shown as the generator's value plus one but is taken only by the insert, so several checks
// read the generator beside the row count. Both windows are shared instances, which cleanup()
// unloads after a test.
const QString Titulo = QString::fromUtf8(TituloAplicacao);

// Repeated calls have to reach the same window: a test sets binclusao through one call and opens
// the window through the next.
FrmCadCidades &cadastro() { return forms::instance<FrmCadCidades>(); }
FrmConsultaCidades &consulta() { return forms::instance<FrmConsultaCidades>(); }

// A step of 0 makes gen_id return the current value without advancing it, so reading it does not
// disturb the keys under test.
int gerador(data::Connection &c)
{
    return int(valor(c, QStringLiteral("select gen_id(codigo_cidade, 0) from rdb$database")).toInt());
}

} // namespace

// QtTest runs the private slots as tests in the order they are declared. A slot ending in _data
// fills the rows for the slot of the same name, which then runs once per row.
class TestCidades : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    // QtTest calls this after a test function, once per data row, and also when a check failed
    // halfway, so a window left open by a failure does not reach the next row.
    void cleanup()
    {
        cadastro().unload();
        consulta().unload();
        ProgramTest::cleanup();
    }

    void newCityShowsThePreviewAndWritesOnlyAtSave();
    void requiredFields_data();
    void requiredFields();
    void leavingWritesNothing_data();
    void leavingWritesNothing();
    void twoWorkstationsSavingAtOnceGetDifferentKeys();
    void editingACityThatIsGoneIsRefused();
    void failingPreviewOrLoadIsReported_data();
    void failingPreviewOrLoadIsReported();
    void searchListsByNameAnywhere_data();
    void searchListsByNameAnywhere();
    void detailsThenSaveShowsTheSavedValues();
    void deleting_data();
    void deleting();
};

// Follows one new city by keyboard alone, from the previewed key to the stored row and on to the
// next empty form. The row count is compared before and after the save, which shows that neither
// opening nor typing inserts anything.
void TestCidades::newCityShowsThePreviewAndWritesOnlyAtSave()
{
    testing::BoxScript boxes;
    const int cidades = conta(QStringLiteral("select count(*) from cidade"));
    const int antes = gerador(conexao);
    cadastro().binclusao = true;
    mostra(cadastro());
    QCOMPARE(cadastro().window()->objectName(), QStringLiteral("FrmCadCidades"));
    // With the generator at 1, for example, the box shows 2, and after the save below it shows 3.
    QCOMPARE(ctl(cadastro(), "Text11")->text(), QString::number(antes + 1));
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade")), cidades);
    QCOMPARE(gerador(conexao), antes); // the preview does not advance the generator
    QCOMPARE(foco(), ctl(cadastro(), "Text1"));
    // Typed in lower case on purpose: the stored row is expected as "São Paulo" and "SP", so the
    // case is changed on the way to the database.
    digita(foco(), QStringLiteral("são paulo"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl(cadastro(), "Text2"));
    digita(foco(), QStringLiteral("sp1")); // at most two characters, any but the apostrophe
    QCOMPARE(ctl(cadastro(), "Text2")->text(), QStringLiteral("sp"));
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade")), cidades);
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), ctl<QPushButton>(cadastro(), "CmdOk"));
    // F5 only moves the focus to the button. The save happens with this Return, so foco() has to
    // be read again here.
    QTest::keyClick(foco(), Qt::Key_Return);

    QCOMPARE(conta(QStringLiteral("select count(*) from cidade")), cidades + 1);
    // Looked up by the previewed key, which proves that the insert received the number the user
    // saw when nobody else saved in between.
    const auto t = conexao.query(data::SqlStatement("select ncodigo, cnome, cuf from cidade where ncodigo = ?",
                                                    {antes + 1}));
    QCOMPARE(t->rows.size(), 1);
    QCOMPARE(t->rows[0][1].toString(), QStringLiteral("São Paulo"));
    QCOMPARE(t->rows[0][2].toString(), QStringLiteral("SP"));
    // Ready for the next city: empty boxes and a fresh preview.
    QVERIFY(cadastro().window()->isVisible());
    QCOMPARE(ctl(cadastro(), "Text1")->text(), QString());
    QCOMPARE(ctl(cadastro(), "Text2")->text(), QString());
    QCOMPARE(ctl(cadastro(), "Text11")->text(), QString::number(antes + 2));
    QCOMPARE(foco(), ctl(cadastro(), "Text1"));
    QVERIFY_BOXES(boxes);
}

void TestCidades::requiredFields_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("uf");
    QTest::newRow("no name") << "" << "SP";
    QTest::newRow("no state") << "Campinas" << "";
}

// Leaves one of the two required boxes empty per row and expects the refusal, no new row and the
// name box still as typed.
void TestCidades::requiredFields()
{
    QFETCH(QString, nome);
    QFETCH(QString, uf);
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!"));
    const int cidades = conta(QStringLiteral("select count(*) from cidade"));
    cadastro().binclusao = true;
    mostra(cadastro());
    preenche(cadastro(), "Text1", nome);
    preenche(cadastro(), "Text2", uf);
    QTest::mouseClick(ctl<QPushButton>(cadastro(), "CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade")), cidades);
    QCOMPARE(ctl(cadastro(), "Text1")->text(), nome);
}

// The ways out come from the shared helper, so this window and the client window are tested with
// the same list.
void TestCidades::leavingWritesNothing_data()
{
    testing::casos_saida();
}

void TestCidades::leavingWritesNothing()
{
    QFETCH(QString, how);
    testing::BoxScript boxes;
    const int antes = gerador(conexao);
    cadastro().binclusao = true;
    mostra(cadastro());
    preenche(cadastro(), "Text1", QStringLiteral("Jundiaí"));
    preenche(cadastro(), "Text2", QStringLiteral("SP"));
    sai_do_cadastro(cadastro(), how, foco());
    // A failed check inside the helper returns only from the helper. Without this test the
    // function would go on with a window in an unknown state.
    if (QTest::currentTestFailed())
        return;
    // "Jundiaí" is typed in the case it would be stored in, so a row written by mistake would be
    // found by this comparison.
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade where cnome = 'Jundiaí'")), 0);
    QCOMPARE(gerador(conexao), antes);
    QVERIFY_BOXES(boxes);
}

// Shows that the preview is no reservation. If both stations see key 5, the one that inserts first
// gets 5 and the other gets 6, and each row keeps its own key.
void TestCidades::twoWorkstationsSavingAtOnceGetDifferentKeys()
{
    testing::BoxScript boxes;
    // A second workstation on the same database.
    data::Connection outra;
    banco().connectWorkstation(outra);
    cadastro().binclusao = true;
    mostra(cadastro());
    const int previa = ctl(cadastro(), "Text11")->text().toInt();
    QCOMPARE(gerador(outra) + 1, previa); // both show the same preview
    preenche(cadastro(), "Text1", QStringLiteral("Sorocaba"));
    preenche(cadastro(), "Text2", QStringLiteral("SP"));
    const int daOutra = int(outra.executeReturning(
                                     data::SqlStatement("insert into cidade (cnome, cuf) values ('Itu', 'SP') "
                                                        "returning ncodigo"))
                                .toInt());
    QCOMPARE(daOutra, previa); // the other workstation saved first and took the previewed key
    QTest::mouseClick(ctl<QPushButton>(cadastro(), "CmdOk"), Qt::LeftButton);
    // conta() returns the first value of the query as an int, so it serves here to fetch a key and
    // not a count.
    const int sorocaba = conta(QStringLiteral("select ncodigo from cidade where cnome = 'Sorocaba'"));
    QCOMPARE(sorocaba, previa + 1);
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade where ncodigo in (?, ?)"), {daOutra, sorocaba}), 2);
    // Read through the other connection, so the saved row must be visible outside the connection
    // that wrote it.
    QCOMPARE(valor(outra, QStringLiteral("select cnome from cidade where ncodigo = ?"), {sorocaba}).toString(),
             QStringLiteral("Sorocaba"));
    QCOMPARE(ctl(cadastro(), "Text11")->text(), QString::number(sorocaba + 1));
    outra.close();
    QVERIFY_BOXES(boxes);
}

// Edit mode with a key that has no row. One message is scripted for the opening and the save
// together, and the save must not fall back to inserting the city.
void TestCidades::editingACityThatIsGoneIsRefused()
{
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Registro não localizado!"));
    cadastro().binclusao = false;
    cadastro().codigo_cidade = 4242;
    mostra(cadastro());
    QCOMPARE(ctl(cadastro(), "Text11")->text(), QString());
    preenche(cadastro(), "Text1", QStringLiteral("Nenhuma"));
    preenche(cadastro(), "Text2", QStringLiteral("SP"));
    QTest::mouseClick(ctl<QPushButton>(cadastro(), "CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(cadastro().window()->isVisible()); // not closed as if it had saved
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade where cnome = 'Nenhuma'")), 0);
}

void TestCidades::failingPreviewOrLoadIsReported_data()
{
    QTest::addColumn<bool>("nova");
    QTest::newRow("preview of a new city") << true;
    QTest::newRow("loading a city") << false;
}

// Opens the window on a closed connection in both modes. The error is expected as a message, with
// the window still open and the code box empty.
void TestCidades::failingPreviewOrLoadIsReported()
{
    QFETCH(bool, nova);
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("SQLCODE=-902: a conexão com o banco de dados não está aberta"));
    conexao.close();
    cadastro().binclusao = nova;
    cadastro().codigo_cidade = 1;
    mostra(cadastro());
    QVERIFY_BOXES(boxes);
    QVERIFY(cadastro().window()->isVisible());
    QCOMPARE(ctl(cadastro(), "Text11")->text(), QString());
    // The second half is about inserting, so the row that loads a city ends here.
    if (!nova)
        return;
    // The city can still be saved once the database answers again.
    banco().connectProgram();
    preenche(cadastro(), "Text1", QStringLiteral("Itu"));
    preenche(cadastro(), "Text2", QStringLiteral("SP"));
    // The code box is still empty at this point. The save works all the same, because the key
    // comes from the insert and not from the preview.
    QTest::mouseClick(ctl<QPushButton>(cadastro(), "CmdOk"), Qt::LeftButton);
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade where cnome = 'Itu'")), 1);
    // Still the one message from the opening, so the later save raised none.
    QCOMPARE(boxes.shown().size(), 1);
}

void TestCidades::searchListsByNameAnywhere_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("nomes");
    // The names are expected in the order of insertion after city 1, not in alphabetical order.
    QTest::newRow("empty: every city, city 1 included")
        << "" << QStringList{"Não Informada", "São Paulo", "Paulo Afonso", "Campinas"};
    QTest::newRow("paulo anywhere") << "paulo" << QStringList{"São Paulo", "Paulo Afonso"};
    // The filter gets a capital first letter and the comparison minds the case: "paulo" becomes
    // "Paulo" and matches, while "Aulo" is found in neither "Paulo" nor "São Paulo".
    QTest::newRow("aulo inside a word is searched as Aulo") << "aulo" << QStringList{};
    QTest::newRow("nothing found") << "recife" << QStringList{};
}

void TestCidades::searchListsByNameAnywhere()
{
    QFETCH(QString, filtro);
    QFETCH(QStringList, nomes);
    insereCidade(QStringLiteral("São Paulo"), QStringLiteral("SP"));
    insereCidade(QStringLiteral("Paulo Afonso"), QStringLiteral("BA"));
    insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    testing::BoxScript boxes;
    mostra(consulta());
    QCOMPARE(consulta().window()->objectName(), QStringLiteral("FrmConsultaCidades"));
    preenche(consulta(), "Text1", filtro);
    QTest::keyClick(foco(), Qt::Key_F5);
    QTest::keyClick(foco(), Qt::Key_Return);
    forms::Grid *g = ctl<forms::Grid>(consulta(), "Grid1");
    QStringList vistos;
    // Row 0 holds the headings, and the first empty code ends the list. For "paulo" rows 1 and 2
    // are read and the loop stops at row 3.
    for (int r = 1; r < g->rows() && !g->textMatrix(r, 0).isEmpty(); ++r)
        vistos << g->textMatrix(r, 1);
    QCOMPARE(vistos, nomes);
    // The grid keeps 12 rows, the heading and 11 more, even when nothing was found, so rows() does
    // not tell how many cities are listed.
    QCOMPARE(g->rows(), 12);
    QCOMPARE(g->textMatrix(0, 2), QStringLiteral("UF"));
    if (!nomes.isEmpty())
        QCOMPARE(g->textMatrix(1, 2).size(), 2);
    // Both buttons follow the result of the search and stay disabled while no city is listed.
    QCOMPARE(ctl<QPushButton>(consulta(), "Command4")->isEnabled(), !nomes.isEmpty());
    QCOMPARE(ctl<QPushButton>(consulta(), "Command5")->isEnabled(), !nomes.isEmpty());
    QVERIFY_BOXES(boxes);
}

// Opens a city from the search, renames it and saves, then checks the row and the refreshed grid.
// Santos is inserted only to show that the filter leaves it out.
void TestCidades::detailsThenSaveShowsTheSavedValues()
{
    const int campinas = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    insereCidade(QStringLiteral("Santos"), QStringLiteral("SP"));
    testing::BoxScript boxes;
    mostra(consulta());
    preenche(consulta(), "Text1", QStringLiteral("campinas"));
    QTest::mouseClick(ctl<QPushButton>(consulta(), "Command3"), Qt::LeftButton);
    forms::Grid *g = ctl<forms::Grid>(consulta(), "Grid1");
    QCOMPARE(listados(g), QList<int>{campinas});
    QString aberto;
    // Queued before the click, because clicaLinha() does not return until the modal window closes.
    // The timer fires inside that window's own event loop and does the user's part there.
    QTimer::singleShot(0, [&] {
        QVERIFY(modalAtivo() == cadastro().window());
        aberto = ctl(cadastro(), "Text11")->text() + u' ' + ctl(cadastro(), "Text1")->text() + u' '
                 + ctl(cadastro(), "Text2")->text();
        auto *nome = ctl(cadastro(), "Text1");
        nome->setFocus();
        nome->selectAll();
        digita(nome, QStringLiteral("campinas do sul"));
        QTest::mouseClick(ctl<QPushButton>(cadastro(), "CmdOk"), Qt::LeftButton);
    });
    clicaLinha(g, 1, true);
    QCOMPARE(aberto, QString::number(campinas) + QStringLiteral(" Campinas SP"));
    QVERIFY(!cadastro().isLoaded());
    // The new name still contains "Campinas", so the unchanged filter finds the city again after
    // the save.
    QCOMPARE(valor(conexao, QStringLiteral("select cnome from cidade where ncodigo = ?"), {campinas}).toString(),
             QStringLiteral("Campinas Do Sul"));
    QCOMPARE(listados(g), QList<int>{campinas}); // searched again with the same filter
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("Campinas Do Sul"));
    QVERIFY_BOXES(boxes);
}

void TestCidades::deleting_data()
{
    QTest::addColumn<bool>("emUso");
    QTest::addColumn<bool>("confirma");
    QTest::newRow("confirmed") << false << true;
    QTest::newRow("not confirmed") << false << false;
    QTest::newRow("city of a client") << true << true;
}

void TestCidades::deleting()
{
    QFETCH(bool, emUso);
    QFETCH(bool, confirma);
    const int campinas = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    // A client that refers to the city is what makes the database refuse the deletion, even after
    // the user said yes.
    if (emUso)
        conexao.execute(data::SqlStatement("insert into cliente (cfantasia, ncidade) values ('Ana', ?)", {campinas}));
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Confirma a exclusão da cidade Campinas?"), confirma ? Answer::Yes : Answer::No);
    if (emUso)
        boxes.expect(QStringLiteral(
            "Este registro já está sendo usado por outros registros e portanto não pode ser excluído!"));
    mostra(consulta());
    forms::Grid *g = ctl<forms::Grid>(consulta(), "Grid1");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(listados(g), (QList<int>{1, campinas}));
    // Row 1 is city 1, so Campinas stands in row 2.
    clicaLinha(g, 2);
    QTest::mouseClick(ctl<QPushButton>(consulta(), "Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().buttons, forms::msg::Buttons::YesNo);
    QCOMPARE(boxes.shown().first().title, Titulo);
    // Of the three data rows only "confirmed" deletes: a "no" stops it before the database is
    // asked, and a client's city is refused after the "yes".
    const bool apagada = confirma && !emUso;
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade where ncodigo = ?"), {campinas}), apagada ? 0 : 1);
    QCOMPARE(listados(g), apagada ? QList<int>{1} : (QList<int>{1, campinas}));
}

// Supplies main() for this test program. The .moc include after it is needed because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestCidades)
#include "tst_cidades.moc"
