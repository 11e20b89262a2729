// The establishment record, driven as a clerk drives it: the single row with
// key 1 loaded and updated, the values stored as typed, the city name that
// follows every change of the code, the lookups behind F12 and F11, and the
// required fields.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/FrmConsulta.h"
#include "frame/Inicio.h"
#include "registrations/FrmCadCidades.h"
#include "registrations/FrmCadEstabelecimento.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using forms::msg::Answer;
using namespace testing;

namespace {

const QString Obrigatorios = QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!");

FrmCadEstabelecimento &form() { return forms::instance<FrmCadEstabelecimento>(); }

// Same shortcut as for the other forms' tests: a text box unless another type is named, with the
// qualified call because this name hides the general helper here.
template<class T = QLineEdit>
T *ctl(const char *name)
{
    return testing::ctl<T>(form(), name);
}

// Every column of the establishment row, in a fixed order, as text.
QStringList linhaGravada()
{
    const auto t = conexao.query(data::SqlStatement(
        "select ncodigo, cfantasia, crazaosocial, ncidade, cendereco, cbairro, cfone, ccnpj, cfax, cie, cemail, ccep "
        "from estabelecimento"));
    QStringList out;
    for (const auto &row : t->rows)
        for (const data::Value &v : row)
            out << v.toString();
    return out;
}

void preenche(const char *name, const QString &texto) { testing::preenche(form(), name, texto); }

void abre() { mostra(form()); }

} // namespace

// The tests work on the establishment row that is there from the start and on cities they insert
// themselves. Those that must not write take linhaGravada() before and after and compare the two.
// The lookup and the city window are modal, so they are driven by a timer queued before the key or
// click that opens them.
class TestEstabelecimento : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    // The lookup and the city window are unloaded too, since a test that fails halfway may leave
    // one of them open behind the form.
    void cleanup()
    {
        form().unload();
        forms::instance<FrmConsulta>().unload();
        forms::instance<FrmCadCidades>().unload();
        ProgramTest::cleanup();
    }

    void loadsTheRowWithItsCityName();
    void cityNameFollowsTheCodeDigitByDigit();
    void aCityNameAsLongAsItsColumnCanBeRead();
    void saveIsRefusedWithoutTheRequiredFields_data();
    void saveIsRefusedWithoutTheRequiredFields();
    void savedValuesKeepTheUsersCapitals();
    void cityLookup_data();
    void cityLookup();
    void f11OpensANewCity();
    void keys();
};

void TestEstabelecimento::loadsTheRowWithItsCityName()
{
    testing::BoxScript boxes;
    abre();
    QCOMPARE(form().window()->objectName(), QStringLiteral("FrmCadEstabelecimento"));
    QCOMPARE(form().window()->windowTitle(), QStringLiteral("Mirvanta"));
    QCOMPARE(ctl("Text1")->text(), QStringLiteral("Oficina Modelo"));
    QCOMPARE(ctl("Text2")->text(), QStringLiteral("Oficina Modelo Consertos Ltda"));
    QCOMPARE(ctl("Text8")->text(), QStringLiteral("1"));
    QCOMPARE(ctl("Text13")->text(), QStringLiteral("Não Informada"));
    QCOMPARE(ctl("Text3")->text(), QStringLiteral("Rua das Flores, 100"));
    // This name begins with a small letter, unlike the others, and Qt object names are compared
    // with regard to case.
    QCOMPARE(ctl("text12")->text(), QStringLiteral("01001-000"));
    QCOMPARE(ctl("Text4")->text(), QStringLiteral("Centro"));
    QCOMPARE(ctl("Text5")->text(), QStringLiteral("(11) 3333-4444"));
    QCOMPARE(ctl("Text9")->text(), QStringLiteral("(11) 3333-4445"));
    QCOMPARE(ctl("Text6")->text(), QStringLiteral("11.222.333/0001-81"));
    QCOMPARE(ctl("Text10")->text(), QStringLiteral("110.042.490.114"));
    QCOMPARE(ctl("Text11")->text(), QString());
    QCOMPARE(foco(), ctl("Text1"));
    // Closing without saving writes nothing.
    const QStringList antes = linhaGravada();
    preenche("Text1", QStringLiteral("Outro nome"));
    QTest::mouseClick(ctl<QPushButton>("CmdSair"), Qt::LeftButton);
    QTRY_VERIFY(!form().isLoaded());
    QCOMPARE(linhaGravada(), antes);
    QVERIFY_BOXES(boxes);
}

void TestEstabelecimento::aCityNameAsLongAsItsColumnCanBeRead()
{
    testing::BoxScript boxes;
    const QString nome = QStringLiteral("São João D'Aliança Do Norte E Do Vale Do Paranã Go");
    // Guards the sample itself: the test means something only with a name of the full 50
    // characters.
    QCOMPARE(nome.size(), 50);
    const int cidade = insereCidade(nome, QStringLiteral("GO"));
    abre();
    preenche("Text8", QString::number(cidade));
    QLineEdit *Text13 = ctl("Text13");
    QCOMPARE(Text13->text(), nome);
    // The whole name stands in its box (its frame and margins allowed for), from its first letter.
    QVERIFY(Text13->fontMetrics().horizontalAdvance(nome) + 10 <= Text13->width());
    // QLineEdit::setText() leaves the cursor at the end, which scrolls a long text away from its
    // first letter. Position 0 shows that the cursor was put back.
    QCOMPARE(Text13->cursorPosition(), 0);
    QVERIFY_BOXES(boxes);
}

void TestEstabelecimento::cityNameFollowsTheCodeDigitByDigit()
{
    testing::BoxScript boxes;
    // City 1 is already there, so the inserted ones take the keys 2 to 12 and "Cidade 12" has code
    // 12, on which the steps below rely.
    for (int i = 2; i <= 12; ++i)
        insereCidade(QStringLiteral("Cidade %1").arg(i), QStringLiteral("SP"));
    abre();
    QLineEdit *codigo = ctl("Text8");
    QLineEdit *nome = ctl("Text13");
    codigo->setFocus(Qt::MouseFocusReason);
    codigo->selectAll();
    QTest::keyClick(codigo, Qt::Key_Backspace);
    QCOMPARE(nome->text(), QString());
    // One code is a prefix of the next: 1 names the first city, 12 names "Cidade 12", and 123
    // names none, so the name has to be emptied and not left at the previous city.
    const QList<QPair<char, QString>> passos = {
        {'1', QStringLiteral("Não Informada")}, {'2', QStringLiteral("Cidade 12")}, {'3', QString()}};
    for (const auto &[tecla, esperado] : passos) {
        QTest::keyClick(codigo, tecla);
        QCOMPARE(nome->text(), esperado);
    }
    QTest::keyClick(codigo, Qt::Key_Backspace);
    QCOMPARE(nome->text(), QStringLiteral("Cidade 12"));
    // Any text can be typed, but only a plain number names a city.
    QTest::keyClick(codigo, 'x');
    QCOMPARE(codigo->text(), QStringLiteral("12x"));
    QCOMPARE(nome->text(), QString());
    QTest::keyClick(codigo, Qt::Key_Backspace);
    QCOMPARE(nome->text(), QStringLiteral("Cidade 12"));
    QVERIFY_BOXES(boxes);
}

void TestEstabelecimento::saveIsRefusedWithoutTheRequiredFields_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("code that names no city") << QByteArray("Text8") << "999";
    QTest::newRow("code cleared") << QByteArray("Text8") << "";
    // This code and the one with a blank begin with 1, a city that exists, so a reading that
    // stopped at the first odd character would accept them.
    QTest::newRow("code with a letter") << QByteArray("Text8") << "1a";
    QTest::newRow("code with a blank") << QByteArray("Text8") << "1 ";
    // Above 2147483647, the largest 32-bit integer, so it must be refused as a code and not wrap
    // round to some other number.
    QTest::newRow("code too big for a key") << QByteArray("Text8") << "99999999999";
    QTest::newRow("Fantasia empty") << QByteArray("Text1") << "";
    QTest::newRow("Razão Social empty") << QByteArray("Text2") << "";
}

void TestEstabelecimento::saveIsRefusedWithoutTheRequiredFields()
{
    QFETCH(QByteArray, box);
    QFETCH(QString, typed);
    testing::BoxScript boxes;
    boxes.expect(Obrigatorios);
    const QStringList antes = linhaGravada();
    abre();
    // A valid change next to the faulty one: it must stay on the screen and must not be saved on
    // its own.
    preenche("Text3", QStringLiteral("Rua Nova, 5"));
    preenche(box.constData(), typed);
    // Makes sure that the box took the text exactly as given, so that the refusal is due to this
    // value and not to a filtered one.
    QCOMPARE(ctl(box.constData())->text(), typed);
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY(form().window()->isVisible());
    QCOMPARE(ctl("Text3")->text(), QStringLiteral("Rua Nova, 5"));
    QCOMPARE(linhaGravada(), antes);
    QVERIFY_BOXES(boxes);
}

void TestEstabelecimento::savedValuesKeepTheUsersCapitals()
{
    testing::BoxScript boxes;
    const int cidade = insereCidade(QStringLiteral("São José"), QStringLiteral("SC"));
    // Noted before the save, because the test changes the trade name and then expects this
    // variable to be unaffected.
    const QString empresa = nome_empresa;
    abre();
    preenche("Text1", QStringLiteral("oficina do JOÃO"));
    preenche("Text2", QStringLiteral("JOÃO consertos ltda ME"));
    preenche("Text8", QString::number(cidade));
    QCOMPARE(ctl("Text13")->text(), QStringLiteral("São José"));
    preenche("Text3", QStringLiteral("av. brasil, 10 - sala B"));
    preenche("text12", QStringLiteral("88100-000"));
    preenche("Text4", QStringLiteral("kobrasol"));
    preenche("Text5", QStringLiteral("(48) 3000-0000"));
    preenche("Text9", QString());
    // Free text is accepted here: the value is stored without a check of its form.
    preenche("Text6", QStringLiteral("qualquer texto"));
    preenche("Text10", QStringLiteral("ISENTO"));
    preenche("Text11", QStringLiteral("Joao@Oficina.COM"));
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QTRY_VERIFY(!form().isLoaded());
    // Listed in the order of the columns in linhaGravada() and not of the boxes: the emptied Text9
    // is the ninth value and text12 comes last.
    QCOMPARE(linhaGravada(), (QStringList{"1", "oficina do JOÃO", "JOÃO consertos ltda ME", QString::number(cidade),
                                          "av. brasil, 10 - sala B", "kobrasol", "(48) 3000-0000", "qualquer texto", "",
                                          "ISENTO", "Joao@Oficina.COM", "88100-000"}));
    QCOMPARE(nome_empresa, empresa); // the main window keeps the name it read at its start
    QVERIFY_BOXES(boxes);
}

void TestEstabelecimento::cityLookup_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("withF12");
    QTest::newRow("accepted, from F12") << true << true;
    QTest::newRow("accepted, from the button") << true << false;
    QTest::newRow("cancelled") << false << true;
}

void TestEstabelecimento::cityLookup()
{
    QFETCH(bool, accept);
    QFETCH(bool, withF12);
    testing::BoxScript boxes;
    insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    const int cidade = insereCidade(QStringLiteral("Jundiaí"), QStringLiteral("SP"));
    abre();
    // The lookup is modal: what it shows is noted inside, and it is always left, so a fault cannot hang the test.
    QString janela, tipo;
    // Queued before the lookup is opened, since the key or click that opens it returns only when
    // it has closed; the timer fires in between, within the lookup.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        janela = modal ? modal->objectName() : QString();
        if (janela != QLatin1String("FrmConsulta")) {
            if (modal)
                modal->close();
            return;
        }
        FrmConsulta &consulta = forms::instance<FrmConsulta>();
        tipo = consulta.cTipoConsula;
        auto *grid = consulta.control<forms::Grid>(QStringLiteral("Grid1"));
        // The row is found by the code in column 0, so the test does not depend on how the lookup
        // sorts "Campinas", "Jundiaí" and the first city.
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 0) == QString::number(cidade))
                grid->setRow(r);
        if (accept)
            QTest::mouseClick(consulta.control<QPushButton>(QStringLiteral("CmdOk")), Qt::LeftButton);
        else
            QTest::keyClick(grid, Qt::Key_Escape);
        // Reached when neither the button nor Esc has closed the lookup; without it the press
        // below would not return.
        if (consulta.isLoaded())
            consulta.close();
    });
    if (withF12) {
        ctl("Text8")->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(ctl("Text8"), Qt::Key_F12);
    } else {
        QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton);
    }
    QCOMPARE(janela, QStringLiteral("FrmConsulta"));
    QCOMPARE(tipo, QStringLiteral("Cidades"));
    QTRY_VERIFY(!forms::instance<FrmConsulta>().isLoaded());
    QCOMPARE(ctl("Text8")->text(), accept ? QString::number(cidade) : QStringLiteral("1"));
    QCOMPARE(ctl("Text13")->text(), accept ? QStringLiteral("Jundiaí") : QStringLiteral("Não Informada"));
    // Saved in the cancelled case too, to show that the code kept on the screen, 1, is also the
    // one that ends up in the table.
    QTest::mouseClick(ctl<QPushButton>("CmdOk"), Qt::LeftButton);
    QTRY_VERIFY(!form().isLoaded());
    QCOMPARE(valor(QStringLiteral("select ncidade from estabelecimento where ncodigo = 1")).toInt(),
             accept ? cidade : 1);
    QVERIFY_BOXES(boxes);
}

void TestEstabelecimento::f11OpensANewCity()
{
    testing::BoxScript boxes;
    abre();
    QString janela, codigoPrevisto;
    bool novo = false;
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        janela = modal ? modal->objectName() : QString();
        if (janela != QLatin1String("FrmCadCidades")) {
            if (modal)
                modal->close();
            return;
        }
        // The flag and the code are read while the window is loaded and compared after it has
        // closed, outside the modal loop.
        FrmCadCidades &cidades = forms::instance<FrmCadCidades>();
        novo = cidades.binclusao;
        codigoPrevisto = cidades.control<QLineEdit>(QStringLiteral("Text11"))->text();
        cidades.close();
    });
    ctl("Text8")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(ctl("Text8"), Qt::Key_F11);
    QCOMPARE(janela, QStringLiteral("FrmCadCidades"));
    QVERIFY(novo);
    // Only city 1 exists at this point, so the new one is offered code 2.
    QCOMPARE(codigoPrevisto, QStringLiteral("2"));
    // Nothing comes back from the city window.
    QCOMPARE(ctl("Text8")->text(), QStringLiteral("1"));
    QCOMPARE(ctl("Text13")->text(), QStringLiteral("Não Informada"));
    QVERIFY(form().window()->isVisible());
    QVERIFY_BOXES(boxes);
}

void TestEstabelecimento::keys()
{
    testing::BoxScript boxes;
    abre();
    // Enter moves through the fields in order, skipping the city name and "...".
    const QList<const char *> ordem = {"Text1", "Text2", "Text8", "Text3", "text12", "Text4",
                                       "Text5", "Text9", "Text6", "Text10", "Text11"};
    ctl("Text1")->setFocus(Qt::MouseFocusReason);
    // Starts at the second name: each Enter is pressed in the box before it and must land on this
    // one.
    for (int i = 1; i < ordem.size(); ++i) {
        QTest::keyClick(foco(), Qt::Key_Return);
        QCOMPARE(foco(), ctl(ordem[i]));
    }
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl<QPushButton>("CmdOk"));
    // The apostrophe cannot be typed.
    preenche("Text4", QStringLiteral("d'oeste"));
    QCOMPARE(ctl("Text4")->text(), QStringLiteral("doeste"));
    // F5 goes to "Gravar" without pressing it.
    const QStringList antes = linhaGravada();
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), ctl<QPushButton>("CmdOk"));
    QCOMPARE(linhaGravada(), antes);
    // Esc leaves without saving.
    QTest::keyClick(foco(), Qt::Key_Escape);
    QTRY_VERIFY(!form().isLoaded());
    QCOMPARE(linhaGravada(), antes);
    QVERIFY_BOXES(boxes);
}

// Creates the QApplication and runs the slots; the include below brings in the generated code for
// the Q_OBJECT class declared in this source file.
QTEST_MAIN(TestEstabelecimento)
#include "tst_estabelecimento.moc"
