// What every registration window gets from its base, and the code box that
// any window can host: the save that refuses a converted text too long for its
// column before anything is written, the one rule for what a typed code
// names, and the code box's three rules for a code that names nothing, its
// lookup and its new record.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/CaixaCodigo.h"
#include "frame/FrmConsulta.h"
#include "frame/Inicio.h"
#include "frame/JanelaCadastro.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "registrations/FrmCadCidades.h"
#include "registrations/FrmCadCliente.h"
#include "registrations/FrmCadCondicaoPagto.h"
#include "registrations/FrmCadEstabelecimento.h"
#include "registrations/FrmConsultaClientes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using forms::msg::Answer;
using namespace testing;

// Lets the rule travel as a test-data column, since addColumn and QFETCH carry their values by
// meta type. The macro specialises a Qt template, so it has to stay at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(CaixaCodigo::Regra)

namespace {

// The exact text a test hands to its BoxScript when it expects a refusal. It serves both the code
// boxes and the save of a record that has gone.
const QString NaoLocalizado = QStringLiteral("Registro não localizado!");

// A window of its own with one city code box and a box after it, as a
// document window would host one.
class JanelaComCodigo : public forms::Form
{
public:
    JanelaComCodigo() : Form(QStringLiteral("JanelaComCodigo")) {}
    // Read by build() when it creates the box, so a test has to set it before it shows the window.
    CaixaCodigo::Regra regra = CaixaCodigo::Regra::EsvaziaNome;
    // Null until build() has run. Tests reach the box through it after mostra() for what the plain
    // widgets cannot tell, such as chave() and defineCodigo().
    CaixaCodigo *cidade = nullptr;

protected:
    void build(QWidget *janela) override
    {
        auto *corpo = new QVBoxLayout(janela);
        // The three names become the object names of the code, the name and the lookup button, and
        // the tests find the controls by them. The city registration supplies the rest of the
        // description, so the box is tested with the settings that real windows get.
        cidade = new CaixaCodigo(*this, janela,
                                 FrmCadCidades::caixaCodigo(QStringLiteral("Text3"), QStringLiteral("Textcidade"),
                                                            QStringLiteral("Command1"), regra));
        corpo->addLayout(cidade->linha());
        auto *depois = new QLineEdit(janela);
        depois->setObjectName(QStringLiteral("Text12"));
        corpo->addWidget(depois);
        // Makes Text12 the next stop after the code. The tests leave the box with Tab or Enter and
        // then compare the focus with Text12, so a name box or button in between would break them.
        QWidget::setTabOrder(cidade->codigo(), depois);
        // The window has to see keys before the focused box does, or keyPress() below could not
        // turn Enter into a move to the next control.
        setKeyPreview(true);
    }
    void formLoad() override { centraliza_form(window()); }
    void keyPress(int &keyAscii) override { avanca_com_enter(*this, keyAscii); }
};

// A document header's two code boxes, as the order window has them: the
// client (its search in lookup mode) and the payment condition (the generic
// lookup), each refusing a code that names nothing.
class JanelaDocumento : public forms::Form
{
public:
    JanelaDocumento() : Form(QStringLiteral("JanelaDocumento")) {}
    CaixaCodigo *cliente = nullptr;
    CaixaCodigo *condicao = nullptr;

protected:
    void build(QWidget *janela) override
    {
        auto *corpo = new QVBoxLayout(janela);
        // One rule serves both boxes, so documentCodeBoxes() can expect the same message and the
        // same returned focus from either of them.
        const auto regra = CaixaCodigo::Regra::RegistroNaoLocalizado;
        cliente = new CaixaCodigo(*this, janela,
                                  FrmCadCliente::caixaCodigo(QStringLiteral("Text4"), QStringLiteral("Text8"),
                                                             QStringLiteral("Command3"), regra));
        condicao = new CaixaCodigo(*this, janela,
                                   FrmCadCondicaoPagto::caixaCodigo(QStringLiteral("Text10"), QStringLiteral("Text11"),
                                                                    QStringLiteral("Command8"), regra));
        corpo->addLayout(cliente->linha());
        corpo->addLayout(condicao->linha());
        auto *obs = new QLineEdit(janela);
        obs->setObjectName(QStringLiteral("Text3"));
        corpo->addWidget(obs);
        // The chain is client code, condition code, Text3. documentCodeBoxes() relies on it: a
        // good client code moves on to Text10, and a good condition code moves on to Text3.
        QWidget::setTabOrder(cliente->codigo(), condicao->codigo());
        QWidget::setTabOrder(condicao->codigo(), obs);
        setKeyPreview(true);
    }
    void formLoad() override { centraliza_form(window()); }
    void keyPress(int &keyAscii) override { avanca_com_enter(*this, keyAscii); }
};

// A registration window of the shape the technician window will have: two
// pages, a decimal preset to 0 whose Enter brings the second page forward, a
// city that must exist, a previewed key, and a frame of its own below the fields.
class JanelaDuasPaginas : public JanelaCadastro
{
public:
    // configuracao() is static because its result is an argument to the base constructor, which
    // runs before the members of this class exist.
    JanelaDuasPaginas() : JanelaCadastro(QStringLiteral("JanelaDuasPaginas"), configuracao()) {}
    // True by default, so the window opens for a new record through novoRegistro() with no setup
    // by the test. The tests leave it and the zero key below as they are.
    bool binclusao = true;
    int codigo_tecnico = 0;

protected:
    bool novoRegistro() const override { return binclusao; }
    int codigoRegistro() const override { return codigo_tecnico; }
    // Adds a button to the layout after the fields. twoPagesDecimalAndACityThatMustExist() checks
    // where it falls in the Tab order: after the last field and before CmdOk.
    void criaExtras(QWidget *janela, QVBoxLayout *corpo) override
    {
        auto *extra = new QPushButton(QStringLiteral("Extra"), janela);
        extra->setObjectName(QStringLiteral("Extra"));
        corpo->addWidget(extra);
    }

private:
    static Configuracao configuracao()
    {
        using C = Campo;
        Configuracao c;
        c.cabecalho = QStringLiteral("Técnicos");
        c.tabela = QStringLiteral("tecnico");
        // The generator that the previewed key comes from. The test reads it without moving it and
        // expects its value plus one in Text11.
        c.gerador = QStringLiteral("codigo_tecnico");
        // A field's .pagina is an index into this list: 1 puts the city and the remarks on the
        // second page, and the fields that do not state it land on the first. A field moved to
        // another page would also change which page the tests expect in front.
        c.paginas = {QStringLiteral("Dados Principais"), QStringLiteral("Dados Residênciais")};
        // The list order is the order in which Enter walks the fields. In each entry the
        // designated initialisers must follow the declaration order of Campo, or the code does not
        // compile. The .coluna values are the columns the test later reads back from tecnico.
        c.campos = {
            C{.nome = QStringLiteral("Text11"), .rotulo = QStringLiteral("Código"), .coluna = QStringLiteral("ncodigo"),
              .largura = 90, .somenteLeitura = true},
            C{.nome = QStringLiteral("Text1"), .rotulo = QStringLiteral("Nome"), .tamanho = 50, .obrigatorio = true,
              .coluna = QStringLiteral("cfantasia"), .conversao = Conversao::Proper},
            C{.nome = QStringLiteral("Text2"), .rotulo = QStringLiteral("Comissão"), .tamanho = 4, .obrigatorio = true,
              .teclas = CampoDecimal, .formato = CampoInteiro, .coluna = QStringLiteral("ncomissao"),
              .conversao = Conversao::Decimal, .largura = 60, .mudaPagina = true, .inicial = QStringLiteral("0"),
              .sufixo = QStringLiteral("%")},
            C{.nome = QStringLiteral("Text3"), .rotulo = QStringLiteral("Cidade"), .tipo = Tipo::Codigo, .pagina = 1,
              .tamanho = 50, .obrigatorio = true, .coluna = QStringLiteral("ncidade"),
              .codigo = FrmCadCidades::caixaCodigo(QStringLiteral("Text3"), QStringLiteral("Textcidade"),
                                                   QStringLiteral("Command1"), CaixaCodigo::Regra::RegistroNaoLocalizado)},
            C{.nome = QStringLiteral("Text10"), .rotulo = QStringLiteral("Obs"), .pagina = 1, .tamanho = 100,
              .coluna = QStringLiteral("cobs")},
        };
        return c;
    }
};

// These shorthands fetch the window object again at each call, so a test and its timer callbacks
// work on the same window without passing pointers around.
JanelaComCodigo &janela() { return forms::instance<JanelaComCodigo>(); }
JanelaDuasPaginas &tecnicos() { return forms::instance<JanelaDuasPaginas>(); }
JanelaDocumento &documento() { return forms::instance<JanelaDocumento>(); }
FrmCadCidades &cidades() { return forms::instance<FrmCadCidades>(); }
FrmCadEstabelecimento &estabelecimento() { return forms::instance<FrmCadEstabelecimento>(); }

// Answers the lookup that is about to open (the generic lookup or the client
// search): notes its name, picks the row of `codigo` and accepts it, or leaves
// with Esc. It is always left, so a fault cannot hang the test.
void respondeConsulta(QObject *contexto, int codigo, bool aceita, QString &aberta)
{
    // Has to be armed before the key or click that opens the lookup: the modal window holds the
    // caller until it closes, and the timer fires inside its event loop. `aberta` is captured by
    // reference, so the caller's variable must still be alive then, which it is while the caller
    // waits.
    QTimer::singleShot(0, contexto, [codigo, aceita, &aberta] {
        // With no modal window the name stays empty, so the caller's comparison fails with a clear
        // message instead of the callback using a null pointer.
        QWidget *modal = modalAtivo();
        aberta = modal ? modal->objectName() : QString();
        if (!modal)
            return;
        auto *grid = modal->findChild<forms::Grid *>(QStringLiteral("Grid1"));
        // Starts at 1, passing over row 0, and compares the code as text with column 0. A code
        // that is not listed leaves the current row alone, so the caller then sees a different
        // code come back. The loop also copes with a missing grid.
        for (int r = 1; grid && r < grid->rows(); ++r)
            if (grid->textMatrix(r, 0) == QString::number(codigo))
                grid->setRow(r);
        // "&Aceitar" is CmdOk in the generic lookup, Command1 in the client search.
        auto *aceitar = modal->findChild<QPushButton *>(
            aberta == QLatin1String("FrmConsulta") ? QStringLiteral("CmdOk") : QStringLiteral("Command1"));
        // A missing grid or button also ends in Esc, so the modal window is left even when the
        // test was meant to accept a row.
        if (aceita && grid && aceitar)
            QTest::mouseClick(aceitar, Qt::LeftButton);
        else
            QTest::keyClick(modal, Qt::Key_Escape);
        // Keeps events running until the window has closed. On a timeout the macro returns from
        // this lambda alone, having marked the test as failed; the test function itself goes on.
        QTRY_VERIFY(!modal->isVisible());
    });
}

} // namespace

// Qt runs the private slots as tests, pairs each _data slot with the test of the same name, and
// calls cleanup() after each data row. That is why rows can share the same window objects and
// still start from closed windows.
class TestJanelaCadastro : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    // Hides the slot of the same name in ProgramTest, so the base version has to be called by
    // hand. It comes last, when the windows have already been unloaded.
    void cleanup()
    {
        janela().unload();
        tecnicos().unload();
        documento().unload();
        // The new-record test leaves this flag set. It is lowered before the unload so that the
        // client window does not unload as a new record and the next test does not inherit the
        // mode.
        forms::instance<FrmCadCliente>().binclusao = false;
        forms::instance<FrmCadCliente>().unload();
        forms::instance<FrmCadCondicaoPagto>().unload();
        forms::instance<FrmConsultaClientes>().unload();
        cidades().unload();
        estabelecimento().unload();
        forms::instance<FrmConsulta>().unload();
        ProgramTest::cleanup();
    }

    void aTypedCodeNamesARecordOnlyAsDigits_data();
    void aTypedCodeNamesARecordOnlyAsDigits();
    void convertedTextLongerThanItsColumnIsRefused_data();
    void convertedTextLongerThanItsColumnIsRefused();
    void textStoredAsTypedIsNeverRefused();
    void codeThatNamesNothing_data();
    void codeThatNamesNothing();
    void pastedTextThatIsNoCodeNamesNothing_data();
    void pastedTextThatIsNoCodeNamesNothing();
    void emptyCodeEmptiesTheNameWithNoMessage_data();
    void emptyCodeEmptiesTheNameWithNoMessage();
    void lookupWritesTheChosenCode_data();
    void lookupWritesTheChosenCode();
    void f11OpensANewRecordAndBringsNothingBack();
    void documentCodeBoxes_data();
    void documentCodeBoxes();
    void documentLookups_data();
    void documentLookups();
    void documentNewRecords_data();
    void documentNewRecords();
    void savingARecordDeletedElsewhereIsRefused();
    void twoPagesDecimalAndACityThatMustExist();
    void aNumberThatDoesNotReadIsRefusedBeforeAnyStatement();

private:
};

void TestJanelaCadastro::aTypedCodeNamesARecordOnlyAsDigits_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("nomeia");
    QTest::addColumn<int>("codigo");
    QTest::newRow("digits") << "12" << true << 12;
    QTest::newRow("leading zeros") << "007" << true << 7;
    // 2147483647 is 2^31 - 1, the largest value an int holds. The next row is one more and has to
    // be refused rather than wrap to a negative key.
    QTest::newRow("largest key") << "2147483647" << true << 2147483647;
    QTest::newRow("beyond every key") << "2147483648" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    // An ordinary integer conversion would accept this and the negative row below, so these two
    // rows show that the digits themselves are checked and not just whether the text converts.
    QTest::newRow("a sign") << "+1" << false << 0;
    QTest::newRow("negative") << "-1" << false << 0;
    QTest::newRow("a blank") << "1 " << false << 0;
    QTest::newRow("a letter") << "1a" << false << 0;
    QTest::newRow("thousands point") << "1.234" << false << 0;
    // The number twelve in Arabic-Indic digits. Unicode classes them as digits, so a check by
    // character class would let them through; a code is made of 0 to 9.
    QTest::newRow("other digits") << QString::fromUtf8("١٢") << false << 0;
}

void TestJanelaCadastro::aTypedCodeNamesARecordOnlyAsDigits()
{
    QFETCH(QString, texto);
    QFETCH(bool, nomeia);
    QFETCH(int, codigo);
    int lido = 0;
    QCOMPARE(le_codigo(texto, lido), nomeia);
    // The output is compared for accepted texts alone. For a refused one the test makes no claim
    // about what le_codigo leaves in it.
    if (nomeia)
        QCOMPARE(lido, codigo);
}

void TestJanelaCadastro::convertedTextLongerThanItsColumnIsRefused_data()
{
    QTest::addColumn<bool>("nova");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("gravada"); // empty: refused
    // Upper case turns the one letter ß into the two letters SS. So ß is stored in the
    // two-character column, while ßa fits the box with two characters but becomes SSA, three, and
    // is refused.
    QTest::newRow("new city, ß fits as SS") << true << QStringLiteral("ß") << QStringLiteral("SS");
    QTest::newRow("new city, ßa would be SSA") << true << QStringLiteral("ßa") << QString();
    QTest::newRow("new city, aß would be ASS") << true << QStringLiteral("aß") << QString();
    QTest::newRow("existing city, ßp would be SSP") << false << QStringLiteral("ßp") << QString();
    QTest::newRow("existing city, accents fit") << false << QStringLiteral("éç") << QStringLiteral("ÉÇ");
}

void TestJanelaCadastro::convertedTextLongerThanItsColumnIsRefused()
{
    QFETCH(bool, nova);
    QFETCH(QString, uf);
    QFETCH(QString, gravada);
    // For the existing-city rows this is the record being edited. For the new-city rows it is a
    // bystander whose state must still be SC after a refusal.
    const int existente = insereCidade(QStringLiteral("Blumenau"), QStringLiteral("SC"));
    // Counted after the insert above, so a refused save has to leave exactly this number.
    const int cidadesAntes = conta(QStringLiteral("select count(*) from cidade"));
    testing::BoxScript boxes;
    // The message quotes the converted text, not the typed one: for "ßa" it shows "SSA" and a
    // length of 3.
    if (gravada.isEmpty())
        boxes.expect(QStringLiteral("O campo \"UF\" aceita no máximo 2 caracteres, mas ao ser gravado ficaria com 3 "
                                    "(\"%1\"). Por favor verifique!")
                         .arg(uf.toUpper()));
    // Mode and key are set before the window is shown, because they decide whether it opens empty
    // or with the record loaded.
    cidades().binclusao = nova;
    cidades().codigo_cidade = existente;
    mostra(cidades());
    preenche(cidades(), "Text1", QStringLiteral("straßburg"));
    preenche(cidades(), "Text2", uf);
    // The box still holds what was typed. The longer text appears when the save converts it, which
    // is why the length limit of the box cannot catch it.
    QCOMPARE(ctl(cidades(), "Text2")->text(), uf);
    QTest::mouseClick(ctl<QPushButton>(cidades(), "CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    if (gravada.isEmpty()) {
        // Nothing written, the window as it was, the focus on the field to mend.
        QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
        QCOMPARE(boxes.shown().first().title, QString::fromUtf8(TituloAplicacao));
        QVERIFY(cidades().window()->isVisible());
        QCOMPARE(conta(QStringLiteral("select count(*) from cidade")), cidadesAntes);
        QCOMPARE(valor(QStringLiteral("select cuf from cidade where ncodigo = ?"), {existente}).toString(),
                 QStringLiteral("SC"));
        QCOMPARE(ctl(cidades(), "Text1")->text(), QStringLiteral("straßburg"));
        // Waits for the focus instead of reading it at once, as it may come back only after
        // pending events have run. The whole text is then selected, so that typing replaces it.
        QTRY_COMPARE(foco(), ctl(cidades(), "Text2"));
        QCOMPARE(ctl(cidades(), "Text2")->selectedText(), uf);
        return;
    }
    // Proper case keeps ß as it is: the name never grows.
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade where cnome = ? and cuf = ?"),
                   {QStringLiteral("Straßburg"), gravada}),
             1);
}

void TestJanelaCadastro::textStoredAsTypedIsNeverRefused()
{
    // The establishment stores what is typed: a name as long as its column,
    // ß included, is saved whole.
    testing::BoxScript boxes;
    // "Oficina Straße " has 15 characters and 45 more follow, 60 in all. With 46 ß among them,
    // upper case would need 106, so a length check that converted this field by mistake would
    // refuse it.
    const QString fantasia = QStringLiteral("Oficina Straße ") + QString(45, u'ß');
    QCOMPARE(fantasia.size(), 60);
    mostra(estabelecimento());
    preenche(estabelecimento(), "Text1", fantasia);
    QCOMPARE(ctl(estabelecimento(), "Text1")->text(), fantasia);
    QTest::mouseClick(ctl<QPushButton>(estabelecimento(), "CmdOk"), Qt::LeftButton);
    // A successful save unloads this window, so the unload is the sign that the row can be read.
    QTRY_VERIFY(!estabelecimento().isLoaded());
    QCOMPARE(valor(QStringLiteral("select cfantasia from estabelecimento where ncodigo = 1")).toString(), fantasia);
    QVERIFY_BOXES(boxes);
}

// Also supplies the rows of the empty-code test. A rule added here is therefore tried in both.
void TestJanelaCadastro::codeThatNamesNothing_data()
{
    QTest::addColumn<CaixaCodigo::Regra>("regra");
    QTest::newRow("name emptied") << CaixaCodigo::Regra::EsvaziaNome;
    QTest::newRow("name follows the text") << CaixaCodigo::Regra::NomeAcompanhaTexto;
    QTest::newRow("Registro não localizado") << CaixaCodigo::Regra::RegistroNaoLocalizado;
}

// First a good code fills the name and moves the focus on, then 99 replaces it. Without the first
// half an empty name at the end would prove nothing, as the box starts empty.
void TestJanelaCadastro::codeThatNamesNothing()
{
    QFETCH(CaixaCodigo::Regra, regra);
    const int campinas = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    const bool avisa = regra == CaixaCodigo::Regra::RegistroNaoLocalizado;
    testing::BoxScript boxes;
    // Two messages, because this rule is tried twice: once by leaving with Tab and once by
    // clicking on another box.
    if (avisa)
        boxes.expect(NaoLocalizado).expect(NaoLocalizado);
    janela().regra = regra;
    mostra(janela());
    QLineEdit *codigo = ctl(janela(), "Text3");
    QLineEdit *nome = ctl(janela(), "Textcidade");
    codigo->setFocus(Qt::MouseFocusReason);
    digita(codigo, QString::number(campinas));
    QTest::keyClick(codigo, Qt::Key_Return);
    QCOMPARE(nome->text(), QStringLiteral("Campinas"));
    QCOMPARE(foco(), ctl(janela(), "Text12"));
    int chave = 0;
    // chave() reports whether the box holds a valid key and writes it to its argument, here the
    // same city that the typed code named.
    QVERIFY(janela().cidade->chave(chave));
    QCOMPARE(chave, campinas);

    // Under NomeAcompanhaTexto the name is already empty before the box is left. For the other two
    // rules the name is checked after the Tab below.
    preenche(janela(), "Text3", QStringLiteral("99"));
    if (regra == CaixaCodigo::Regra::NomeAcompanhaTexto)
        QCOMPARE(nome->text(), QString()); // already as it was typed
    QTest::keyClick(codigo, Qt::Key_Tab);
    // One message so far under the refusing rule. The second expected one belongs to the mouse
    // click further down, so the count is checked here and the full script at the end.
    QCOMPARE(boxes.shown().size(), avisa ? 1 : 0);
    QCOMPARE(nome->text(), QString());
    QCOMPARE(codigo->text(), QStringLiteral("99"));
    if (avisa) {
        QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
        QTRY_COMPARE(foco(), codigo);
        QCOMPARE(codigo->selectedText(), QStringLiteral("99"));
        // The mouse cannot take the focus away either.
        QTest::mouseClick(ctl(janela(), "Text12"), Qt::LeftButton);
        // The click shows the message again, and the focus returns to the code with the same bad
        // text. A user gets out by typing a good code or by emptying the box.
        QTRY_COMPARE(boxes.shown().size(), 2);
        QTRY_COMPARE(foco(), codigo);
    } else {
        QCOMPARE(foco(), ctl(janela(), "Text12"));
    }
    QVERIFY_BOXES(boxes);
}

void TestJanelaCadastro::pastedTextThatIsNoCodeNamesNothing_data()
{
    QTest::addColumn<CaixaCodigo::Regra>("regra");
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("fica"); // the code box after it was left
    const auto esvazia = CaixaCodigo::Regra::EsvaziaNome;
    const auto aviso = CaixaCodigo::Regra::RegistroNaoLocalizado;
    // Under EsvaziaNome the code box itself is emptied when the text has letters, while digits
    // beyond the int range and a blank stay as pasted. The refusing rule keeps the text, so that
    // it can be mended.
    QTest::newRow("letters, name emptied") << esvazia << "1a" << "";
    QTest::newRow("beyond every key, name emptied") << esvazia << "99999999999" << "99999999999";
    QTest::newRow("a blank, name emptied") << esvazia << " 1" << " 1";
    QTest::newRow("letters, not found") << aviso << "1a" << "1a";
    QTest::newRow("beyond every key, not found") << aviso << "4294967297" << "4294967297";
}

void TestJanelaCadastro::pastedTextThatIsNoCodeNamesNothing()
{
    QFETCH(CaixaCodigo::Regra, regra);
    QFETCH(QString, colado);
    QFETCH(QString, fica);
    const bool avisa = regra == CaixaCodigo::Regra::RegistroNaoLocalizado;
    testing::BoxScript boxes;
    if (avisa)
        boxes.expect(NaoLocalizado);
    janela().regra = regra;
    mostra(janela());
    QLineEdit *codigo = ctl(janela(), "Text3");
    QLineEdit *nome = ctl(janela(), "Textcidade");
    codigo->setFocus(Qt::MouseFocusReason);
    // City 1 fills the name with "Não Informada" first. The pasted text then has something to
    // clear, and a code wrongly read as 1 would show by leaving that name in place.
    digita(codigo, QStringLiteral("1"));
    QTest::keyClick(codigo, Qt::Key_Tab);
    QCOMPARE(nome->text(), QStringLiteral("Não Informada"));
    // 4294967297 is 2^32 + 1: cut to 32 bits it would read as city 1.
    cola(codigo, colado);
    QTest::keyClick(codigo, Qt::Key_Tab);
    QVERIFY_BOXES(boxes);
    QCOMPARE(nome->text(), QString());
    QCOMPARE(codigo->text(), fica);
    int chave = 0;
    // No key may come out of pasted text that is still in the box. Where the rule has emptied the
    // box, as with "1a", the answer of chave() is left open.
    QVERIFY(!janela().cidade->chave(chave) || codigo->text().isEmpty());
    // The cast gives both branches the type QWidget pointer, the same type the focus is compared
    // as. The refusing rule holds the focus and the other rule lets it go on.
    QTRY_COMPARE(foco(), avisa ? static_cast<QWidget *>(codigo) : ctl(janela(), "Text12"));
}

void TestJanelaCadastro::emptyCodeEmptiesTheNameWithNoMessage_data()
{
    // Borrows the three rules, as the result has to be the same under each of them.
    codeThatNamesNothing_data();
}

void TestJanelaCadastro::emptyCodeEmptiesTheNameWithNoMessage()
{
    QFETCH(CaixaCodigo::Regra, regra);
    // The script expects nothing, so a message under RegistroNaoLocalizado fails the test: an
    // empty code is allowed there too, and the focus moves on.
    testing::BoxScript boxes;
    janela().regra = regra;
    mostra(janela());
    QLineEdit *codigo = ctl(janela(), "Text3");
    QLineEdit *nome = ctl(janela(), "Textcidade");
    janela().cidade->defineCodigo(QStringLiteral("1"));
    QCOMPARE(nome->text(), QStringLiteral("Não Informada"));
    preenche(janela(), "Text3", QString());
    QTest::keyClick(codigo, Qt::Key_Tab);
    QCOMPARE(nome->text(), QString());
    QCOMPARE(foco(), ctl(janela(), "Text12"));
    QVERIFY_BOXES(boxes);
}

void TestJanelaCadastro::lookupWritesTheChosenCode_data()
{
    QTest::addColumn<CaixaCodigo::Regra>("regra");
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<bool>("comF12");
    // Three rules with three ways each make nine rows. The button is tried with a chosen row only;
    // leaving the lookup without a choice is tried through F12.
    for (const auto regra : {CaixaCodigo::Regra::EsvaziaNome, CaixaCodigo::Regra::NomeAcompanhaTexto,
                             CaixaCodigo::Regra::RegistroNaoLocalizado}) {
        const QByteArray nome = regra == CaixaCodigo::Regra::EsvaziaNome          ? "name emptied"
                                : regra == CaixaCodigo::Regra::NomeAcompanhaTexto ? "name follows"
                                                                                  : "not found";
        QTest::newRow(nome + ", F12, chosen") << regra << true << true;
        QTest::newRow(nome + ", ..., chosen") << regra << true << false;
        QTest::newRow(nome + ", F12, left") << regra << false << true;
    }
}

void TestJanelaCadastro::lookupWritesTheChosenCode()
{
    QFETCH(CaixaCodigo::Regra, regra);
    QFETCH(bool, aceita);
    QFETCH(bool, comF12);
    const int jundiai = insereCidade(QStringLiteral("Jundiaí"), QStringLiteral("SP"));
    testing::BoxScript boxes;
    janela().regra = regra;
    mostra(janela());
    // Starts from city 1, so a lookup that is left can be seen to keep the old code and name, and
    // a chosen one to replace both.
    janela().cidade->defineCodigo(QStringLiteral("1"));
    QString aberta;
    respondeConsulta(this, jundiai, aceita, aberta);
    if (comF12) {
        ctl(janela(), "Text3")->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(ctl(janela(), "Text3"), Qt::Key_F12);
    } else {
        QTest::mouseClick(ctl<QPushButton>(janela(), "Command1"), Qt::LeftButton);
    }
    // Waits until the lookup has unloaded, then reads cTipoConsula, which is still there because
    // it belongs to the form object and not to the closed window.
    QTRY_VERIFY(!forms::instance<FrmConsulta>().isLoaded());
    QCOMPARE(aberta, QStringLiteral("FrmConsulta"));
    QCOMPARE(forms::instance<FrmConsulta>().cTipoConsula, QStringLiteral("Cidades"));
    QCOMPARE(ctl(janela(), "Text3")->text(), aceita ? QString::number(jundiai) : QStringLiteral("1"));
    QCOMPARE(ctl(janela(), "Textcidade")->text(), aceita ? QStringLiteral("Jundiaí") : QStringLiteral("Não Informada"));
    QVERIFY_BOXES(boxes);
}

void TestJanelaCadastro::f11OpensANewRecordAndBringsNothingBack()
{
    testing::BoxScript boxes;
    mostra(janela());
    janela().cidade->defineCodigo(QStringLiteral("1"));
    QString aberta;
    bool nova = false;
    // Armed before F11 for the same reason as in respondeConsulta(). Capturing by reference is
    // sound here because the key click returns after the modal window has closed, while the locals
    // still exist.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        aberta = modal ? modal->objectName() : QString();
        nova = cidades().binclusao;
        // If another window came up it is closed at once, so the test goes on to fail on the name
        // instead of waiting for ever in the modal loop.
        if (aberta != QLatin1String("FrmCadCidades")) {
            if (modal)
                modal->close();
            return;
        }
        preenche(cidades(), "Text1", QStringLiteral("sorocaba"));
        preenche(cidades(), "Text2", QStringLiteral("sp"));
        QTest::mouseClick(ctl<QPushButton>(cidades(), "CmdOk"), Qt::LeftButton);
        // The click on CmdOk saves the city, and this one leaves the window, which lets the F11
        // key click below return.
        QTest::mouseClick(ctl<QPushButton>(cidades(), "CmdSair"), Qt::LeftButton);
    });
    ctl(janela(), "Text3")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(ctl(janela(), "Text3"), Qt::Key_F11);
    QCOMPARE(aberta, QStringLiteral("FrmCadCidades"));
    QVERIFY(nova);
    QCOMPARE(conta(QStringLiteral("select count(*) from cidade where cnome = 'Sorocaba' and cuf = 'SP'")), 1);
    // The new city is stored, converted to "Sorocaba" and "SP", yet the code box keeps 1: unlike
    // the lookup, F11 does not write a code back.
    QCOMPARE(ctl(janela(), "Text3")->text(), QStringLiteral("1"));
    QCOMPARE(ctl(janela(), "Textcidade")->text(), QStringLiteral("Não Informada"));
    QVERIFY_BOXES(boxes);
}

// The keys are not known until the records are inserted, so "%1" stands for the new client and
// "%2" for the new condition. The same code 1 is refused as a client and accepted as a condition.
void TestJanelaCadastro::documentCodeBoxes_data()
{
    QTest::addColumn<QByteArray>("caixa");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome"); // empty: "Registro não localizado!"
    QTest::newRow("a client") << QByteArray("Text4") << "%1" << "Maria Da Silva";
    QTest::newRow("client 1 is no client") << QByteArray("Text4") << "1" << "";
    QTest::newRow("a client that is not there") << QByteArray("Text4") << "999" << "";
    QTest::newRow("the cash condition") << QByteArray("Text10") << "1" << "A vista";
    QTest::newRow("a condition") << QByteArray("Text10") << "%2" << "Entrada \\ 30";
    QTest::newRow("a condition that is not there") << QByteArray("Text10") << "999" << "";
}

void TestJanelaCadastro::documentCodeBoxes()
{
    QFETCH(QByteArray, caixa);
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    const int maria = insere("insert into cliente (cfantasia, ncidade) values ('Maria Da Silva', 1) returning ncodigo", {});
    const int condicao =
        insere("insert into condicao_pagto (cdescricao, nparcela) values ('Entrada \\ 30', 2) returning ncodigo", {});
    // Codes without a placeholder, such as "999", pass through unchanged.
    codigo.replace(QStringLiteral("%1"), QString::number(maria)).replace(QStringLiteral("%2"), QString::number(condicao));
    testing::BoxScript boxes;
    if (nome.isEmpty())
        boxes.expect(NaoLocalizado);
    mostra(documento());
    QLineEdit *box = ctl(documento(), caixa.constData());
    // The box under test also decides where the name appears: Text8 for the client, Text11 for the
    // condition.
    QLineEdit *nomeBox = ctl(documento(), caixa == "Text4" ? "Text8" : "Text11");
    box->setFocus(Qt::MouseFocusReason);
    digita(box, codigo);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    QCOMPARE(nomeBox->text(), nome);
    if (nome.isEmpty()) {
        QTRY_COMPARE(foco(), box);
        QCOMPARE(box->selectedText(), codigo);
    } else {
        QCOMPARE(foco(), ctl(documento(), caixa == "Text4" ? "Text10" : "Text3"));
    }
}

void TestJanelaCadastro::documentLookups_data()
{
    QTest::addColumn<bool>("cliente");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("client search, chosen") << true << true;
    QTest::newRow("client search, left") << true << false;
    QTest::newRow("condition lookup, chosen") << false << true;
    QTest::newRow("condition lookup, left") << false << false;
}

void TestJanelaCadastro::documentLookups()
{
    QFETCH(bool, cliente);
    QFETCH(bool, aceita);
    const int joao = insere("insert into cliente (cfantasia, ncidade) values ('João Pereira', 1) returning ncodigo", {});
    const int condicao =
        insere("insert into condicao_pagto (cdescricao, nparcela) values ('30 \\ 60', 2) returning ncodigo", {});
    const int ana = insere("insert into cliente (cfantasia, ncidade) values ('Ana', 1) returning ncodigo", {});
    // The record to pick, and below it the code that stands in the box beforehand. They differ in
    // both cases, so accepting and leaving give different results.
    const int escolhido = cliente ? joao : condicao;
    const QString antes = QString::number(cliente ? ana : 1);
    testing::BoxScript boxes;
    mostra(documento());
    CaixaCodigo *caixa = cliente ? documento().cliente : documento().condicao;
    caixa->defineCodigo(antes);
    // Makes sure the starting code really names something. Otherwise the rows that leave the
    // lookup would compare one empty name with another and pass for nothing.
    QVERIFY(!caixa->nome()->text().isEmpty());
    const QString nomeAntes = caixa->nome()->text();
    QString aberta;
    respondeConsulta(this, escolhido, aceita, aberta);
    caixa->codigo()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(caixa->codigo(), Qt::Key_F12);
    QCOMPARE(aberta, cliente ? QStringLiteral("FrmConsultaClientes") : QStringLiteral("FrmConsulta"));
    if (cliente)
        QVERIFY(!forms::instance<FrmConsultaClientes>().bChamadaDoCadastro); // its lookup mode
    else
        QCOMPARE(forms::instance<FrmConsulta>().cTipoConsula, QStringLiteral("Condições"));
    QCOMPARE(caixa->codigo()->text(), aceita ? QString::number(escolhido) : antes);
    QCOMPARE(caixa->nome()->text(), aceita ? (cliente ? QStringLiteral("João Pereira") : QStringLiteral("30 \\ 60"))
                                           : nomeAntes);
    QVERIFY_BOXES(boxes);
}

void TestJanelaCadastro::documentNewRecords_data()
{
    QTest::addColumn<bool>("cliente");
    QTest::newRow("a new client") << true;
    QTest::newRow("a new condition") << false;
}

void TestJanelaCadastro::documentNewRecords()
{
    QFETCH(bool, cliente);
    testing::BoxScript boxes;
    // Taken before the window opens. A new client has a row of its own while its window is open,
    // so an equal count afterwards shows that leaving removed it.
    const int clientes = conta(QStringLiteral("select count(*) from cliente"));
    mostra(documento());
    CaixaCodigo *caixa = cliente ? documento().cliente : documento().condicao;
    QString aberta;
    bool nova = false;
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = modalAtivo();
        aberta = modal ? modal->objectName() : QString();
        // Read while the window is open, when the flag still tells the mode it was opened in.
        nova = cliente ? forms::instance<FrmCadCliente>().binclusao : forms::instance<FrmCadCondicaoPagto>().binclusao;
        if (modal)
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    caixa->codigo()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(caixa->codigo(), Qt::Key_F11);
    QCOMPARE(aberta, cliente ? QStringLiteral("FrmCadCliente") : QStringLiteral("FrmCadCondicaoPagto"));
    QVERIFY(nova);
    // Left at once: the new client's row went with it, and nothing came back.
    QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == documento().window());
    QCOMPARE(conta(QStringLiteral("select count(*) from cliente")), clientes);
    QCOMPARE(caixa->codigo()->text(), QString());
    QVERIFY_BOXES(boxes);
}

void TestJanelaCadastro::savingARecordDeletedElsewhereIsRefused()
{
    // The establishment's one row, deleted at another workstation while the window is open.
    testing::BoxScript boxes;
    boxes.expect(NaoLocalizado);
    mostra(estabelecimento());
    // Goes straight to the database behind the open window, which still shows the old values. The
    // save must notice that its row is gone, and the typed data must stay on the screen.
    conexao.execute(data::SqlStatement("delete from estabelecimento"));
    QTest::mouseClick(ctl<QPushButton>(estabelecimento(), "CmdOk"), Qt::LeftButton);
    QVERIFY_BOXES(boxes);
    QVERIFY(estabelecimento().window()->isVisible()); // not closed as if it had saved
    QCOMPARE(ctl(estabelecimento(), "Text1")->text(), QStringLiteral("Oficina Modelo"));
}

void TestJanelaCadastro::twoPagesDecimalAndACityThatMustExist()
{
    testing::BoxScript boxes;
    boxes.expect(NaoLocalizado);
    const int campinas = insereCidade(QStringLiteral("Campinas"), QStringLiteral("SP"));
    // gen_id with a step of 0 reads the generator without moving it, so value plus one is the key
    // the next save will take. Moving it here would make the preview and the stored key disagree.
    const int proximo = conta(QStringLiteral("select gen_id(codigo_tecnico, 0) from rdb$database")) + 1;
    mostra(tecnicos());
    auto *paginas = ctl<QTabWidget>(tecnicos(), "SSTab1");
    QCOMPARE(ctl(tecnicos(), "Text11")->text(), QString::number(proximo));
    QCOMPARE(ctl(tecnicos(), "Text2")->text(), QStringLiteral("0"));
    QCOMPARE(conta(QStringLiteral("select count(*) from tecnico")), 0); // only a preview
    QCOMPARE(foco(), ctl(tecnicos(), "Text1"));
    digita(foco(), QStringLiteral("joão pereira"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), ctl(tecnicos(), "Text2"));
    // The preset 0 is selected so that typing replaces it. The box takes 4 characters and "12,5"
    // fills them exactly, so a 0 left in front would spoil the number.
    ctl(tecnicos(), "Text2")->selectAll();
    digita(foco(), QStringLiteral("12,5"));
    QTest::keyClick(foco(), Qt::Key_Return); // the second page, on the city code
    QCOMPARE(paginas->currentIndex(), 1);
    QCOMPARE(foco(), ctl(tecnicos(), "Text3"));
    digita(foco(), QStringLiteral("77"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QTRY_COMPARE(foco(), ctl(tecnicos(), "Text3")); // no such city: the focus stays
    QCOMPARE(boxes.shown().size(), 1);
    // Selects the refused 77 so that the good code replaces it and is not added after it.
    ctl(tecnicos(), "Text3")->selectAll();
    digita(foco(), QString::number(campinas));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(ctl(tecnicos(), "Textcidade")->text(), QStringLiteral("Campinas"));
    // Tab order: the fields, then the window's own controls, then the buttons.
    QCOMPARE(foco(), ctl(tecnicos(), "Text10"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(foco()->objectName(), QStringLiteral("Extra"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(foco(), ctl<QPushButton>(tecnicos(), "CmdOk"));
    // Enter on the button saves. Looking the row up by the key computed before the window opened
    // proves that the previewed number is the one stored.
    QTest::keyClick(foco(), Qt::Key_Return);
    QVERIFY_BOXES(boxes);

    const auto t = conexao.query(
        data::SqlStatement("select cfantasia, ncomissao, ncidade from tecnico where ncodigo = ?", {proximo}));
    QCOMPARE(t->rows.size(), 1);
    QCOMPARE(t->rows[0][0].toString(), QStringLiteral("João Pereira"));
    // Units are ten-thousandths here: 12.5 times 10000 is 125000. Comparing units shows that the
    // comma was read as the decimal mark and nothing was lost to rounding.
    QCOMPARE(t->rows[0][1].toDecimal(), data::Decimal::fromUnits(125000)); // 12.5, exact
    QCOMPARE(t->rows[0][2].toInt(), campinas);
    // The next technician: empty boxes, the commission preset again, a fresh preview, the first page.
    QVERIFY(tecnicos().window()->isVisible());
    // The save used up one number, so the preview has moved on by exactly one.
    QCOMPARE(ctl(tecnicos(), "Text11")->text(), QString::number(proximo + 1));
    QCOMPARE(ctl(tecnicos(), "Text1")->text(), QString());
    QCOMPARE(ctl(tecnicos(), "Text2")->text(), QStringLiteral("0"));
    QCOMPARE(ctl(tecnicos(), "Text3")->text(), QString());
    QCOMPARE(paginas->currentIndex(), 0);
    QCOMPARE(foco(), ctl(tecnicos(), "Text1"));
}

void TestJanelaCadastro::aNumberThatDoesNotReadIsRefusedBeforeAnyStatement()
{
    // A value the box got without being left (its leave normalises what is typed).
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("O campo \"Comissão\" não contém um número válido. Por favor verifique!"));
    mostra(tecnicos());
    preenche(tecnicos(), "Text1", QStringLiteral("ana"));
    // The second page is brought forward so that its city box can take the focus. City 1 exists,
    // which leaves the commission as the one field that can stop the save.
    ctl<QTabWidget>(tecnicos(), "SSTab1")->setCurrentIndex(1);
    preenche(tecnicos(), "Text3", QStringLiteral("1"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    // setText() from code does not pass through leaving the box, so the two commas reach the save
    // as they are.
    ctl(tecnicos(), "Text2")->setText(QStringLiteral("1,2,3"));
    // Called directly instead of by a click, so no focus change comes between the bad value and
    // the save.
    tecnicos().CmdOk_Click();
    QVERIFY_BOXES(boxes);
    // No row was written although the name and the city were good: the number is read before the
    // insert is sent.
    QCOMPARE(conta(QStringLiteral("select count(*) from tecnico")), 0);
    // The page comes forward with the field to mend.
    QCOMPARE(ctl<QTabWidget>(tecnicos(), "SSTab1")->currentIndex(), 0);
    QTRY_COMPARE(foco(), ctl(tecnicos(), "Text2"));
}

// Supplies main() with a QApplication, which the windows need. The test class has Q_OBJECT and is
// defined in a .cpp, so the .moc include below must stay after it or the program does not link.
QTEST_MAIN(TestJanelaCadastro)
#include "tst_janela_cadastro.moc"
