// Settling an instalment from the open list, and the settlements of one
// instalment: the full settlement that closes the instalment whatever the
// amount, the partial one that must be less than what is open, the day
// chosen with the time of recording, the form of payment and the note; the
// two writes of a full settlement as one; the list refreshed afterwards; the
// settlements listed and deleted.

#include "Parcelas.h"
#include "forms/DatePicker.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "receivables/FrmBaixaContasReceber.h"
#include "receivables/FrmContasReceber.h"
#include "receivables/FrmMostraBaixaContaPaga.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using forms::msg::Answer;
using namespace testing;

namespace {

// The caption the tests expect on the message boxes, checked both for the refused partial
// settlement and for the question asked before a deletion.
const QString Titulo = QString::fromUtf8(TituloAplicacao);
const QString ParcialDemais = QStringLiteral("O valor da baixa parcial deve ser menor que o valor atual da parcela!");

// The windows come from forms::instance, as the buttons under test use it: a test checks that the
// modal window opened by a button is the window of this same object.
FrmContasReceber &lista() { return forms::instance<FrmContasReceber>(); }
FrmBaixaContasReceber &baixa() { return forms::instance<FrmBaixaContasReceber>(); }
FrmMostraBaixaContaPaga &baixas() { return forms::instance<FrmMostraBaixaContaPaga>(); }

forms::Grid *gradeLista() { return ctl<forms::Grid>(lista(), "Grid1"); }
forms::Grid *gradeBaixas() { return ctl<forms::Grid>(baixas(), "Grid1"); }

// Looks a control up in the settlement window. A bare daBaixa("Text1") gives a QLineEdit; other
// kinds of control name their type.
template<class T = QLineEdit>
T *daBaixa(const char *name)
{
    return ctl<T>(baixa(), name);
}

// The open list with every instalment, the row `linha` current.
void listaTodas(int linha)
{
    // Works the window as a user would: Home in the filter takes its first entry, Command1 fills
    // the list and the click makes the row current. With the rows made by init(), row 1 is
    // m_parcela and row 2 is m_outra.
    mostra(lista());
    QComboBox *filtro = ctl<QComboBox>(lista(), "Combo1");
    filtro->setFocus();
    QTest::keyClick(filtro, Qt::Key_Home);
    QTest::mouseClick(ctl<QPushButton>(lista(), "Command1"), Qt::LeftButton);
    clicaLinha(gradeLista(), linha);
}

// Presses `botao` of the open list and runs `passos` in the modal window it opens.
void noModal(const char *botao, const std::function<void(QWidget *modal)> &passos, QObject *contexto)
{
    // The click does not return while the modal window is open, so the steps are queued first: the
    // zero timer fires in the event loop of that window. The steps have to close it, or the click
    // never comes back. The flag catches a button that opened nothing, where the steps would
    // otherwise be skipped in silence.
    bool rodou = false;
    QTimer::singleShot(0, contexto, [&] {
        rodou = true;
        passos(modalAtivo());
    });
    QTest::mouseClick(ctl<QPushButton>(lista(), botao), Qt::LeftButton);
    QVERIFY(rodou);
}

// "&Gravar" in the settlement window; true when the window stayed open, which
// `confere` then looks at before it is left with "&Sair".
bool gravaRecusada(const std::function<void()> &confere = {})
{
    // Meant to be called from the steps given to noModal. A settlement that is accepted closes the
    // window by itself; a refused one leaves it open, and "&Sair" then ends the modal loop so that
    // the test can go on.
    QTest::mouseClick(daBaixa<QPushButton>("CmdOk"), Qt::LeftButton);
    // Read before "&Sair" is pressed, which would make both outcomes look alike. isLoaded() comes
    // first, so that window() is not asked of a form already unloaded.
    const bool aberta = baixa().isLoaded() && baixa().window()->isVisible();
    if (aberta) {
        // The default is an empty std::function, and calling one throws.
        if (confere)
            confere();
        QTest::mouseClick(daBaixa<QPushButton>("CmdSair"), Qt::LeftButton);
    }
    return aberta;
}

// Chooses an item of a closed drop-down list from the keyboard.
void escolhe(QComboBox *c, int indice)
{
    // Home first makes the count independent of what was chosen before: index 3 is Home and three
    // times Down, index 0 is Home alone.
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < indice; ++i)
        QTest::keyClick(c, Qt::Key_Down);
}

QStringList linha(forms::Grid *g, int r)
{
    // The cells of row r from left to right, the key in column 0 included even where that column
    // has no width. Row 0 gives the headings.
    QStringList cells;
    for (int c = 0; c < g->cols(); ++c)
        cells << g->textMatrix(r, c);
    return cells;
}

int baixasDe(int parcela)
{
    // Counted in the table, not in a grid. For m_parcela the starting point is 2, from init(): 3
    // after a settlement is recorded, 1 after one is deleted.
    return conta(QStringLiteral("select count(*) from baixa_conta_receber where nconta_receber = ?"), {parcela});
}

int pago(int parcela)
{
    // Uses the counting helper to read a single integer, the flag itself: 1 for a settled
    // instalment, 0 for an open one.
    return conta(QStringLiteral("select npago from conta_receber where ncodigo = ?"), {parcela});
}

} // namespace

// QTest runs init() and cleanup() around each test and each data row, so every case starts with
// the same two open instalments: m_parcela, partly paid, and m_outra, with nothing paid. The tests
// share only the keys kept in the members, which init() sets anew.
class TestBaixaContasReceber : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    void init()
    {
        ProgramTest::init();
        m_cliente = insereCliente(QStringLiteral("Oficina Do Zé"));
        const int ordem = insereOrdem(m_cliente);
        // R$ 100,00 with R$ 40,00 paid in two parts: R$ 60,00 open. First in the list.
        m_parcela = insereParcela(ordem, QStringLiteral("1/2"), "100", QDate(2013, 2, 10));
        // Due a month later, so it is listed second. It has no settlements: R$ 100,00 open, and
        // any row found for it was written by the test.
        m_outra = insereParcela(ordem, QStringLiteral("2/2"), "100", QDate(2013, 3, 10));
        // The time of day is there on purpose: the list of settlements must leave it out. Form of
        // payment 2 is shown there as "Cartão de crédito", and 0, in the next settlement, as
        // "Dinheiro".
        m_baixa1 = insereBaixa(m_parcela, "25", "P", QDateTime(QDate(2013, 2, 10), QTime(14, 35, 12)), 2,
                               QStringLiteral("Sinal"));
        m_baixa2 = insereBaixa(m_parcela, "15", "P", QDateTime(QDate(2013, 2, 20), QTime(9, 0)), 0);
    }
    void cleanup()
    {
        // A test that failed halfway may have left windows loaded, and the same objects serve the
        // next test. The two windows opened from the list go before the list, and all of them
        // before the base class cleans up.
        baixas().unload();
        baixa().unload();
        lista().unload();
        ProgramTest::cleanup();
    }

    void openingPresetsTheOpenAmountAndToday();
    void settling_data();
    void settling();
    void settlementDatedYesterdayKeepsTheTimeOfRecording();
    void formOfPaymentAndNoteAreStored();
    void pastedNegativeAmountIsRefused();
    void leavingWritesNothing_data();
    void leavingWritesNothing();
    void keysMoveThroughTheFields();
    void instalmentDeletedElsewhereIsNotSettled();
    void refusedSettlementLeavesTheInstalmentOpen();
    void settlementsOfTheInstalment();
    void deletingASettlement_data();
    void deletingASettlement();
    void deletingOnAnEmptyRowDoesNothing();
    void instalmentWithoutSettlements();

private:
    int m_cliente = 0, m_parcela = 0, m_outra = 0, m_baixa1 = 0, m_baixa2 = 0;
};

void TestBaixaContasReceber::openingPresetsTheOpenAmountAndToday()
{
    // No box is expected here: the check at the end of the test fails if one was shown.
    testing::BoxScript boxes;
    listaTodas(1);
    noModal("Command2", [&](QWidget *modal) {
        QVERIFY(modal && modal == baixa().window());
        QCOMPARE(modal->windowTitle(), QStringLiteral("Mirvanta"));
        QCOMPARE(modal->findChild<QLabel *>(QStringLiteral("CabecalhoTexto"))->text(),
                 QStringLiteral("Baixa de contas a receber"));
        // 100 less the 25 and the 15 already paid.
        QCOMPARE(daBaixa("Text1")->text(), QStringLiteral("R$ 60,00"));
        QCOMPARE(daBaixa<QComboBox>("Combo1")->currentText(), QStringLiteral("Integral"));
        QCOMPARE(daBaixa<QComboBox>("Combo2")->currentText(), QStringLiteral("Dinheiro"));
        QCOMPARE(daBaixa<QComboBox>("Combo2")->count(), 5);
        QCOMPARE(daBaixa<forms::DatePicker>("DTPicker2")->value(), QDate::currentDate());
        QCOMPARE(daBaixa<QPlainTextEdit>("Text2")->toPlainText(), QString());
        QCOMPARE(foco(), daBaixa<QComboBox>("Combo1"));
        // Reached, the value is selected whole: what is typed replaces it.
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(foco(), daBaixa("Text1"));
        // Polls for a while, so that a selection made only after the focus has arrived is still
        // seen.
        QTRY_COMPARE(daBaixa("Text1")->selectedText(), QStringLiteral("R$ 60,00"));
        QTest::mouseClick(daBaixa<QPushButton>("CmdSair"), Qt::LeftButton);
    }, this);
    QVERIFY(!baixa().isLoaded());
    QVERIFY_BOXES(boxes);
}

void TestBaixaContasReceber::settling_data()
{
    QTest::addColumn<int>("tipo");         // 0 Integral, 1 Parcial
    QTest::addColumn<QString>("digitado"); // "-" keeps the preset amount; empty erases the box
    QTest::addColumn<bool>("recusada");
    QTest::addColumn<QString>("gravado");  // the amount written
    QTest::addColumn<QString>("aberto");   // what the refreshed list shows open; empty when not listed
    QTest::newRow("full, the open amount") << 0 << "-" << false << "60" << "";
    // Ten is less than the 60 open, yet the instalment leaves the list: the type "Integral"
    // settles it, not the sum. The row after it shows the same for an amount above what is open.
    QTest::newRow("full, any amount closes it") << 0 << "10" << false << "10" << "";
    QTest::newRow("full, more than open") << 0 << "75,5" << false << "75.5" << "";
    QTest::newRow("partial equal to the open amount") << 1 << "-" << true << "" << "R$ 60,00";
    QTest::newRow("partial of 60 typed") << 1 << "60" << true << "" << "R$ 60,00";
    // With the row of 59,99 this pins the limit to the cent: 60,01 and 60 are refused, 59,99 is
    // accepted and leaves R$ 0,01.
    QTest::newRow("partial above the open amount") << 1 << "60,01" << true << "" << "R$ 60,00";
    QTest::newRow("partial") << 1 << "20" << false << "20" << "R$ 40,00";
    QTest::newRow("partial to the last cent") << 1 << "59,99" << false << "59.99" << "R$ 0,01";
    // Zero is accepted as a partial amount: a third settlement is written and the open amount
    // stays at R$ 60,00. An emptied box counts as zero too.
    QTest::newRow("partial of zero") << 1 << "0" << false << "0" << "R$ 60,00";
    QTest::newRow("partial of an emptied box") << 1 << "" << false << "0" << "R$ 60,00";
}

void TestBaixaContasReceber::settling()
{
    QFETCH(int, tipo);
    QFETCH(QString, digitado);
    QFETCH(bool, recusada);
    QFETCH(QString, gravado);
    QFETCH(QString, aberto);
    testing::BoxScript boxes;
    // The answer has to be in the script before the steps run, since the box comes up while
    // "&Gravar" is being pressed.
    if (recusada)
        boxes.expect(ParcialDemais);
    listaTodas(1);
    // Kept outside the steps because the settlement window is already closed when noModal returns.
    bool ficouAberta = false;
    noModal("Command2", [&](QWidget *) {
        escolhe(daBaixa<QComboBox>("Combo1"), tipo);
        if (digitado != QLatin1String("-"))
            preenche(baixa(), "Text1", digitado);
        // Refused, the window keeps what was typed.
        ficouAberta = gravaRecusada([&] { QCOMPARE(daBaixa<QComboBox>("Combo1")->currentIndex(), tipo); });
    }, this);
    QVERIFY_BOXES(boxes);
    if (recusada) {
        QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::Information);
        QCOMPARE(boxes.shown().first().title, Titulo);
    }
    QCOMPARE(ficouAberta, recusada);
    QCOMPARE(baixasDe(m_parcela), recusada ? 2 : 3);
    // Holds for refusals as well, since the refused rows are all partial and must leave the flag
    // at 0.
    QCOMPARE(pago(m_parcela), tipo == 0 ? 1 : 0);
    if (!recusada) {
        // m_baixa2 is the last settlement made by init(), so a higher key can only be the one just
        // recorded.
        const auto nova = conexao.query(data::SqlStatement(
            "select nvalor_baixa, ctipo_baixa, nforma_pagto, ndesconto, nacrescimo, cobs from baixa_conta_receber "
            "where nconta_receber = ? and ncodigo > ?",
            {m_parcela, m_baixa2}));
        QCOMPARE(nova->rows.size(), 1);
        const data::ResultRow b = nova->rows.first();
        QCOMPARE(b[0].toDecimal(), reais(qPrintable(gravado)));
        QCOMPARE(b[1].toString(), tipo == 0 ? QStringLiteral("I") : QStringLiteral("P"));
        // The form of payment was not touched, so the preset first item, "Dinheiro", is stored as
        // 0.
        QCOMPARE(b[2].toInt(), 0);
        QCOMPARE(b[3].toDecimal(), data::Decimal());
        QCOMPARE(b[4].toDecimal(), data::Decimal());
        QCOMPARE(b[5].toString(), QString());
    }
    // The list under it has been refreshed (a settlement) or is as it was (a refusal).
    if (aberto.isEmpty()) {
        QCOMPARE(listados(gradeLista()), QList<int>{m_outra});
    } else {
        // The parentheses keep the comma inside the braces from being taken by the preprocessor as
        // one between macro arguments. A list of one element needs none.
        QCOMPARE(listados(gradeLista()), (QList<int>{m_parcela, m_outra}));
        QCOMPARE(gradeLista()->textMatrix(1, 7), aberto);
    }
    QCOMPARE(pago(m_outra), 0);
}

void TestBaixaContasReceber::settlementDatedYesterdayKeepsTheTimeOfRecording()
{
    testing::BoxScript boxes;
    listaTodas(2);
    const QDate ontem = QDate::currentDate().addDays(-1);
    QTime antes, depois;
    noModal("Command2", [&](QWidget *) {
        daBaixa<forms::DatePicker>("DTPicker2")->setValue(ontem);
        antes = QTime::currentTime();
        QTest::mouseClick(daBaixa<QPushButton>("CmdOk"), Qt::LeftButton);
        depois = QTime::currentTime();
    }, this);
    const QDateTime quando =
        valor(QStringLiteral("select ddata_baixa from baixa_conta_receber where nconta_receber = ?"), {m_outra})
            .toDateTime();
    QCOMPARE(quando.date(), ontem);
    // To the second: the time of day at which it was recorded.
    QVERIFY2(quando.time() >= QTime(antes.hour(), antes.minute(), antes.second()) && quando.time() <= depois,
             qPrintable(quando.toString(Qt::ISODateWithMs)));
    QCOMPARE(quando.time().msec(), 0);
    QCOMPARE(pago(m_outra), 1);
    QVERIFY_BOXES(boxes);
}

void TestBaixaContasReceber::formOfPaymentAndNoteAreStored()
{
    testing::BoxScript boxes;
    listaTodas(2);
    noModal("Command2", [&](QWidget *) {
        escolhe(daBaixa<QComboBox>("Combo1"), 1);
        preenche(baixa(), "Text1", QStringLiteral("30"));
        // The item's index is also what is stored: 3 is read back from the table below.
        escolhe(daBaixa<QComboBox>("Combo2"), 3);
        QCOMPARE(daBaixa<QComboBox>("Combo2")->currentText(), QStringLiteral("Cartão de débito"));
        auto *obs = daBaixa<QPlainTextEdit>("Text2");
        obs->setFocus();
        // The apostrophe cannot be typed; pasted, it is kept as it is.
        digita(obs, QStringLiteral("Pago por João d'Ávila. "));
        // Typed text and pasted text make 22 + 20 + 120 = 162 characters, and the box cuts them at
        // 100. What is left is the 42 of the two sentences and 58 times "x".
        obs->insertPlainText(QStringLiteral("Troco com D'Angelo, ") + QString(120, u'x'));
        QCOMPARE(obs->toPlainText().size(), 100);
        QTest::mouseClick(daBaixa<QPushButton>("CmdOk"), Qt::LeftButton);
    }, this);
    const auto b = conexao.query(data::SqlStatement(
        "select nforma_pagto, cobs, ctipo_baixa, nvalor_baixa from baixa_conta_receber where nconta_receber = ?",
        {m_outra}));
    QCOMPARE(b->rows.size(), 1);
    QCOMPARE(b->rows[0][0].toInt(), 3);
    const QString nota = QStringLiteral("Pago por João dÁvila. Troco com D'Angelo, ");
    QCOMPARE(b->rows[0][1].toString(), nota + QString(100 - nota.size(), u'x'));
    QCOMPARE(b->rows[0][2].toString(), QStringLiteral("P"));
    QCOMPARE(b->rows[0][3].toDecimal(), reais("30"));
    // Column 6 is what has been paid and column 7 what is open: a partial settlement of 30 out of
    // 100 keeps the instalment in the list.
    QCOMPARE(gradeLista()->textMatrix(2, 6), QStringLiteral("R$ 30,00"));
    QCOMPARE(gradeLista()->textMatrix(2, 7), QStringLiteral("R$ 70,00"));
    QVERIFY_BOXES(boxes);
}

void TestBaixaContasReceber::pastedNegativeAmountIsRefused()
{
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("O valor da baixa não pode ser negativo!"));
    listaTodas(1);
    bool ficouAberta = false;
    noModal("Command2", [&](QWidget *) {
        QLineEdit *valor = daBaixa("Text1");
        valor->setFocus();
        valor->selectAll();
        // Goes in over the selected preset amount. The type is still "Integral", so this also
        // shows that a full settlement, which takes any other amount, refuses a negative one.
        valor->insert(QStringLiteral("-5")); // pasted: the minus sign cannot be typed
        ficouAberta = gravaRecusada([&] { QCOMPARE(valor->text(), QStringLiteral("-R$ 5,00")); });
    }, this);
    QVERIFY_BOXES(boxes);
    QVERIFY(ficouAberta);
    QCOMPARE(baixasDe(m_parcela), 2);
    QCOMPARE(pago(m_parcela), 0);
}

void TestBaixaContasReceber::leavingWritesNothing_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("Sair") << "sair";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "fechar";
}

void TestBaixaContasReceber::leavingWritesNothing()
{
    QFETCH(QString, como);
    testing::BoxScript boxes;
    listaTodas(1);
    // An instalment added at another workstation meanwhile: leaving refreshes nothing.
    insereParcela(insereOrdem(m_cliente), QStringLiteral("1/1"), "5", QDate(2013, 1, 1));
    noModal("Command2", [&](QWidget *modal) {
        escolhe(daBaixa<QComboBox>("Combo1"), 1);
        preenche(baixa(), "Text1", QStringLiteral("5"));
        if (como == QLatin1String("sair"))
            QTest::mouseClick(daBaixa<QPushButton>("CmdSair"), Qt::LeftButton);
        else if (como == QLatin1String("esc"))
            QTest::keyClick(foco(), Qt::Key_Escape);
        else
            modal->close();
    }, this);
    QTRY_VERIFY(!baixa().isLoaded());
    QCOMPARE(baixasDe(m_parcela), 2);
    QCOMPARE(pago(m_parcela), 0);
    // The instalment added meanwhile is missing, which proves that the list was not read again.
    QCOMPARE(listados(gradeLista()), (QList<int>{m_parcela, m_outra}));
    QVERIFY_BOXES(boxes);
}

void TestBaixaContasReceber::keysMoveThroughTheFields()
{
    testing::BoxScript boxes;
    listaTodas(1);
    noModal("Command2", [&](QWidget *) {
        QCOMPARE(foco(), daBaixa<QComboBox>("Combo1"));
        // Return goes from field to field instead of pressing a button, and comes to rest on
        // "&Gravar" without pressing it.
        for (const char *proximo : {"Text1", "DTPicker2", "Combo2", "Text2", "CmdOk"}) {
            QTest::keyClick(foco(), Qt::Key_Return);
            QCOMPARE(foco()->objectName(), QString::fromLatin1(proximo));
        }
        // Enter in the note moved on: no line break was typed into it.
        QCOMPARE(daBaixa<QPlainTextEdit>("Text2")->toPlainText(), QString());
        daBaixa<QComboBox>("Combo2")->setFocus();
        // F5 jumps from the form of payment to "&Gravar" and only gives it the focus: the count at
        // the end still finds two settlements.
        QTest::keyClick(foco(), Qt::Key_F5);
        QCOMPARE(foco(), daBaixa<QPushButton>("CmdOk"));
        // Letters cannot be typed in the value; leaving it rewrites it as money.
        preenche(baixa(), "Text1", QStringLiteral("1a2,5"));
        QCOMPARE(daBaixa("Text1")->text(), QStringLiteral("12,5"));
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(daBaixa("Text1")->text(), QStringLiteral("R$ 12,50"));
        QTest::keyClick(foco(), Qt::Key_Escape);
    }, this);
    QTRY_VERIFY(!baixa().isLoaded());
    QCOMPARE(baixasDe(m_parcela), 2);
    QVERIFY_BOXES(boxes);
}

void TestBaixaContasReceber::instalmentDeletedElsewhereIsNotSettled()
{
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Registro não localizado!"));
    listaTodas(2);
    bool ficouAberta = false;
    noModal("Command2", [&](QWidget *) {
        // A second connection stands for another workstation. It deletes the instalment when the
        // settlement window is already open, so only the check made on recording can notice.
        data::Connection outra;
        banco().connectWorkstation(outra);
        outra.execute(data::SqlStatement("delete from conta_receber where ncodigo = ?", {m_outra}));
        outra.close();
        ficouAberta = gravaRecusada();
    }, this);
    QVERIFY_BOXES(boxes);
    QVERIFY(ficouAberta);
    QCOMPARE(baixasDe(m_outra), 0);
}

void TestBaixaContasReceber::refusedSettlementLeavesTheInstalmentOpen()
{
    // The database refuses the settlement after the instalment has been marked settled.
    conexao.execute(data::SqlStatement("create exception e_teste '{ini}Baixa recusada pelo banco.{ini}'"));
    // The exception must exist before the trigger that names it. The trigger fires only on inserts
    // made from here on, so the two settlements of init() are already in. Only the text between
    // the {ini} marks is expected in the box.
    conexao.execute(data::SqlStatement("create trigger recusa_baixa for baixa_conta_receber before insert as "
                                       "begin exception e_teste; end"));
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Baixa recusada pelo banco."));
    listaTodas(1);
    bool ficouAberta = false;
    noModal("Command2", [&](QWidget *) {
        ficouAberta = gravaRecusada();
    }, this);
    QVERIFY_BOXES(boxes);
    QVERIFY(ficouAberta);
    // Neither half was written: the instalment is still open, with its two settlements.
    QCOMPARE(pago(m_parcela), 0);
    QCOMPARE(baixasDe(m_parcela), 2);
    // The failed recording must not leave a transaction open on the program's connection, where
    // later writes would fall into it.
    QVERIFY(!conexao.inTransaction());
}

void TestBaixaContasReceber::settlementsOfTheInstalment()
{
    testing::BoxScript boxes;
    listaTodas(1);
    noModal("Command3", [&](QWidget *modal) {
        QVERIFY(modal && modal == baixas().window());
        QCOMPARE(baixas().ctipo_conta, QStringLiteral("A receber"));
        QCOMPARE(modal->findChild<QLabel *>(QStringLiteral("CabecalhoTexto"))->text(), QStringLiteral("Baixas"));
        forms::Grid *g = gradeBaixas();
        // The heading and nine rows, of which only two are filled. The grid keeps this size
        // whatever the number of settlements.
        QCOMPARE(g->rows(), 10);
        QCOMPARE(linha(g, 0), (QStringList{QString(), QStringLiteral("Data da baixa"), QStringLiteral("Descontos"),
                                           QStringLiteral("Acréscimos"), QStringLiteral("Valor da baixa"),
                                           QStringLiteral("Tipo da baixa"), QStringLiteral("Forma de pagto"),
                                           QStringLiteral("Obs")}));
        QCOMPARE(listados(g), (QList<int>{m_baixa1, m_baixa2}));
        // Recorded at 14:35 on 10/02/2013: the day alone is shown.
        QCOMPARE(linha(g, 1), (QStringList{QString::number(m_baixa1), QStringLiteral("10/02/2013"),
                                           QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"),
                                           QStringLiteral("R$ 25,00"), QStringLiteral("Parcial"),
                                           QStringLiteral("Cartão de crédito"), QStringLiteral("Sinal")}));
        QCOMPARE(g->textMatrix(2, 6), QStringLiteral("Dinheiro"));
        // Column 0 holds the key of the settlement, kept in the grid but hidden by its zero width.
        QCOMPARE(g->colWidth(0), 0);
        QCOMPARE(g->colAlignment(6), Qt::AlignLeft | Qt::AlignVCenter);
        QVERIFY(ctl<QPushButton>(baixas(), "CmdExcluir")->isEnabled());
        QCOMPARE(foco(), ctl<QPushButton>(baixas(), "CmdSair"));
        QTest::keyClick(foco(), Qt::Key_Escape);
    }, this);
    QTRY_VERIFY(!baixas().isLoaded());
    QVERIFY_BOXES(boxes);
}

void TestBaixaContasReceber::deletingASettlement_data()
{
    QTest::addColumn<bool>("confirma");
    QTest::newRow("confirmed") << true;
    QTest::newRow("not confirmed") << false;
}

void TestBaixaContasReceber::deletingASettlement()
{
    QFETCH(bool, confirma);
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Deseja realmente excluir essa baixa?"), confirma ? Answer::Yes : Answer::No);
    listaTodas(1);
    QList<int> restantes;
    noModal("Command3", [&](QWidget *) {
        clicaLinha(gradeBaixas(), 1);
        QTest::mouseClick(ctl<QPushButton>(baixas(), "CmdExcluir"), Qt::LeftButton);
        // Read while the window is still open, to show that its own grid was refreshed and not
        // just the list beneath.
        restantes = listados(gradeBaixas());
        QCOMPARE(gradeBaixas()->rows(), 10);
        QTest::mouseClick(ctl<QPushButton>(baixas(), "CmdSair"), Qt::LeftButton);
    }, this);
    QVERIFY_BOXES(boxes);
    QCOMPARE(boxes.shown().first().buttons, forms::msg::Buttons::YesNo);
    QCOMPARE(boxes.shown().first().icon, forms::msg::Icon::None);
    QCOMPARE(boxes.shown().first().title, Titulo);
    // Row 1 is m_baixa1, the one of R$ 25,00.
    QCOMPARE(restantes, confirma ? QList<int>{m_baixa2} : (QList<int>{m_baixa1, m_baixa2}));
    QCOMPARE(baixasDe(m_parcela), confirma ? 1 : 2);
    QCOMPARE(pago(m_parcela), 0);
    // The open list shows the deletion: less paid, more open.
    QCOMPARE(gradeLista()->textMatrix(1, 6), confirma ? QStringLiteral("R$ 15,00") : QStringLiteral("R$ 40,00"));
    QCOMPARE(gradeLista()->textMatrix(1, 7), confirma ? QStringLiteral("R$ 85,00") : QStringLiteral("R$ 60,00"));
    QCOMPARE(ctl(lista(), "Text1")->text(), confirma ? QStringLiteral("R$ 185,00") : QStringLiteral("R$ 160,00"));
}

void TestBaixaContasReceber::deletingOnAnEmptyRowDoesNothing()
{
    testing::BoxScript boxes; // no question
    listaTodas(1);
    noModal("Command3", [&](QWidget *) {
        // Settlements fill rows 1 and 2 only, so row 5 exists but carries no key to delete.
        clicaLinha(gradeBaixas(), 5);
        QTest::mouseClick(ctl<QPushButton>(baixas(), "CmdExcluir"), Qt::LeftButton);
        QCOMPARE(listados(gradeBaixas()).size(), 2);
        QTest::mouseClick(ctl<QPushButton>(baixas(), "CmdSair"), Qt::LeftButton);
    }, this);
    QCOMPARE(baixasDe(m_parcela), 2);
    QVERIFY_BOXES(boxes);
}

void TestBaixaContasReceber::instalmentWithoutSettlements()
{
    testing::BoxScript boxes;
    listaTodas(2);
    noModal("Command3", [&](QWidget *) {
        // An instalment with no settlements still gets the ten rows, all blank below the heading.
        QCOMPARE(gradeBaixas()->rows(), 10);
        QCOMPARE(listados(gradeBaixas()), QList<int>());
        QTest::mouseClick(ctl<QPushButton>(baixas(), "CmdSair"), Qt::LeftButton);
    }, this);
    QVERIFY_BOXES(boxes);
}

QTEST_MAIN(TestBaixaContasReceber)
#include "tst_baixa_contas_receber.moc"
