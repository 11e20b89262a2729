// The client search, driven as a clerk drives it: the list without client 1,
// the code filter that wins over the text filters, proper-cased filters
// matched anywhere, the lookup mode and its hand-back, "&Detalhes" and
// "&Excluir" with the list searched again afterwards.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "registrations/FrmCadCliente.h"
#include "registrations/FrmConsultaClientes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using forms::msg::Answer;
using namespace testing;

namespace {

const QString Titulo = QString::fromUtf8(TituloAplicacao);
const QString EmUso =
    QStringLiteral("Este registro já está sendo usado por outros registros e portanto não pode ser excluído!");

// Gives the same form object before loading, while shown and after unloading, so a test can set
// its mode first and ask isLoaded() at the end.
FrmConsultaClientes &form() { return forms::instance<FrmConsultaClientes>(); }

// Text boxes are the default type because the filters are read most; buttons and the grid name
// their type.
template<class T = QLineEdit>
T *ctl(const char *name)
{
    // The prefix is needed: inside this namespace the local template of the same name hides the
    // shared one.
    return testing::ctl<T>(form(), name);
}

forms::Grid *grade() { return ctl<forms::Grid>("Grid1"); }

int insereCliente(const QString &nome, const QString &endereco, int cidade, const QString &fone)
{
    return insere("insert into cliente (cfantasia, cendereco, ncidade, cfone) values (?, ?, ?, ?) returning ncodigo",
                  {nome, endereco, cidade, fone});
}

void preenche(const char *name, const QString &texto) { testing::preenche(form(), name, texto); }

// The mode is set before the window is shown, because it decides whether Command1 is visible and
// what a double click does. The window is shown without blocking, so the test carries on in line;
// the hand-back test uses showModal() instead.
void abre(bool cadastro)
{
    form().bChamadaDoCadastro = cadastro;
    mostra(form());
}

} // namespace

class TestConsultaClientes : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    // Three clients chosen so that the filters overlap: "Silva" occurs in two names, "Rua" in two
    // addresses, and Campinas holds two clients against one in Santos. Their keys go into members,
    // and the lists expected by the tests are built from those.
    void init()
    {
        ProgramTest::init();
        m_campinas = insere("insert into cidade (cnome, cuf) values ('Campinas', 'SP') returning ncodigo", {});
        m_santos = insere("insert into cidade (cnome, cuf) values ('Santos', 'SP') returning ncodigo", {});
        m_maria = insereCliente(QStringLiteral("Maria Da Silva"), QStringLiteral("Rua Das Flores, 10"), m_campinas,
                                QStringLiteral("3333-1111"));
        m_joao = insereCliente(QStringLiteral("João Pereira"), QStringLiteral("Avenida Brasil, 200"), m_santos,
                               QStringLiteral("3333-2222"));
        m_silvana = insereCliente(QStringLiteral("Silvana Costa"), QStringLiteral("Rua Sete"), m_campinas, QString());
    }
    void cleanup()
    {
        // The form objects are shared by all tests, so a flag left set by one would still be set
        // in the next. It is cleared before the client form is unloaded, and both forms go before
        // the base class cleans up.
        forms::instance<FrmCadCliente>().binclusao = false;
        forms::instance<FrmCadCliente>().unload();
        form().unload();
        ProgramTest::cleanup();
    }

    void openingListsEveryClientButClient1_data();
    void openingListsEveryClientButClient1();
    void filters_data();
    void filters();
    void typingACodeEmptiesTheTextFilters();
    void lookupHandsTheChoiceBack_data();
    void lookupHandsTheChoiceBack();
    void detailsThenSaveShowsTheSavedValues_data();
    void detailsThenSaveShowsTheSavedValues();
    void deleting_data();
    void deleting();
    void f5GoesToTheSearchButtonWithoutSearching();
    void failedSearchIsReportedAndTheWindowStays();

private:
    // Keys given by the database, written again by init() before each data row. The _data
    // functions run earlier and cannot use them.
    int m_campinas = 0, m_santos = 0, m_maria = 0, m_joao = 0, m_silvana = 0;
};

void TestConsultaClientes::openingListsEveryClientButClient1_data()
{
    QTest::addColumn<bool>("cadastro");
    QTest::newRow("maintenance") << true;
    QTest::newRow("lookup") << false;
}

// Runs in both modes, since the list, the headings and the handling of empty rows are the same;
// the visibility of Command1 is what differs.
void TestConsultaClientes::openingListsEveryClientButClient1()
{
    QFETCH(bool, cadastro);
    testing::BoxScript boxes;
    abre(cadastro);
    QCOMPARE(form().window()->objectName(), QStringLiteral("FrmConsultaClientes"));
    QCOMPARE(form().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(form().window()->findChild<QLabel *>(QStringLiteral("CabecalhoTexto"))->text(),
             QStringLiteral("Localização de clientes"));
    forms::Grid *g = grade();
    QCOMPARE(listados(g), (QList<int>{m_maria, m_joao, m_silvana}));
    // The headings plus 16 rows. Three clients fill rows 1 to 3, and the rest is padding that can
    // still be selected.
    QCOMPARE(g->rows(), 17);
    const QStringList headings = {QStringLiteral("Código"), QStringLiteral("Fantasia"), QStringLiteral("Endereço"),
                                  QStringLiteral("Cidade"), QStringLiteral("Fone")};
    for (int c = 0; c < headings.size(); ++c)
        QCOMPARE(g->textMatrix(0, c), headings[c]);
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("Maria Da Silva"));
    QCOMPARE(g->textMatrix(1, 2), QStringLiteral("Rua Das Flores, 10"));
    QCOMPARE(g->textMatrix(1, 3), QStringLiteral("Campinas"));
    QCOMPARE(g->textMatrix(1, 4), QStringLiteral("3333-1111"));
    QCOMPARE(g->colWidth(1), 3000);
    QCOMPARE(g->colAlignment(0), Qt::AlignCenter);

    auto *aceitar = ctl<QPushButton>("Command1");
    // There is nothing to hand back in maintenance mode, so the accept button shows in lookup mode
    // alone.
    QCOMPARE(aceitar->isVisible(), !cadastro);
    // The first row is selected on opening, which is why the details and delete buttons are
    // enabled before any click.
    QCOMPARE(g->row(), 1);
    QVERIFY(ctl<QPushButton>("Command4")->isEnabled());
    QVERIFY(ctl<QPushButton>("Command5")->isEnabled());
    clicaLinha(g, 6); // an empty row
    QCOMPARE(g->row(), 6);
    QVERIFY(!ctl<QPushButton>("Command4")->isEnabled());
    QVERIFY(!ctl<QPushButton>("Command5")->isEnabled());
    // The accept button follows the selected row in maintenance mode too, where it is hidden.
    QVERIFY(!aceitar->isEnabled());
    // Nothing happens on an empty row, not even on a double click.
    clicaLinha(g, 6, true);
    QVERIFY(!forms::instance<FrmCadCliente>().isLoaded());
    QVERIFY(form().isLoaded());
    // Moving by keyboard must update the buttons just as a click does: one step goes from row 6 to
    // row 5, still empty, and two more reach row 3, the last filled one.
    QTest::keyClick(g, Qt::Key_Up, Qt::NoModifier);
    QCOMPARE(g->row(), 5);
    QTest::keyClick(g, Qt::Key_Up, Qt::NoModifier);
    QTest::keyClick(g, Qt::Key_Up, Qt::NoModifier);
    QCOMPARE(g->row(), 3);
    QVERIFY(ctl<QPushButton>("Command4")->isEnabled());
    QCOMPARE(aceitar->isEnabled(), true);
    QVERIFY_BOXES(boxes);
}

// Clients are given by short names because this function runs before init() has inserted them.
// filters() turns the names into keys, also in the codigo column.
void TestConsultaClientes::filters_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("cidade");
    QTest::addColumn<QString>("esperados"); // names of the clients listed
    QTest::newRow("empty filters") << "" << "" << "" << "" << "maria joao silvana";
    // The filter is put in proper case and matched with case respected: "Silva" occurs in "Maria
    // Da Silva" and at the start of "Silvana Costa".
    QTest::newRow("silva finds Da Silva and Silvana") << "" << "silva" << "" << "" << "maria silvana";
    // "Ilva" with a capital occurs in no name, since "Silva" has a small "ilva".
    QTest::newRow("ilva is searched as Ilva") << "" << "ilva" << "" << "" << "";
    QTest::newRow("accented name") << "" << "joão" << "" << "" << "joao";
    QTest::newRow("address anywhere") << "" << "" << "flores" << "" << "maria";
    QTest::newRow("city") << "" << "" << "" << "campinas" << "maria silvana";
    // The filters must all hold at once: "silva" leaves Maria and Silvana, and "sete" then drops
    // Maria, who lives in Rua Das Flores.
    QTest::newRow("filters together") << "" << "silva" << "sete" << "campinas" << "silvana";
    // Each filter alone finds someone, but the one client in Santos is João Pereira.
    QTest::newRow("no match together") << "" << "silva" << "" << "santos" << "";
    // Filters as long as their columns (name 50, address 40, city 50) are searched, not refused.
    QTest::newRow("whole name typed") << "" << "maria da silva" << "" << "" << "maria";
    // Three times "maria da silva" with its space makes 45 characters, and "maria" fills the
    // column's 50. The wildcards come on top of that, and the search must answer with an empty
    // list rather than an error.
    QTest::newRow("name filter of 50 characters")
        << "" << "maria da silva maria da silva maria da silva maria" << "" << "" << "";
    // Twice "rua das flores, 10" with its space is 38 characters, and "ru" completes the 40.
    QTest::newRow("address filter of 40 characters")
        << "" << "" << "rua das flores, 10 rua das flores, 10 ru" << "" << "";
    QTest::newRow("city filter of 50 characters")
        << "" << "" << "" << "campinas campinas campinas campinas campinas campi" << "";
    QTest::newRow("code") << "joao" << "" << "" << "" << "joao";
    // Asking for the code directly does not get round the rule that leaves client 1 out.
    QTest::newRow("code 1 is never listed") << "1" << "" << "" << "" << "";
    QTest::newRow("code of nobody") << "99" << "" << "" << "" << "";
    // Larger than a 32-bit integer can hold, whose limit is 2147483647. It must end as an empty
    // list, without a conversion error in a box.
    QTest::newRow("code beyond every key") << "99999999999" << "" << "" << "" << "";
}

void TestConsultaClientes::filters()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, endereco);
    QFETCH(QString, cidade);
    QFETCH(QString, esperados);
    const QHash<QString, int> chave = {{QStringLiteral("maria"), m_maria}, {QStringLiteral("joao"), m_joao},
                                       {QStringLiteral("silvana"), m_silvana}};
    QList<int> esperadas;
    // Splitting an empty text would give one empty name; skipping empty parts makes it an empty
    // list of keys. A misspelt name would become key 0, which no list contains, and fail the
    // comparison.
    for (const QString &n : esperados.split(u' ', Qt::SkipEmptyParts))
        esperadas << chave.value(n);
    testing::BoxScript boxes;
    abre(true);
    // "joao" is replaced by João's key as text. Codes such as "1" and "99" are not in the table
    // and are typed as they stand.
    if (chave.contains(codigo))
        codigo = QString::number(chave.value(codigo));
    // The code goes in first because typing it empties the three text filters.
    if (!codigo.isEmpty())
        preenche("Text4", codigo);
    preenche("Text3", nome);
    preenche("Text1", endereco);
    preenche("Text2", cidade);
    QTest::mouseClick(ctl<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(listados(grade()), esperadas);
    QCOMPARE(grade()->rows(), 17);
    // With no client found, the selected row is empty and there is nothing to open or delete.
    QCOMPARE(ctl<QPushButton>("Command4")->isEnabled(), !esperadas.isEmpty());
    QVERIFY(ctl<QPushButton>("Command3")->isEnabled());
    QVERIFY(ctl<QPushButton>("Command2")->isEnabled());
    QVERIFY_BOXES(boxes);
}

void TestConsultaClientes::typingACodeEmptiesTheTextFilters()
{
    testing::BoxScript boxes;
    abre(true);
    QCOMPARE(foco(), ctl("Text3")); // the code filter has no tab stop
    // Enter moves from filter to filter and on to "&Procurar", which it then presses.
    digita(foco(), QStringLiteral("silva"));
    // In a filter, Enter moves on and does not search; the order is name, address, city and then
    // the search button.
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl("Text1"));
    digita(foco(), QStringLiteral("rua"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl("Text2"));
    digita(foco(), QStringLiteral("campinas"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl<QPushButton>("Command3"));
    // The button got the focus from the previous Enter, so it takes this second one to run the
    // search.
    QTest::keyClick(foco(), Qt::Key_Return);
    // Both have "Silva" in the name, "Rua" in the address and Campinas as city.
    QCOMPARE(listados(grade()), (QList<int>{m_maria, m_silvana}));
    // The "a" is dropped as it is typed, leaving the digits of the key.
    preenche("Text4", QStringLiteral("a") + QString::number(m_joao)); // letters cannot be typed
    QCOMPARE(ctl("Text4")->text(), QString::number(m_joao));
    for (const char *name : {"Text3", "Text1", "Text2"})
        QCOMPARE(ctl(name)->text(), QString());
    QTest::mouseClick(ctl<QPushButton>("Command3"), Qt::LeftButton);
    // João is no Silva, lives in an "Avenida" and in Santos. He could not be found if one of the
    // three earlier filters still applied.
    QCOMPARE(listados(grade()), QList<int>{m_joao});
    QVERIFY_BOXES(boxes);
}

void TestConsultaClientes::lookupHandsTheChoiceBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("escolhe");
    QTest::newRow("Aceitar") << QStringLiteral("aceitar") << true;
    QTest::newRow("double click") << QStringLiteral("double") << true;
    QTest::newRow("Enter on Aceitar") << QStringLiteral("enter") << true;
    QTest::newRow("Sair") << QStringLiteral("sair") << false;
    QTest::newRow("Esc") << QStringLiteral("esc") << false;
    QTest::newRow("close box") << QStringLiteral("close") << false;
}

// Drives the modal window from a timer that is queued before showModal(), since that call returns
// after the window has closed.
void TestConsultaClientes::lookupHandsTheChoiceBack()
{
    QFETCH(QString, how);
    QFETCH(bool, escolhe);
    testing::BoxScript boxes;
    // Neither João's key nor 0, so it can be seen when the value changes: still 77 with the window
    // open, then the chosen key, or 0 on leaving without a choice.
    codigo_consulta = 77;
    int aoAbrir = -1;
    QTimer::singleShot(0, [&] {
        QWidget *modal = modalAtivo();
        QVERIFY(modal && modal->objectName() == QLatin1String("FrmConsultaClientes"));
        aoAbrir = codigo_consulta;
        clicaLinha(grade(), 2);
        if (how == QLatin1String("aceitar"))
            QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton);
        else if (how == QLatin1String("double"))
            clicaLinha(grade(), 2, true);
        else if (how == QLatin1String("enter")) {
            // The click on row 2 left the focus in the grid, and Tab goes from there to the accept
            // button, which lookup mode makes visible.
            QTest::keyClick(foco(), Qt::Key_Tab);
            QCOMPARE(foco(), ctl<QPushButton>("Command1"));
            QTest::keyClick(foco(), Qt::Key_Return);
        } else if (how == QLatin1String("sair"))
            QTest::mouseClick(ctl<QPushButton>("Command2"), Qt::LeftButton);
        else if (how == QLatin1String("esc"))
            QTest::keyClick(foco(), Qt::Key_Escape);
        else
            modal->close();
    });
    form().bChamadaDoCadastro = false;
    form().showModal();
    QVERIFY(!form().isLoaded());
    QCOMPARE(aoAbrir, 77); // opening writes nothing
    // Leaving without a choice writes 0 over the old 77, so a caller cannot take a stale key for a
    // new choice.
    QCOMPARE(codigo_consulta, escolhe ? m_joao : 0);
    QVERIFY_BOXES(boxes);
}

void TestConsultaClientes::detailsThenSaveShowsTheSavedValues_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Detalhes") << QStringLiteral("detalhes");
    QTest::newRow("double click in maintenance mode") << QStringLiteral("double");
}

void TestConsultaClientes::detailsThenSaveShowsTheSavedValues()
{
    QFETCH(QString, how);
    testing::BoxScript boxes;
    // In lookup mode a double click would hand the client back; in maintenance mode it opens the
    // details, as Command4 does.
    abre(true);
    preenche("Text3", QStringLiteral("silva"));
    QTest::mouseClick(ctl<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(listados(grade()), (QList<int>{m_maria, m_silvana}));
    // Row 2 of the filtered list is Silvana. In the full list it would be João.
    clicaLinha(grade(), 2);
    QString aberto;
    // Queued before the button or row is clicked, because the details open as a modal window and
    // the click returns once they are closed. The timer fires inside that window's event loop.
    QTimer::singleShot(0, [&] {
        FrmCadCliente &cliente = forms::instance<FrmCadCliente>();
        QWidget *modal = modalAtivo();
        QVERIFY(modal && modal == cliente.window());
        auto *nome = cliente.control<QLineEdit>(QStringLiteral("Text1"));
        aberto = nome->text();
        nome->setFocus();
        // Selects the old name so that the typed text replaces it instead of being added to it.
        nome->selectAll();
        digita(nome, QStringLiteral("silvana costa e silva"));
        QTest::mouseClick(cliente.control<QPushButton>(QStringLiteral("CmdOk")), Qt::LeftButton);
    });
    if (how == QLatin1String("detalhes"))
        QTest::mouseClick(ctl<QPushButton>("Command4"), Qt::LeftButton);
    else
        clicaLinha(grade(), 2, true);
    QCOMPARE(aberto, QStringLiteral("Silvana Costa"));
    QVERIFY(!forms::instance<FrmCadCliente>().isLoaded());
    // The field can still be read after unloading, and it shows that the details were opened for
    // the selected row's client.
    QCOMPARE(forms::instance<FrmCadCliente>().codigo_cliente, m_silvana);
    // Searched again with the same filter.
    QCOMPARE(ctl("Text3")->text(), QStringLiteral("silva"));
    QCOMPARE(listados(grade()), (QList<int>{m_maria, m_silvana}));
    // Typed as "silvana costa e silva" and stored in proper case, "E" included. The new name in
    // the grid shows that the list was read again after saving.
    QCOMPARE(grade()->textMatrix(2, 1), QStringLiteral("Silvana Costa E Silva"));
    QVERIFY(form().isLoaded());
    QVERIFY_BOXES(boxes);
}

// Being in use matters once the user has said yes, so that case is tested with a confirmed
// deletion.
void TestConsultaClientes::deleting_data()
{
    QTest::addColumn<bool>("emUso");
    QTest::addColumn<bool>("confirma");
    QTest::newRow("confirmed") << false << true;
    QTest::newRow("not confirmed") << false << false;
    QTest::newRow("client in use") << true << true;
}

void TestConsultaClientes::deleting()
{
    QFETCH(bool, emUso);
    QFETCH(bool, confirma);
    // A machine registered for João refers to his record, which makes the database refuse the
    // deletion.
    if (emUso) {
        const int tipo = insere("insert into equipamento (cdescricao) values ('Impressora') returning ncodigo", {});
        insere("insert into equipamento_cliente (ncliente, nequipamento) values (?, ?) returning ncodigo",
               {m_joao, tipo});
    }
    testing::BoxScript boxes;
    // The boxes are scripted in the order they come up: the question first, with its answer, then
    // the refusal if the client is in use.
    boxes.expect(QStringLiteral("Confirma a exclusão do cliente João Pereira?"), confirma ? Answer::Yes : Answer::No);
    if (emUso)
        boxes.expect(EmUso);
    abre(true);
    clicaLinha(grade(), 2);
    QTest::mouseClick(ctl<QPushButton>("Command5"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    // Can be read without a further check, because QVERIFY_BOXES above has left the test if the
    // question was not shown.
    const forms::msg::Box &pergunta = boxes.shown().first();
    QCOMPARE(pergunta.buttons, forms::msg::Buttons::YesNo);
    QCOMPARE(pergunta.icon, forms::msg::Icon::None);
    QCOMPARE(pergunta.title, Titulo);
    if (emUso) {
        QCOMPARE(boxes.shown().last().icon, forms::msg::Icon::Information);
        QCOMPARE(boxes.shown().last().title, Titulo);
    }
    // The client goes when the user confirms and nothing refers to him. Both the table and the
    // list are checked against this, so a row that vanished from the grid alone would be noticed.
    const bool apagado = confirma && !emUso;
    QCOMPARE(int(valor(QStringLiteral("select count(*) from cliente where ncodigo = ?"), {m_joao}).toInt()),
             apagado ? 0 : 1);
    QCOMPARE(listados(grade()), apagado ? (QList<int>{m_maria, m_silvana}) : (QList<int>{m_maria, m_joao, m_silvana}));
}

void TestConsultaClientes::f5GoesToTheSearchButtonWithoutSearching()
{
    testing::BoxScript boxes;
    abre(true);
    // Added after the window has filled its list, so the new client appears only when a search
    // runs. That tells whether F5 searched or just moved the focus.
    const int novo = insereCliente(QStringLiteral("Cliente Novo"), QString(), 1, QString());
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), ctl<QPushButton>("Command3"));
    QCOMPARE(listados(grade()), (QList<int>{m_maria, m_joao, m_silvana}));
    QTest::keyClick(foco(), Qt::Key_Return);
    // The new client comes last because the list is in key order and his key is the highest.
    QCOMPARE(listados(grade()), (QList<int>{m_maria, m_joao, m_silvana, novo}));
    // The apostrophe cannot be typed in a filter.
    preenche("Text3", QStringLiteral("d'avila"));
    QCOMPARE(ctl("Text3")->text(), QStringLiteral("davila"));
    QVERIFY_BOXES(boxes);
}

void TestConsultaClientes::failedSearchIsReportedAndTheWindowStays()
{
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("SQLCODE=-902: a conexão com o banco de dados não está aberta"));
    // The window is opened with the connection still up, because opening already runs a search;
    // the one scripted box is left for the click below.
    abre(true);
    conexao.close();
    QTest::mouseClick(ctl<QPushButton>("Command3"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(form().isLoaded() && form().window()->isVisible());
    // The rows of the earlier search are cleared when the new one fails, so no outdated client can
    // be opened or deleted.
    QCOMPARE(listados(grade()), QList<int>());
    QCOMPARE(grade()->rows(), 17);
    // Both buttons must work again after the error, or the user could neither retry nor leave.
    QVERIFY(ctl<QPushButton>("Command3")->isEnabled());
    QVERIFY(ctl<QPushButton>("Command2")->isEnabled());
    QVERIFY(!ctl<QPushButton>("Command4")->isEnabled());
    // The connection back, the window works again.
    banco().connectProgram();
    QTest::mouseClick(ctl<QPushButton>("Command3"), Qt::LeftButton);
    // The same window and the same click bring all three clients back, so the failure left nothing
    // behind that blocks later searches.
    QCOMPARE(listados(grade()), (QList<int>{m_maria, m_joao, m_silvana}));
}

QTEST_MAIN(TestConsultaClientes)
#include "tst_consulta_clientes.moc"
