// The client filter of the document searches and the client-equipment
// picker, hosted in a window of its own: what a typed, pasted or picked code
// shows beside it, when the filter names a client, F12 and "..." through the
// client search in its lookup mode, F11 only where the window asks for it,
// and the window told of every change of the code.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Janelas.h"
#include "frame/Rotinas.h"
#include "registrations/FrmCadCliente.h"
#include "registrations/FrmConsultaClientes.h"
#include "workflow/FiltroCliente.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using forms::msg::Answer;
using namespace testing;

namespace {

// Text of the message box expected for a refused code; leavingTheCode() queues it in the script
// before any key is sent.
const QString NaoLocalizado = QStringLiteral("Registro não localizado!");

// A list window's filter row: the client filter and a box after it.
class JanelaComFiltro : public forms::Form
{
public:
    JanelaComFiltro() : Form(QStringLiteral("JanelaComFiltro")) {}
    // Read once, when build() makes the filter, so a test must set it before the window loads.
    bool cadastro = false;
    // Belongs to the form object and not to its window, so the count survives unload() until
    // init() puts it back to 0.
    int mudancas = 0;
    // Null until the first build(), and set again by each later one, so read it after the window
    // has been shown.
    FiltroCliente *filtro = nullptr;

protected:
    void build(QWidget *janela) override
    {
        auto *corpo = new QVBoxLayout(janela);
        filtro = new FiltroCliente(*this, janela, {.aoMudar = [this] { ++mudancas; }, .cadastro = cadastro});
        corpo->addLayout(filtro->coluna());
        auto *depois = new QLineEdit(janela);
        depois->setObjectName(QStringLiteral("Depois"));
        corpo->addWidget(depois);
        // Text4 must be followed directly by Depois: leavingTheCode() takes the focus arriving
        // there as the sign that the code was accepted.
        QWidget::setTabOrder(filtro->codigo(), depois);
        // Lets keyPress() below see a key before the box does, which is what turns Enter into a
        // move to the next box.
        setKeyPreview(true);
    }
    void formLoad() override { centraliza_form(window()); }
    void keyPress(int &keyAscii) override { avanca_com_enter(*this, keyAscii); }
};

JanelaComFiltro &janela() { return forms::instance<JanelaComFiltro>(); }
// Finds a box by its object name. In these tests Text4 holds the code and Text8 the name shown
// beside it.
QLineEdit *caixa(const char *nome) { return ctl(janela(), nome); }

} // namespace

// Every test drives the one shared JanelaComFiltro, so init() and cleanup() must bring its members
// and windows back to a known state between data rows.
class TestFiltroCliente : public ProgramTest
{
    Q_OBJECT
private slots:
    void init()
    {
        ProgramTest::init();
        // The code is taken from the insert itself, so no test depends on which number the
        // database gives out.
        m_ze = insere("insert into cliente (cfantasia, ncidade) values (?, 1) returning ncodigo",
                      {QStringLiteral("Oficina do Zé")});
        janela().cadastro = false;
        janela().mudancas = 0;
    }
    void cleanup()
    {
        // The search and registration windows are shared instances as well; unloading them keeps
        // one row's list or typed text out of the next.
        forms::instance<FrmConsultaClientes>().unload();
        // F11 leaves this flag set, and members outlive unload(), so it has to be cleared by hand.
        forms::instance<FrmCadCliente>().binclusao = false;
        forms::instance<FrmCadCliente>().unload();
        janela().unload();
        ProgramTest::cleanup();
    }

    void leavingTheCode_data();
    void leavingTheCode();
    void onlyDigitsCanBeTyped();
    void pickedThroughTheClientSearch_data();
    void pickedThroughTheClientSearch();
    void f11OnlyWhereAsked_data();
    void f11OnlyWhereAsked();

private:
    int m_ze = 0;
};

void TestFiltroCliente::leavingTheCode_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome"); // "ze": the client made for the test
    // Separates the two cases without a name: a refused code raises the message and holds the
    // focus, while an empty box is left in silence.
    QTest::addColumn<bool>("recusado");
    QTest::newRow("a client") << "ze" << "Oficina do Zé" << false;
    QTest::newRow("the placeholder client 1 is named") << "1" << "Consumidor" << false;
    // The check compares numbers, so "0001" must give client 1.
    QTest::newRow("leading zeros") << "0001" << "Consumidor" << false;
    QTest::newRow("no such client") << "999" << "" << true;
    QTest::newRow("zero") << "0" << "" << true;
    // Twenty digits overflow even a 64-bit integer, so the code has to be refused and not wrapped
    // into some other number.
    QTest::newRow("beyond every key, pasted") << "99999999999999999999" << "" << true;
    QTest::newRow("letters, pasted") << "12a" << "" << true;
    QTest::newRow("empty") << "" << "" << false;
}

// Leaves the box twice: first with client 1, to put a name in Text8, then with the row's code, to
// see that name replaced or emptied.
void TestFiltroCliente::leavingTheCode()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(bool, recusado);
    // The data rows are built before init() inserts the client, so they carry a word that is
    // exchanged here for the real code.
    if (codigo == QLatin1String("ze"))
        codigo = QString::number(m_ze);
    BoxScript boxes;
    // Queued before the box is left, because the message comes up while the Enter key is still
    // being handled.
    if (recusado)
        boxes.expect(NaoLocalizado);
    mostra(janela());
    // A name left from an earlier code must not survive a code that names nothing.
    caixa("Text4")->setFocus(Qt::MouseFocusReason);
    caixa("Text4")->insert(QStringLiteral("1"));
    QTest::keyClick(caixa("Text4"), Qt::Key_Return);
    QCOMPARE(caixa("Text8")->text(), QStringLiteral("Consumidor"));
    caixa("Text4")->setFocus(Qt::MouseFocusReason);
    // The selection makes insert() replace the earlier "1"; without it "999" would become "1999".
    // In the empty row it is what clears the box.
    caixa("Text4")->selectAll();
    caixa("Text4")->insert(codigo); // pasted: the digit filter does not see it
    QTest::keyClick(caixa("Text4"), Qt::Key_Return);
    QVERIFY_BOXES(boxes);
    QCOMPARE(caixa("Text8")->text(), nome);
    QCOMPARE(foco(), recusado ? caixa("Text4") : caixa("Depois"));
    // A refused code stays selected whole, so the next key typed replaces it.
    if (recusado)
        QCOMPARE(caixa("Text4")->selectedText(), codigo);
    // cliente() answers whether there is a client and hands the code back through its argument,
    // which is compared just for rows that have a name.
    int cliente = -1;
    QCOMPARE(janela().filtro->cliente(cliente), !nome.isEmpty());
    if (!nome.isEmpty())
        QCOMPARE(cliente, codigo.toInt());
    // The name box is shown, not edited, and not reached by Tab.
    QVERIFY(!caixa("Text8")->isEnabled());
    QVERIFY(!(caixa("Text8")->focusPolicy() & Qt::TabFocus));
    QVERIFY(!(ctl<QPushButton>(janela(), "Command3")->focusPolicy() & Qt::TabFocus));
}

void TestFiltroCliente::onlyDigitsCanBeTyped()
{
    BoxScript boxes;
    mostra(janela());
    caixa("Text4")->setFocus(Qt::MouseFocusReason);
    // Sent as keys and not by insert(), so the digit filter sees them: of the eight characters 1,
    // 2 and 3 remain.
    digita(caixa("Text4"), QStringLiteral("1a'-2 é3"));
    QCOMPARE(caixa("Text4")->text(), QStringLiteral("123"));
    // Every change told the window: one per digit that went in.
    QCOMPARE(janela().mudancas, 3);
    // The name waits until the box is left.
    QCOMPARE(caixa("Text8")->text(), QString());
    int cliente = -1;
    QVERIFY(!janela().filtro->cliente(cliente));
    QVERIFY_BOXES(boxes);
}

void TestFiltroCliente::pickedThroughTheClientSearch_data()
{
    QTest::addColumn<bool>("comF12");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("... and Aceitar") << false << true;
    QTest::newRow("F12 and Aceitar") << true << true;
    QTest::newRow("F12 and Sair") << true << false;
}

// Starts from client 1, opens the search by F12 or the button, and picks the test's client or
// leaves; leaving must keep both the code and the name.
void TestFiltroCliente::pickedThroughTheClientSearch()
{
    QFETCH(bool, comF12);
    QFETCH(bool, aceita);
    BoxScript boxes;
    mostra(janela());
    preenche(janela(), "Text4", QStringLiteral("1"));
    QTest::keyClick(caixa("Text4"), Qt::Key_Tab);
    // Typing the starting code has already counted as a change, so the count starts again here.
    janela().mudancas = 0;
    QString aberta;
    bool modoConsulta = false;
    // The search is modal and holds up the key or click that opens it, so the timer is set
    // beforehand and does its work inside the modal loop.
    QTimer::singleShot(0, [&] {
        QWidget *modal = modalAtivo();
        aberta = modal ? modal->objectName() : QString();
        modoConsulta = !forms::instance<FrmConsultaClientes>().bChamadaDoCadastro;
        if (aberta == QLatin1String("FrmConsultaClientes")) {
            auto *g = modal->findChild<forms::Grid *>(QStringLiteral("Grid1"));
            // Row 0 of the grid is the heading, so the first client listed, at index 0, is on row
            // 1.
            g->setRow(int(listados(g).indexOf(m_ze)) + 1);
            QTest::mouseClick(modal->findChild<QPushButton *>(aceita ? "Command1" : "Command2"), Qt::LeftButton);
        }
        // Closes whatever window is still up, so that a wrong window or an unanswered search fails
        // the checks below and does not hang the test.
        if (modal && QApplication::activeModalWidget() == modal)
            modal->close();
    });
    if (comF12) {
        caixa("Text4")->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(caixa("Text4"), Qt::Key_F12);
    } else {
        QTest::mouseClick(ctl<QPushButton>(janela(), "Command3"), Qt::LeftButton);
    }
    QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == janela().window());
    QCOMPARE(aberta, QStringLiteral("FrmConsultaClientes"));
    QVERIFY(modoConsulta);
    QCOMPARE(caixa("Text4")->text(), aceita ? QString::number(m_ze) : QStringLiteral("1"));
    QCOMPARE(caixa("Text8")->text(), aceita ? QStringLiteral("Oficina do Zé") : QStringLiteral("Consumidor"));
    // Accepting may change the box more than once, so the exact count is left open; leaving by
    // Sair must give none.
    QCOMPARE(janela().mudancas > 0, aceita);
    QVERIFY_BOXES(boxes);
}

void TestFiltroCliente::f11OnlyWhereAsked_data()
{
    QTest::addColumn<bool>("cadastro");
    QTest::newRow("a search: F11 does nothing") << false;
    QTest::newRow("the picker: F11 opens a new client") << true;
}

void TestFiltroCliente::f11OnlyWhereAsked()
{
    QFETCH(bool, cadastro);
    // Must come before mostra(), since build() copies the value into the filter.
    janela().cadastro = cadastro;
    BoxScript boxes;
    mostra(janela());
    QString aberta;
    // Set before the key for the same reason as in the search test. Where F11 does nothing, it
    // finds no other modal window and aberta stays empty, which is the result expected for a
    // search.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != janela().window()) {
            aberta = modal->objectName();
            modal->close();
        }
    });
    caixa("Text4")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(caixa("Text4"), Qt::Key_F11);
    QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == janela().window());
    QCOMPARE(aberta, cadastro ? QStringLiteral("FrmCadCliente") : QString());
    // The window is closed by now, but the flag is a member of the form and can still be read.
    if (cadastro)
        QVERIFY(forms::instance<FrmCadCliente>().binclusao);
    // Nothing comes back from the registration window.
    QCOMPARE(caixa("Text4")->text(), QString());
    QVERIFY_BOXES(boxes);
}

QTEST_MAIN(TestFiltroCliente)
#include "tst_filtro_cliente.moc"
