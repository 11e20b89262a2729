// Payment conditions, driven as a clerk drives them: the editor that builds
// the term text term by term ("Entrada" for 0 days, the digits as typed
// otherwise, joined by " \ "), the count, the cash condition that keeps its
// terms, the save; and the search that lists, opens and deletes conditions.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Inicio.h"
#include "registrations/FrmCadCondicaoPagto.h"
#include "registrations/FrmConsultaCondicaoPagto.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using forms::msg::Answer;
using namespace testing;

namespace {

// Box text expected when "CmdOk" is pressed with no terms in the editor.
const QString Obrigatorios = QStringLiteral("Verifique se os campos obrigatórios foram preenchidos corretamente!");
// Box text expected after the user has confirmed a deletion and a quote still refers to the
// condition.
const QString EmUso =
    QStringLiteral("Este registro já está sendo usado por outros registros e portanto não pode ser excluído!");

// Tests and helpers reach the window through this accessor, so the fields set in abreEditor, the
// controls read by ed and the unload in cleanup all concern the same object.
FrmCadCondicaoPagto &editor() { return forms::instance<FrmCadCondicaoPagto>(); }
FrmConsultaCondicaoPagto &pesquisa() { return forms::instance<FrmConsultaCondicaoPagto>(); }

// Finds an editor control by its object name. The type defaults to QLineEdit, which also holds for
// "Label4" despite its name; buttons need the type spelled out, as in ed<QPushButton>("CmdOk").
template<class T = QLineEdit>
T *ed(const char *name) { return ctl<T>(editor(), name); }
template<class T = QLineEdit>
T *pq(const char *name) { return ctl<T>(pesquisa(), name); }

// Writes a condition straight to the table, past the editor and its rules, and returns the code
// the database gave it. The count is stored as passed and need not agree with the terms, which
// editingShowsTheStoredCountAndUpdates relies on.
int insereCondicao(const QString &prazos, int parcelas)
{
    return int(conexao
                   .executeReturning(data::SqlStatement(
                       "insert into condicao_pagto (cdescricao, nparcela) values (?, ?) returning ncodigo",
                       {prazos, parcelas}))
                   .toInt());
}

// Reads the terms from the table rather than from the window, so a comparison shows what a save
// really wrote.
QString prazosGravados(int codigo)
{
    return valor(QStringLiteral("select cdescricao from condicao_pagto where ncodigo = ?"), {codigo}).toString();
}

// Here conta fetches the stored number of instalments; it does not count rows.
int parcelasGravadas(int codigo)
{
    return conta(QStringLiteral("select nparcela from condicao_pagto where ncodigo = ?"), {codigo});
}

// Both fields are set before the window is shown, because they decide what it loads: an existing
// code brings in that condition's terms and count, while a new condition starts empty and shows
// the code it will get.
void abreEditor(bool novo, int codigo = 0)
{
    editor().binclusao = novo;
    editor().codigo_condicao = codigo;
    mostra(editor());
}

// Types the days into "Dias" key by key and presses "Ok": with the mouse, or
// with Enter twice (Enter moves to "Ok", Enter on "Ok" presses it).
void incluiPrazo(const QString &dias, bool comEnter = false)
{
    QLineEdit *box = ed("Text2");
    // Focus arrives as from a click. With the Tab reason a QLineEdit selects its text, and the
    // typed digits would replace what is there instead of adding to it.
    box->setFocus(Qt::MouseFocusReason);
    // Real key events pass through the box's own filtering, so "4a5" ends up as "45". Setting the
    // text directly would not exercise that.
    QTest::keyClicks(box, dias);
    if (comEnter) {
        QTest::keyClick(box, Qt::Key_Return);
        // A failing comparison marks the test as failed but returns only from this helper, so the
        // calling test carries on with its next statement.
        QCOMPARE(foco(), ed<QPushButton>("Command1"));
        QTest::keyClick(foco(), Qt::Key_Return);
    } else {
        QTest::mouseClick(ed<QPushButton>("Command1"), Qt::LeftButton);
    }
}

void abrePesquisa() { mostra(pesquisa()); }

forms::Grid *grade() { return pq<forms::Grid>("Grid1"); }

// Column 0 of the grid's data rows, up to the first empty one.
QStringList codigosListados()
{
    QStringList codigos;
    // Row 0 holds the headings, so the data starts at 1. The grid keeps 12 rows even when fewer
    // conditions are listed, so rows() alone does not tell where the data ends.
    for (int r = 1; r < grade()->rows() && !grade()->textMatrix(r, 0).isEmpty(); ++r)
        codigos << grade()->textMatrix(r, 0);
    return codigos;
}

// Returns the grid row that shows this code, or -1 when it is not listed. The cells hold text, so
// the code is compared as a string.
int linhaDoCodigo(int codigo)
{
    for (int r = 1; r < grade()->rows(); ++r)
        if (grade()->textMatrix(r, 0) == QString::number(codigo))
            return r;
    return -1;
}

// Selects a row by clicking it, as a user does, then checks that it became the current row, since
// "Detalhes" and "Excluir" are pressed next and act on the selection.
void selecionaLinha(int linha)
{
    clicaLinha(grade(), linha);
    QCOMPARE(grade()->row(), linha);
}

} // namespace

// The expected codes and counts assume that each test starts with condition 1, "A vista", as the
// only row, so the first condition added gets code 2 and the next 3. A slot whose name ends in
// _data supplies the rows for the slot of the same name without that ending.
class TestCondicaoPagto : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test and every data row, also when a comparison failed and the
    // test returned early, so a window left open does not reach the next run. The code of the
    // condition is not reset here because abreEditor sets it each time.
    void cleanup()
    {
        editor().binclusao = false;
        editor().unload();
        pesquisa().unload();
        ProgramTest::cleanup();
    }

    // The editor.
    void termsAreAddedAsTyped_data();
    void termsAreAddedAsTyped();
    void correctRemovesTheLastTerm_data();
    void correctRemovesTheLastTerm();
    void termTextNeverPassesTheColumnWidth_data();
    void termTextNeverPassesTheColumnWidth();
    void cashConditionKeepsItsTerms_data();
    void cashConditionKeepsItsTerms();
    void savingANewConditionPreparesTheNext();
    void editingShowsTheStoredCountAndUpdates();
    void refusedSaveKeepsTheWindowAsItWas();
    void savingAConditionThatIsGoneIsRefused();
    void keys();

    // The search.
    void searchListsEveryConditionInCodeOrder();
    void entradaFilterFindsEveryEntradaTerm();
    void deleteAsksAndRemovesTheRow_data();
    void deleteAsksAndRemovesTheRow();
    void deleteOfAConditionInUseIsRefused();
    void detailsOpensTheEditorAndSearchesAgain();
};

// The column names must match the QFETCH names in termsAreAddedAsTyped. Any spelling of zero
// becomes "Entrada", while other numbers keep their leading zeros, so "030" is not shortened to
// "30".
void TestCondicaoPagto::termsAreAddedAsTyped_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("withEnter");
    QTest::addColumn<QString>("terms");
    QTest::addColumn<QString>("count");
    QTest::newRow("0 is Entrada") << QStringList{"0"} << false << "Entrada" << "1";
    QTest::newRow("00 is Entrada") << QStringList{"00"} << false << "Entrada" << "1";
    QTest::newRow("000 is Entrada") << QStringList{"000"} << true << "Entrada" << "1";
    QTest::newRow("030 stays as typed") << QStringList{"030"} << false << "030" << "1";
    QTest::newRow("terms in the order added") << QStringList{"30", "0", "60"} << true << "30 \\ Entrada \\ 60" << "3";
    // Duplicates are kept and each one counts, hence 3 and not 2.
    QTest::newRow("repeated term") << QStringList{"0", "30", "30"} << false << "Entrada \\ 30 \\ 30" << "3";
    QTest::newRow("Ok on an empty box") << QStringList{""} << false << "" << "0";
    QTest::newRow("Ok on an empty box after a term") << QStringList{"15", ""} << true << "15" << "1";
    QTest::newRow("letters cannot be typed") << QStringList{"4a5"} << false << "45" << "1";
}

void TestCondicaoPagto::termsAreAddedAsTyped()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, withEnter);
    QFETCH(QString, terms);
    QFETCH(QString, count);
    // No box is expected in any row: even "Ok" on an empty box has to pass without a message.
    testing::BoxScript boxes;
    abreEditor(true);
    QCOMPARE(ed("Label4")->text(), QStringLiteral("0"));
    for (const QString &dias : typed) {
        incluiPrazo(dias, withEnter);
        QCOMPARE(ed("Text2")->text(), QString());
        // A term added sends the focus back to "Dias"; on an empty box nothing happens.
        QCOMPARE(foco(), dias.isEmpty() ? static_cast<QWidget *>(ed<QPushButton>("Command1")) : ed("Text2"));
    }
    QCOMPARE(ed("Text3")->text(), terms);
    QCOMPARE(ed("Label4")->text(), count);
    QCOMPARE(conta(QStringLiteral("select count(*) from condicao_pagto")), 1); // nothing written before "Gravar"
    QVERIFY_BOXES(boxes);
}

// The expected values describe the state after one press of "Command2". With no terms the press
// must change nothing and the count must stay at 0 rather than go below it.
void TestCondicaoPagto::correctRemovesTheLastTerm_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("terms");
    QTest::addColumn<QString>("count");
    QTest::newRow("three terms") << QStringList{"0", "30", "60"} << "Entrada \\ 30" << "2";
    QTest::newRow("one term") << QStringList{"30"} << "" << "0";
    QTest::newRow("no term") << QStringList{} << "" << "0";
}

void TestCondicaoPagto::correctRemovesTheLastTerm()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, terms);
    QFETCH(QString, count);
    testing::BoxScript boxes;
    abreEditor(true);
    for (const QString &dias : typed)
        incluiPrazo(dias);
    QTest::mouseClick(ed<QPushButton>("Command2"), Qt::LeftButton);
    QCOMPARE(ed("Text3")->text(), terms);
    QCOMPARE(ed("Label4")->text(), count);
    // The terms that are left can be added to again.
    incluiPrazo(QStringLiteral("90"));
    QCOMPARE(ed("Text3")->text(), terms.isEmpty() ? QStringLiteral("90") : terms + QStringLiteral(" \\ 90"));
    QCOMPARE(ed("Label4")->text(), QString::number(count.toInt() + 1));
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::termTextNeverPassesTheColumnWidth_data()
{
    // The terms typed first; then "0" adds " \ Entrada", 10 characters more.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("before"); // the length of the term text before the "0"
    // True when the length before plus 10 is at most 100: 90 gives exactly 100 and is accepted, 91
    // gives 101 and is refused.
    QTest::addColumn<bool>("fits");
    // "999" and 16 times " \ 999": 99 characters.
    QTest::newRow("99 characters, Entrada would make 109") << QStringList(17, QStringLiteral("999")) << 99 << false;
    // "Entrada \ 99" and 13 times " \ 999": 90 characters.
    QTest::newRow("Entrada makes exactly 100")
        << (QStringList{"0", "99"} + QStringList(13, QStringLiteral("999"))) << 90 << true;
    // "Entrada" and 14 times " \ 999": 91 characters.
    QTest::newRow("Entrada would make 101") << (QStringList{"0"} + QStringList(14, QStringLiteral("999"))) << 91 << false;
    // Ten times "Entrada": 97 characters, the widest text the window builds.
    QTest::newRow("Entrada ten times") << QStringList(9, QStringLiteral("0")) << 87 << true;
}

void TestCondicaoPagto::termTextNeverPassesTheColumnWidth()
{
    QFETCH(QStringList, typed);
    QFETCH(int, before);
    QFETCH(bool, fits);
    testing::BoxScript boxes;
    // The box has to be queued before the step that raises it. Rows that fit queue none, so a
    // refusal there would fail the test.
    if (!fits)
        boxes.expect(QStringLiteral("Não é possível incluir este prazo: o texto do prazo passaria de 100 caracteres!"));
    abreEditor(true);
    for (const QString &dias : typed)
        incluiPrazo(dias);
    const QString antes = ed("Text3")->text();
    // Checks the data row itself: with another starting length the "0" would no longer land on the
    // intended side of the limit.
    QCOMPARE(antes.size(), before);
    incluiPrazo(QStringLiteral("0"));
    const QString depois = fits ? antes + QStringLiteral(" \\ Entrada") : antes;
    // A refused term does not count. The first row stays at 17 terms, while the second goes from
    // 15 to 16.
    const int parcelas = int(typed.size()) + (fits ? 1 : 0);
    QCOMPARE(ed("Text3")->text(), depois);
    QCOMPARE(ed("Label4")->text(), QString::number(parcelas));
    // The whole text can be read in its box, however long it is (its frame and margins allowed for).
    QVERIFY(ed("Text3")->fontMetrics().horizontalAdvance(depois) + 10 <= ed("Text3")->width());
    // A refused term is kept, so the user sees what was refused.
    QCOMPARE(ed("Text2")->text(), fits ? QString() : QStringLiteral("0"));
    QTest::mouseClick(ed<QPushButton>("CmdOk"), Qt::LeftButton);
    // The new condition gets code 2. Comparing the stored text with the full one shows that 100
    // characters reach the column without being cut.
    QCOMPARE(prazosGravados(2), depois);
    QCOMPARE(parcelasGravadas(2), parcelas);
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::cashConditionKeepsItsTerms_data()
{
    QTest::addColumn<bool>("cash");
    QTest::newRow("condition 1") << true;
    QTest::newRow("any other condition") << false;
}

void TestCondicaoPagto::cashConditionKeepsItsTerms()
{
    QFETCH(bool, cash);
    testing::BoxScript boxes;
    // Condition 1 is already in the database; the other case needs a row of its own, with two
    // terms so that it differs from the cash condition in count as well.
    const int codigo = cash ? 1 : insereCondicao(QStringLiteral("Entrada \\ 30"), 2);
    abreEditor(false, codigo);
    QCOMPARE(ed("Text11")->text(), QString::number(codigo));
    QCOMPARE(ed("Text3")->text(), cash ? QStringLiteral("A vista") : QStringLiteral("Entrada \\ 30"));
    // For condition 1 the term box, the term text and the buttons that add and remove terms are
    // all off, so its terms cannot be changed.
    for (const char *name : {"Command1", "Command2", "Text2", "Text3"})
        QCOMPARE(ed<QWidget>(name)->isEnabled(), !cash);
    // Saving stays possible for both, so the cash condition also goes through the update checked
    // below.
    QVERIFY(ed<QPushButton>("CmdOk")->isEnabled());
    QVERIFY(ed<QPushButton>("CmdSair")->isEnabled());
    QTest::mouseClick(ed<QPushButton>("CmdOk"), Qt::LeftButton);
    // Saving an existing condition closes the window, unlike saving a new one. QTRY_VERIFY keeps
    // processing events while it waits, since the unload may finish only after the click returns.
    QTRY_VERIFY(!editor().isLoaded());
    // Saving writes the loaded terms back in proper case, with the loaded count.
    QCOMPARE(prazosGravados(codigo), cash ? QStringLiteral("A Vista") : QStringLiteral("Entrada \\ 30"));
    QCOMPARE(parcelasGravadas(codigo), cash ? 1 : 2);
    // Opened again for a new condition, everything is enabled again.
    abreEditor(true);
    // The same window object is reused, so the disabled state left by condition 1 must not carry
    // over to the next opening.
    for (const char *name : {"Command1", "Command2", "Text2", "Text3"})
        QVERIFY(ed<QWidget>(name)->isEnabled());
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::savingANewConditionPreparesTheNext()
{
    testing::BoxScript boxes;
    // This box belongs to the second press of "CmdOk", made with no terms. The saves before and
    // after it must show none.
    boxes.expect(Obrigatorios);
    abreEditor(true);
    QCOMPARE(ed("Text11")->text(), QStringLiteral("2")); // condition 1 comes with the database
    QCOMPARE(foco(), ed("Text2"));
    for (const char *dias : {"0", "30", "060"})
        incluiPrazo(QString::fromLatin1(dias), true);
    // F5 only moves the focus to "CmdOk"; the Enter that follows is what saves.
    QTest::keyClick(ed("Text2"), Qt::Key_F5);
    QCOMPARE(foco(), ed<QPushButton>("CmdOk"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(prazosGravados(2), QStringLiteral("Entrada \\ 30 \\ 060"));
    QCOMPARE(parcelasGravadas(2), 3);
    // Ready for the next condition, in the same window.
    QVERIFY(editor().isLoaded() && editor().window()->isVisible());
    // The window has moved on to the code after the one just saved, with terms, box and count
    // cleared.
    QCOMPARE(ed("Text11")->text(), QStringLiteral("3"));
    QCOMPARE(ed("Text3")->text(), QString());
    QCOMPARE(ed("Text2")->text(), QString());
    QCOMPARE(ed("Label4")->text(), QStringLiteral("0"));
    QCOMPARE(foco(), ed("Text2"));
    // With no terms nothing is saved.
    QTest::mouseClick(ed<QPushButton>("CmdOk"), Qt::LeftButton);
    // Still condition 1 and the one saved above: the refused save added no row.
    QCOMPARE(conta(QStringLiteral("select count(*) from condicao_pagto")), 2);
    QVERIFY(editor().window()->isVisible());
    incluiPrazo(QStringLiteral("45"));
    QTest::mouseClick(ed<QPushButton>("CmdOk"), Qt::LeftButton);
    QCOMPARE(prazosGravados(3), QStringLiteral("45"));
    QCOMPARE(parcelasGravadas(3), 1);
    QCOMPARE(ed("Text11")->text(), QStringLiteral("4"));
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::editingShowsTheStoredCountAndUpdates()
{
    testing::BoxScript boxes;
    // A count that does not match the terms is shown as stored until the terms change.
    const int codigo = insereCondicao(QStringLiteral("30 \\ 60"), 5);
    abreEditor(false, codigo);
    QCOMPARE(ed("Text3")->text(), QStringLiteral("30 \\ 60"));
    QCOMPARE(ed("Label4")->text(), QStringLiteral("5"));
    QTest::mouseClick(ed<QPushButton>("Command2"), Qt::LeftButton);
    // The count is worked out again from the terms that are left, "30", and not taken down by one
    // from the stored 5, which would give 4.
    QCOMPARE(ed("Label4")->text(), QStringLiteral("1"));
    incluiPrazo(QStringLiteral("90"));
    QCOMPARE(ed("Label4")->text(), QStringLiteral("2"));
    QTest::mouseClick(ed<QPushButton>("CmdOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor().isLoaded());
    QCOMPARE(prazosGravados(codigo), QStringLiteral("30 \\ 90"));
    QCOMPARE(parcelasGravadas(codigo), 2);
    // Condition 1 and this one: the save updated the existing row and did not insert another.
    QCOMPARE(conta(QStringLiteral("select count(*) from condicao_pagto")), 2);
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::refusedSaveKeepsTheWindowAsItWas()
{
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Condição recusada pelo banco."));
    // Makes the database itself refuse each insert into this table. The message sits between two
    // {ini} marks in the exception text, and the box is expected to show only what lies between
    // them.
    conexao.execute(data::SqlStatement(
        "create trigger recusa_condicao for condicao_pagto active before insert position 5 as "
        "begin exception e_regra '{ini}Condição recusada pelo banco.{ini}'; end"));
    abreEditor(true);
    incluiPrazo(QStringLiteral("0"));
    incluiPrazo(QStringLiteral("30"));
    QTest::mouseClick(ed<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY(editor().window()->isVisible());
    // Terms, count and code are as before the attempt, so the user loses nothing and can try
    // again.
    QCOMPARE(ed("Text3")->text(), QStringLiteral("Entrada \\ 30"));
    QCOMPARE(ed("Label4")->text(), QStringLiteral("2"));
    QCOMPARE(ed("Text11")->text(), QStringLiteral("2"));
    QCOMPARE(conta(QStringLiteral("select count(*) from condicao_pagto")), 1);
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::savingAConditionThatIsGoneIsRefused()
{
    testing::BoxScript boxes;
    boxes.expect(QStringLiteral("Registro não localizado!"));
    const int codigo = insereCondicao(QStringLiteral("30"), 1);
    abreEditor(false, codigo);
    // The row disappears while the editor has it open, as when someone else deletes it in the
    // meantime.
    conexao.execute(data::SqlStatement("delete from condicao_pagto where ncodigo = ?", {codigo}));
    incluiPrazo(QStringLiteral("60"));
    QTest::mouseClick(ed<QPushButton>("CmdOk"), Qt::LeftButton);
    QVERIFY(editor().window()->isVisible());
    QCOMPARE(ed("Text3")->text(), QStringLiteral("30 \\ 60"));
    // The save finds no row to update and must not create one in its place: the condition stays
    // deleted, and the window keeps the terms.
    QCOMPARE(conta(QStringLiteral("select count(*) from condicao_pagto where ncodigo = ?"), {codigo}), 0);
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::keys()
{
    testing::BoxScript boxes;
    abreEditor(true);
    // Tab and Enter skip the boxes and the button without a tab stop.
    QCOMPARE(foco(), ed("Text2"));
    // The path is "Text2", "Command1", "CmdOk", "CmdSair". "Command2", which removes a term, is
    // passed over and is reached here only with the mouse.
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(foco(), ed<QPushButton>("Command1"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(foco(), ed<QPushButton>("CmdOk"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    QCOMPARE(foco(), ed<QPushButton>("CmdSair"));
    ed("Text2")->setFocus(Qt::MouseFocusReason);
    // The apostrophe is dropped by the box, just as letters are, so only the "3" remains.
    QTest::keyClicks(foco(), QStringLiteral("3'"));
    QCOMPARE(ed("Text2")->text(), QStringLiteral("3"));
    // Esc closes without saving.
    incluiPrazo(QStringLiteral("30"));
    QTest::keyClick(foco(), Qt::Key_Escape);
    // Closing may finish after the key press returns, so the check waits for it. The count below
    // then shows that the added term was never written.
    QTRY_VERIFY(!editor().isLoaded());
    QCOMPARE(conta(QStringLiteral("select count(*) from condicao_pagto")), 1);
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::searchListsEveryConditionInCodeOrder()
{
    testing::BoxScript boxes;
    const int a = insereCondicao(QStringLiteral("30 \\ 60"), 2);
    const int b = insereCondicao(QStringLiteral("Entrada"), 1);
    abrePesquisa();
    QCOMPARE(pesquisa().window()->objectName(), QStringLiteral("FrmConsultaCondicaoPagto"));
    QCOMPARE(codigosListados(), (QStringList{"1", QString::number(a), QString::number(b)}));
    QCOMPARE(grade()->textMatrix(0, 0), QStringLiteral("Código"));
    QCOMPARE(grade()->textMatrix(0, 1), QStringLiteral("Descrição"));
    QCOMPARE(grade()->textMatrix(1, 1), QStringLiteral("A vista"));
    QCOMPARE(grade()->textMatrix(2, 1), QStringLiteral("30 \\ 60"));
    // One heading row and eleven rows for data, of which three are filled here. The number is the
    // same after a search that finds nothing.
    QCOMPARE(grade()->rows(), 12);
    // Tab order: the filter, "Procurar", the grid, "Excluir", "Sair", and "Detalhes" last.
    pq("Text1")->setFocus(Qt::MouseFocusReason);
    // Six Tabs starting from "Text1" go once round the window and end on "Text1" again, which
    // shows that no other control takes the focus on the way.
    for (const char *name : {"Command3", "Grid1", "Command5", "Command2", "Command1", "Text1"}) {
        QTest::keyClick(foco(), Qt::Key_Tab);
        QCOMPARE(foco()->objectName(), QString::fromLatin1(name));
    }
    // A search that finds nothing leaves the rows empty and the row buttons off.
    pq("Text1")->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(foco(), QStringLiteral("nada"));
    QTest::keyClick(foco(), Qt::Key_F5);
    QCOMPARE(foco(), pq<QPushButton>("Command3"));
    QCOMPARE(codigosListados().size(), 3); // F5 only moves the focus
    // Space presses the focused button, and only now does the search run with the filter typed
    // above.
    QTest::keyClick(foco(), Qt::Key_Space);
    QCOMPARE(codigosListados(), QStringList());
    QCOMPARE(grade()->rows(), 12);
    QVERIFY(!pq<QPushButton>("Command1")->isEnabled());
    QVERIFY(!pq<QPushButton>("Command5")->isEnabled());
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::entradaFilterFindsEveryEntradaTerm()
{
    testing::BoxScript boxes;
    const int a = insereCondicao(QStringLiteral("Entrada \\ 30"), 2);
    insereCondicao(QStringLiteral("30 \\ 60"), 2);
    const int c = insereCondicao(QStringLiteral("30 \\ Entrada"), 2);
    const int d = insereCondicao(QStringLiteral("Entrada"), 1);
    abrePesquisa();
    pq("Text1")->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(foco(), QStringLiteral("entrada"));
    QTest::mouseClick(pq<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(codigosListados(), (QStringList{QString::number(a), QString::number(c), QString::number(d)}));
    selecionaLinha(2);
    QVERIFY(pq<QPushButton>("Command1")->isEnabled());
    QVERIFY(pq<QPushButton>("Command5")->isEnabled());
    // Three conditions were found, so row 5 is empty. Selecting it must turn off the buttons that
    // the filled row 2 had turned on.
    selecionaLinha(5);
    QVERIFY(!pq<QPushButton>("Command1")->isEnabled());
    QVERIFY(!pq<QPushButton>("Command5")->isEnabled());
    // A double click on an empty row opens nothing.
    QTest::mouseDClick(grade()->viewport(), Qt::LeftButton, {},
                       grade()->visualRect(grade()->model()->index(4, 1)).center());
    QVERIFY(!editor().isLoaded());
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::deleteAsksAndRemovesTheRow_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("yes") << Answer::Yes;
    QTest::newRow("no") << Answer::No;
}

void TestCondicaoPagto::deleteAsksAndRemovesTheRow()
{
    QFETCH(Answer, answer);
    testing::BoxScript boxes;
    // Condition 1 is not protected by the window: nothing refers to it here.
    boxes.expect(QStringLiteral("Confirma a exclusão da condição A vista?"), answer);
    // A second condition, code 2, stays behind, so the list can be checked for losing just the
    // deleted row.
    insereCondicao(QStringLiteral("30"), 1);
    abrePesquisa();
    selecionaLinha(1);
    QTest::mouseClick(pq<QPushButton>("Command5"), Qt::LeftButton);
    const bool apagou = answer == Answer::Yes;
    QCOMPARE(conta(QStringLiteral("select count(*) from condicao_pagto where ncodigo = 1")), apagou ? 0 : 1);
    // "Procurar" is not pressed again: after a confirmed deletion the window has to refresh the
    // list by itself.
    QCOMPARE(codigosListados(), apagou ? QStringList{"2"} : (QStringList{"1", "2"}));
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::deleteOfAConditionInUseIsRefused()
{
    testing::BoxScript boxes;
    const int codigo = insereCondicao(QStringLiteral("Entrada \\ 30"), 2);
    // Two boxes in this order: the question, answered with yes, and then the refusal. The database
    // is asked only after the user has confirmed.
    boxes.expect(QStringLiteral("Confirma a exclusão da condição Entrada \\ 30?"), Answer::Yes).expect(EmUso);
    // A quote that refers to the condition through ncondicao is what makes the deletion fail.
    conexao.execute(data::SqlStatement(
        "insert into orcamento (ncliente, ddata, thora, nvalor, cobs, naprovado, ncondicao) "
        "values (1, current_date, current_time, 0, '', 0, ?)",
        {codigo}));
    abrePesquisa();
    selecionaLinha(linhaDoCodigo(codigo));
    QTest::mouseClick(pq<QPushButton>("Command5"), Qt::LeftButton);
    QCOMPARE(conta(QStringLiteral("select count(*) from condicao_pagto where ncodigo = ?"), {codigo}), 1);
    QCOMPARE(codigosListados(), (QStringList{"1", QString::number(codigo)}));
    QVERIFY(pesquisa().window()->isVisible());
    QVERIFY_BOXES(boxes);
}

void TestCondicaoPagto::detailsOpensTheEditorAndSearchesAgain()
{
    testing::BoxScript boxes;
    const int codigo = insereCondicao(QStringLiteral("Entrada \\ 30 \\ 60"), 3);
    insereCondicao(QStringLiteral("15"), 1);
    abrePesquisa();
    pq("Text1")->setFocus(Qt::MouseFocusReason);
    // "30" matches the first condition and not "15". It also still matches after "60" is removed,
    // so the row stays listed when the search is repeated.
    QTest::keyClicks(foco(), QStringLiteral("30"));
    QTest::mouseClick(pq<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(codigosListados(), QStringList{QString::number(codigo)});
    selecionaLinha(1);
    // The editor is modal: what it shows is noted inside, and it is always left, so a fault cannot hang the test.
    QString janela, codigoMostrado, prazosMostrados;
    // Must be set up before "Command1" is pressed: that click does not return until the modal
    // editor is closed. The zero timer fires inside the editor's own event loop, while the local
    // variables it captures by reference still exist.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        janela = modal ? modal->objectName() : QString();
        // If another window is on top it is closed so that the click can return, and the
        // comparison of janela after the click reports the failure.
        if (janela != QLatin1String("FrmCadCondicaoPagto")) {
            if (modal)
                modal->close();
            return;
        }
        codigoMostrado = ed("Text11")->text();
        prazosMostrados = ed("Text3")->text();
        QTest::mouseClick(ed<QPushButton>("Command2"), Qt::LeftButton);
        QTest::mouseClick(ed<QPushButton>("CmdOk"), Qt::LeftButton);
        // A successful save has normally closed the editor already; this covers a save that left
        // it open.
        if (editor().isLoaded())
            editor().close();
    });
    // Returns only once the editor has been left, so everything noted inside it can be compared
    // from here on.
    QTest::mouseClick(pq<QPushButton>("Command1"), Qt::LeftButton);
    QCOMPARE(janela, QStringLiteral("FrmCadCondicaoPagto"));
    QCOMPARE(codigoMostrado, QString::number(codigo));
    QCOMPARE(prazosMostrados, QStringLiteral("Entrada \\ 30 \\ 60"));
    QVERIFY(!editor().isLoaded());
    QCOMPARE(prazosGravados(codigo), QStringLiteral("Entrada \\ 30"));
    // Searched again with the same filter: the row shows what was saved.
    QCOMPARE(pq("Text1")->text(), QStringLiteral("30"));
    QCOMPARE(codigosListados(), QStringList{QString::number(codigo)});
    QCOMPARE(grade()->textMatrix(1, 1), QStringLiteral("Entrada \\ 30"));
    QVERIFY_BOXES(boxes);
}

// Supplies main() with a QApplication and runs the slots. The class with Q_OBJECT is declared in
// this .cpp, so the moc file has to be included after it.
QTEST_MAIN(TestCondicaoPagto)
#include "tst_condicao_pagto.moc"
