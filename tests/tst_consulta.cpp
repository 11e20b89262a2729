// The generic lookup driven as a user drives it: the four kinds of list and
// the caller's own query, the filter, accepting and leaving, and the key
// handed back to the caller's code box.

#include "TestSupport.h"
#include "forms/Grid.h"
#include "frame/Consulta.h"
#include "frame/FrmConsulta.h"
#include "frame/Inicio.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using data::SqlStatement;
using data::Value;
using testing::digita;
using testing::insere;

namespace {

// The helpers ask forms::instance for the form on each call instead of keeping a pointer, so they
// work before the window is loaded, while it is shown and after it has closed. That is how a test
// can set cTipoConsula first and still read it once isLoaded() is false.
FrmConsulta &consulta() { return forms::instance<FrmConsulta>(); }
forms::Grid *grid() { return consulta().control<forms::Grid>(QStringLiteral("Grid1")); }
QPushButton *button(const char *name) { return consulta().control<QPushButton>(QString::fromLatin1(name)); }
QLineEdit *filterBox() { return consulta().control<QLineEdit>(QStringLiteral("Text1")); }

// The filled rows from row 1 on, as "code|name"; `trailingEmpty` tells whether
// every row after them is empty.
QStringList listed(bool *trailingEmpty = nullptr)
{
    forms::Grid *g = grid();
    QStringList out;
    // Row 0 holds the headings, so the data starts at 1. The loop stops at the first row without a
    // code: a filled row after a gap is left out of the list and shows up through `trailingEmpty`
    // instead.
    int r = 1;
    for (; r < g->rows() && !g->textMatrix(r, 0).isEmpty(); ++r)
        out << g->textMatrix(r, 0) + u'|' + g->textMatrix(r, 1);
    bool empty = true;
    // Goes on from the row where the first loop stopped and looks at both columns, so a stale name
    // without a code also counts as a leftover.
    for (; r < g->rows(); ++r)
        empty = empty && g->textMatrix(r, 0).isEmpty() && g->textMatrix(r, 1).isEmpty();
    if (trailingEmpty)
        *trailingEmpty = empty;
    return out;
}

// Grid rows count the headings as row 0 while the model does not: grid row 3 is model row 2. The
// point is in viewport coordinates, so clicks using it must be sent to grid()->viewport(), not to
// the grid itself.
QPoint rowCentre(int row)
{
    return grid()->visualRect(grid()->model()->index(row - 1, 1)).center();
}

// isLoaded() is tested first, so window() is not asked for on a form that has been unloaded.
bool isOpen() { return consulta().isLoaded() && consulta().window()->isVisible(); }

// Shows the lookup modally with `tipo` and runs `act` once it is on screen.
// Whatever `act` does, the window is closed before the call returns.
void openLookup(const QString &tipo, const std::function<void()> &act)
{
    // Must be set before showModal(), because the window loads inside that call and picks its list
    // by this text.
    consulta().cTipoConsula = tipo;
    // Queued before the modal call below, which blocks: the timer fires inside the window's own
    // event loop. `act` is copied into the lambda, and what it captures by reference stays alive
    // because the caller is still waiting in showModal().
    QTimer::singleShot(0, [act] {
        if (QWidget *w = QApplication::activeModalWidget())
            QVERIFY(QTest::qWaitForWindowActive(w));
        // A QCOMPARE that fails inside `act` returns from `act` alone, so the closing step below
        // still runs and the modal loop can end.
        act();
        // An animated click (Esc) closes the window a moment later.
        if (isOpen() && !QTest::qWaitFor([] { return !isOpen(); }))
            consulta().window()->close();
    });
    // Returns once the window has closed. Tests therefore copy what they need from the grid inside
    // `act` and compare the copies afterwards.
    consulta().showModal();
}

// The first four accept the current row and hand its key back; the last three leave without a
// choice and hand back 0.
enum class Way { OkButton, EnterOnOk, DoubleClick, EnterInGrid, SairButton, Escape, CloseBox };

} // namespace

// Lets QTest keep a Way in a data column and QFETCH read it back. The macro specialises a Qt
// template, so it has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Way)

class TestConsulta : public testing::ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eachKindListsItsRows_data();
    void eachKindListsItsRows();
    void filterIsProperCasedAndFoundAnywhere_data();
    void filterIsProperCasedAndFoundAnywhere();
    void nameAsLongAsItsColumnIsFound_data();
    void nameAsLongAsItsColumnIsFound();
    void longListShowsItsFirstRowsAndReadsOnAsNeeded();
    void waysOutHandTheKeyBack_data();
    void waysOutHandTheKeyBack();
    void emptyRowCannotBeAccepted();
    void customQueryListsTheCallersRows();
    void refusedQueryIsReportedAndListsNothing_data();
    void refusedQueryIsReportedAndListsNothing();
    void gridHasTheFocusAndTabSkipsTheFilter();

private:
    // Keys of the two machines of client 2, filled by init(). They are stored, unlike the other
    // keys, because init() does not pin them to fixed numbers.
    int m_machineOfClient2 = 0;
    int m_secondMachineOfClient2 = 0;
};

// QTest runs this before each data row, so a test starts from the same rows whatever the previous
// one did. The keys are compared with fixed numbers because the tests write them as literals, such
// as "3|Campinas"; if one differs, init() fails and the test body is skipped.
void TestConsulta::init()
{
    ProgramTest::init();
    // The first city inserted gets key 2 because city 1, "Não Informada", is already there. The
    // same holds for payment condition 1, "A vista", and for client 1, while technicians start at
    // 1.
    QCOMPARE(insere("insert into cidade (cnome, cuf) values (?, ?) returning ncodigo", {"São Paulo", "SP"}), 2);
    QCOMPARE(insere("insert into cidade (cnome, cuf) values (?, ?) returning ncodigo", {"Campinas", "SP"}), 3);
    QCOMPARE(insere("insert into cidade (cnome, cuf) values (?, ?) returning ncodigo", {"Ribeirão Preto", "SP"}), 4);
    QCOMPARE(insere("insert into condicao_pagto (cdescricao, nparcela) values (?, 2) returning ncodigo",
                    {"30 \\ 60"}),
             2);
    QCOMPARE(insere("insert into tecnico (cfantasia, ncidade) values (?, 2) returning ncodigo", {"Ana Souza"}), 1);
    QCOMPARE(insere("insert into tecnico (cfantasia, ncidade) values (?, 3) returning ncodigo", {"Bruno Lima"}), 2);
    QCOMPARE(insere("insert into cliente (cfantasia, ncidade) values (?, 2) returning ncodigo", {"Casa Verde"}), 2);
    QCOMPARE(insere("insert into cliente (cfantasia, ncidade) values (?, 3) returning ncodigo", {"Oficina Sul"}), 3);
    const int type = insere("insert into equipamento (cdescricao) values (?) returning ncodigo", {"Impressora"});
    const char *machine =
        "insert into equipamento_cliente (ncliente, nequipamento, cidentificacao) values (?, ?, ?) returning ncodigo";
    m_machineOfClient2 = insere(machine, {2, type, "HP 1020"});
    // Belongs to client 3 and is inserted between the two machines of client 2. A query that
    // ignored its bound client would list three rows instead of two.
    insere(machine, {3, type, "Epson LX"});
    m_secondMachineOfClient2 = insere(machine, {2, type, "Lexmark E120"});
}

void TestConsulta::cleanup()
{
    // A test that fails halfway can leave the form loaded. Unloading it here keeps its grid and
    // filter from reaching the next row.
    if (consulta().isLoaded())
        consulta().unload();
    ProgramTest::cleanup();
}

// The rows of a built-in kind leave customQuery empty, so sql is not touched for them. The last
// two rows use near misses of real kind names and must fall through to the query in sql, with the
// plain caption "Mirvanta".
void TestConsulta::eachKindListsItsRows_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("customQuery"); // left in sql by the caller
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("Cidades") << "Cidades" << "" << "Consulta de cidades cadastradas"
                             << QStringList{"1|Não Informada", "2|São Paulo", "3|Campinas", "4|Ribeirão Preto"};
    QTest::newRow("Condições") << "Condições" << "" << "Consulta de condições de pagto"
                               << QStringList{"1|A vista", "2|30 \\ 60"};
    QTest::newRow("Tecnicos") << "Tecnicos" << "" << "Consulta de técnicos"
                              << QStringList{"1|Ana Souza", "2|Bruno Lima"};
    QTest::newRow("Clientes never lists client 1") << "Clientes" << "" << "Consulta de clientes"
                                                   << QStringList{"2|Casa Verde", "3|Oficina Sul"};
    // Kinds are compared exactly: anything else runs the caller's query.
    const QString query = QStringLiteral("select ncodigo, cfantasia as cnome from tecnico order by ncodigo desc");
    // The query sorts by descending code, so "2" before "1" shows that the caller's own order
    // reaches the grid. Its alias cnome supplies the second column, whatever the table calls it.
    QTest::newRow("cidades in lower case") << "cidades" << query << "Mirvanta"
                                           << QStringList{"2|Bruno Lima", "1|Ana Souza"};
    QTest::newRow("Condicoes without accents") << "Condicoes" << query << "Mirvanta"
                                               << QStringList{"2|Bruno Lima", "1|Ana Souza"};
}

void TestConsulta::eachKindListsItsRows()
{
    QFETCH(QString, tipo);
    QFETCH(QString, customQuery);
    QFETCH(QString, caption);
    QFETCH(QStringList, rows);

    // Nothing is expected of this script, so QVERIFY_BOXES at the end checks that no message box
    // came up.
    testing::BoxScript script;
    if (!customQuery.isEmpty())
        sql = SqlStatement(customQuery);
    // 77 is the code of no listed row. Reading 0 once the window is up shows that opening the
    // lookup clears a key left over from an earlier one.
    codigo_consulta = 77;
    int codeOnOpen = -1, gridRows = 0;
    QString title, heading, headings;
    QStringList seen;
    bool restEmpty = false;
    openLookup(tipo, [&] {
        codeOnOpen = codigo_consulta;
        title = consulta().window()->windowTitle();
        heading = consulta().control<QLabel>(QStringLiteral("Label17"))->text();
        headings = grid()->textMatrix(0, 0) + u'|' + grid()->textMatrix(0, 1);
        gridRows = grid()->rows();
        seen = listed(&restEmpty);
        QCOMPARE(grid()->colWidth(0), 2000);
        QCOMPARE(grid()->colWidth(1), 6900);
        QCOMPARE(grid()->colAlignment(0), Qt::AlignHCenter | Qt::AlignTop);
        QCOMPARE(grid()->colAlignment(1), Qt::AlignLeft | Qt::AlignVCenter);
        // Ends the modal loop; without it openLookup would wait and then close the window itself.
        button("CmdSair")->click();
    });
    QCOMPARE(codeOnOpen, 0);
    QCOMPARE(title, caption);
    QCOMPARE(heading, caption);
    QCOMPARE(headings, QStringLiteral("Código|Nome"));
    QCOMPARE(seen, rows);
    // The headings plus 17 rows, even for a short list: with four cities, rows 5 to 17 are blank
    // padding, which restEmpty confirms.
    QCOMPARE(gridRows, 18);
    QVERIFY(restEmpty);
    QVERIFY(!consulta().isLoaded());
    QCOMPARE(consulta().cTipoConsula, tipo); // kept after the window has closed
    QVERIFY_BOXES(script);
}

void TestConsulta::filterIsProperCasedAndFoundAnywhere_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter"); // what the box shows
    QTest::addColumn<QStringList>("rows");

    // The search uses the text in proper case and respects case: "pau" is looked for as "Pau",
    // which occurs in "São Paulo". The box goes on showing what was typed.
    QTest::newRow("start of a word") << "pau" << "pau" << QStringList{"2|São Paulo"};
    QTest::newRow("second word") << "preto" << "preto" << QStringList{"4|Ribeirão Preto"};
    // Looked for as "Aulo", and "São Paulo" has only a small "aulo", so a match in the middle of a
    // word is not found.
    QTest::newRow("inside a word finds nothing") << "aulo" << "aulo" << QStringList{};
    QTest::newRow("accented") << "são" << "são" << QStringList{"2|São Paulo"};
    // Each word is cased on its own: "RIBEIRÃO pr" becomes "Ribeirão Pr", the beginning of
    // "Ribeirão Preto".
    QTest::newRow("two words") << "RIBEIRÃO pr" << "RIBEIRÃO pr" << QStringList{"4|Ribeirão Preto"};
    // The key is swallowed while typing, so six keystrokes leave the five letters "paulo" in the
    // box and the search still finds the city.
    QTest::newRow("apostrophe cannot be typed") << "pau'lo" << "paulo" << QStringList{"2|São Paulo"};
    // If it reached the query as a wildcard, it would match all four cities; the empty list shows
    // it is taken literally.
    QTest::newRow("wildcard is a plain character") << "%" << "%" << QStringList{};
    QTest::newRow("one-character wildcard is a plain character") << "_" << "_" << QStringList{};
    QTest::newRow("empty lists everything") << ""
                                            << ""
                                            << QStringList{"1|Não Informada", "2|São Paulo", "3|Campinas",
                                                           "4|Ribeirão Preto"};
}

// Each row carries its own insert statement, since the three tables name their columns
// differently. The test adds the name itself, so it exists for that row alone.
void TestConsulta::nameAsLongAsItsColumnIsFound_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("insert"); // one "?", the name; returns the key
    QTest::addColumn<QString>("name");

    const QString cidade = QStringLiteral("insert into cidade (cnome, cuf) values (?, 'SP') returning ncodigo");
    const QString tecnico = QStringLiteral("insert into tecnico (cfantasia, ncidade) values (?, 2) returning ncodigo");
    const QString cliente = QStringLiteral("insert into cliente (cfantasia, ncidade) values (?, 2) returning ncodigo");
    // Already in proper case, "Do" included, so lowering it and casing it again gives back exactly
    // this text. With a wildcard at both ends the pattern is 52 characters long, two more than the
    // column holds.
    const QString cheio = QStringLiteral("Assistencia Tecnica Reunida Do Vale Do Paraiba Sul"); // 50, the column
    QTest::newRow("city, 50 characters") << "Cidades" << cidade << cheio;
    QTest::newRow("city, 49 characters") << "Cidades" << cidade << cheio.left(49);
    QTest::newRow("technician, 50 characters") << "Tecnicos" << tecnico << cheio;
    QTest::newRow("client, 50 characters") << "Clientes" << cliente << cheio;
}

// Typing a whole name, as long as its column, finds it: the filter's pattern
// holds the whole text plus its two wildcards.
void TestConsulta::nameAsLongAsItsColumnIsFound()
{
    QFETCH(QString, tipo);
    QFETCH(QString, insert);
    QFETCH(QString, name);
    // The temporary made by toUtf8() lives until the end of this statement, so the pointer stays
    // valid for the whole call.
    const int key = insere(insert.toUtf8().constData(), {name});

    testing::BoxScript script; // no box: the engine's truncation error is not shown
    QStringList seen;
    openLookup(tipo, [&] {
        QTest::mouseClick(filterBox(), Qt::LeftButton);
        // Typed in lower case, so the row is found only if the search restores the capitals over
        // the full length.
        digita(filterBox(), name.toLower());
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
        seen = listed();
        button("CmdSair")->click();
    });
    QCOMPARE(seen, QStringList{QString::number(key) + u'|' + name});
    QVERIFY_BOXES(script);
}

// A list of many rows opens with its first rows read from the open cursor;
// reading the list on (scrolling, or its cells) brings the rest in order.
void TestConsulta::longListShowsItsFirstRowsAndReadsOnAsNeeded()
{
    // One block run by the server instead of 3000 round trips. With the four cities already there
    // the table holds 3004 rows, and "Vila 3000" gets key 3004.
    conexao.execute(SqlStatement("execute block as declare i integer = 1; begin while (i <= 3000) do begin "
                                 "insert into cidade (cnome, cuf) values ('Vila ' || :i, 'MG'); i = i + 1; end end"));
    int shownFirst = 0;
    QString firstRow, lastRow;
    int allRows = 0;
    openLookup(QStringLiteral("Cidades"), [&] {
        // Must be read first: textMatrix() and rows() below can make the grid fetch more rows, and
        // the model would no longer show how few were read at opening.
        shownFirst = grid()->model()->rowCount();
        firstRow = grid()->textMatrix(1, 1);
        allRows = grid()->rows();
        lastRow = grid()->textMatrix(allRows - 1, 0) + u'|' + grid()->textMatrix(allRows - 1, 1);
        button("CmdSair")->click();
    });
    // At least the 17 rows of a padded list, but fewer than the 3004 in the table, or the cursor
    // was read to its end at once.
    QVERIFY2(shownFirst >= 17 && shownFirst < 3004, qPrintable(QString::number(shownFirst)));
    QCOMPARE(firstRow, QStringLiteral("Não Informada"));
    // The 3004 cities plus the row of headings.
    QCOMPARE(allRows, 3004 + 1);
    QCOMPARE(lastRow, QStringLiteral("3004|Vila 3000"));
}

void TestConsulta::filterIsProperCasedAndFoundAnywhere()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);

    testing::BoxScript script;
    QString shownFilter;
    QStringList seen;
    bool restEmpty = false;
    int gridRows = 0;
    bool searchEnabled = false;
    openLookup(QStringLiteral("Cidades"), [&] {
        // The click gives the filter the focus, which the grid has when the window opens.
        QTest::mouseClick(filterBox(), Qt::LeftButton);
        digita(filterBox(), typed);
        // Taken before the search, to show that the typed text is filtered key by key but not
        // recased in the box.
        shownFilter = filterBox()->text();
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
        // Read after the click has been handled: the button must be usable again for another
        // search, also after one that found nothing.
        searchEnabled = button("Command1")->isEnabled();
        seen = listed(&restEmpty);
        gridRows = grid()->rows();
        button("CmdSair")->click();
    });
    QCOMPARE(shownFilter, filter);
    QCOMPARE(seen, rows);
    QVERIFY(restEmpty);
    QCOMPARE(gridRows, 18);
    QVERIFY(searchEnabled);
    QVERIFY_BOXES(script);
}

// The test picks Campinas, whose key is 3. A code of 0 means the user left without choosing, even
// though a filled row was selected.
void TestConsulta::waysOutHandTheKeyBack_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("code");

    QTest::newRow("Aceitar") << Way::OkButton << 3;
    QTest::newRow("Enter on Aceitar") << Way::EnterOnOk << 3;
    QTest::newRow("double click") << Way::DoubleClick << 3;
    QTest::newRow("Enter in the grid") << Way::EnterInGrid << 3;
    QTest::newRow("Sair") << Way::SairButton << 0;
    QTest::newRow("Esc") << Way::Escape << 0;
    QTest::newRow("close box") << Way::CloseBox << 0;
}

void TestConsulta::waysOutHandTheKeyBack()
{
    QFETCH(Way, way);
    QFETCH(int, code);

    testing::BoxScript script;
    codigo_consulta = 0;
    openLookup(QStringLiteral("Cidades"), [way] {
        // The user picks Campinas, on row 3.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rowCentre(3));
        // Cities are listed from key 1 without gaps, so here the row number equals the key.
        // Checking the row first keeps a missed click from looking like a wrong way out.
        QCOMPARE(grid()->row(), 3);
        switch (way) {
        case Way::OkButton: QTest::mouseClick(button("CmdOk"), Qt::LeftButton); break;
        case Way::EnterOnOk:
            // The click left the focus in the grid, and the next tab stop is CmdOk. The focus is
            // compared before Return is sent, so the key is known to act on the button.
            QTest::keyClick(grid(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), button("CmdOk"));
            QTest::keyClick(button("CmdOk"), Qt::Key_Return);
            break;
        case Way::DoubleClick: QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, rowCentre(3)); break;
        case Way::EnterInGrid: QTest::keyClick(grid(), Qt::Key_Return); break;
        case Way::SairButton: QTest::mouseClick(button("CmdSair"), Qt::LeftButton); break;
        // The window may still be open when this returns; openLookup waits for it to close before
        // it steps in.
        case Way::Escape: QTest::keyClick(grid(), Qt::Key_Escape); break;
        case Way::CloseBox: consulta().window()->close(); break;
        }
    });
    QVERIFY(!consulta().isLoaded());
    QCOMPARE(codigo_consulta, code);

    // The caller's code box: a key is written and validated, 0 changes nothing.
    QLineEdit codeBox(QStringLiteral("1"));
    int validations = 0;
    // The box starts at "1", which differs from both possible codes, so a write cannot go
    // unnoticed. With code 3 the call returns true, the text becomes "3" and the callback runs
    // once; with 0 it returns false and neither happens.
    QCOMPARE(devolve_consulta(&codeBox, [&] { ++validations; }), code != 0);
    QCOMPARE(codeBox.text(), code != 0 ? QString::number(code) : QStringLiteral("1"));
    QCOMPARE(validations, code != 0 ? 1 : 0);
    QVERIFY_BOXES(script);
}

void TestConsulta::emptyRowCannotBeAccepted()
{
    testing::BoxScript script;
    codigo_consulta = 0;
    // Recorded while the window is up and checked after it closes. Had an empty row been accepted,
    // the window would be gone and the matching flag false.
    bool openAfterOk = false, openAfterDoubleClick = false, openAfterEnter = false;
    openLookup(QStringLiteral("Tecnicos"), [&] {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rowCentre(5)); // rows 3 to 17 are empty
        QCOMPARE(grid()->row(), 5);
        QTest::mouseClick(button("CmdOk"), Qt::LeftButton);
        openAfterOk = isOpen();
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, rowCentre(5));
        openAfterDoubleClick = isOpen();
        // The click on CmdOk moved the focus away, so it is given back before Return is sent to
        // the grid.
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Return);
        openAfterEnter = isOpen();
        QCOMPARE(codigo_consulta, 0);
        // Then the user picks a filled row after all.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rowCentre(2));
        // Same gesture as the refused one above, now on row 2, "Bruno Lima". It closes the window
        // with key 2, so the earlier refusals left the lookup usable.
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, rowCentre(2));
    });
    QVERIFY(openAfterOk);
    QVERIFY(openAfterDoubleClick);
    QVERIFY(openAfterEnter);
    QCOMPARE(codigo_consulta, 2);
    QVERIFY_BOXES(script);
}

void TestConsulta::customQueryListsTheCallersRows()
{
    testing::BoxScript script;
    // As the order window does for the machines of its client: the query with
    // its bound value in sql, then Command1_Click, then the modal show.
    sql = SqlStatement("select ncodigo, cidentificacao as cnome from equipamento_cliente where ncliente = ? "
                       "order by ncodigo",
                       {2});
    // Not one of the built-in kinds, so the lookup runs what is in sql.
    consulta().cTipoConsula = QStringLiteral("Equipamentos do cliente");
    // Called while the form is not loaded: it loads it and fills the grid, which is why the rows
    // can be read below before anything is shown.
    consulta().Command1_Click();
    QVERIFY(consulta().isLoaded());
    const QStringList machines = {QString::number(m_machineOfClient2) + QStringLiteral("|HP 1020"),
                                  QString::number(m_secondMachineOfClient2) + QStringLiteral("|Lexmark E120")};
    QCOMPARE(listed(), machines);

    QStringList seen, afterSearch;
    QString title;
    // Passes the kind already set, so showing the loaded window must leave the list as it was.
    openLookup(consulta().cTipoConsula, [&] {
        seen = listed();
        title = consulta().window()->windowTitle();
        // The filter and "Procurar" run the same query again, unchanged.
        QTest::mouseClick(filterBox(), Qt::LeftButton);
        digita(filterBox(), QStringLiteral("epson"));
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
        // "epson" matches a machine of client 3 alone. Getting the same two rows back shows that
        // neither the typed filter nor a changed client value entered the query.
        afterSearch = listed();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QTest::mouseClick(button("CmdOk"), Qt::LeftButton);
    });
    QCOMPARE(seen, machines);
    QCOMPARE(afterSearch, machines);
    QCOMPARE(title, QStringLiteral("Mirvanta"));
    // Row 2 of the list is "Lexmark E120", the later machine of client 2.
    QCOMPARE(codigo_consulta, m_secondMachineOfClient2);
    QVERIFY_BOXES(script);
}

// Two different failures: the first query is refused by the database, while the second names a
// real table but returns no cnome, which the lookup needs for its second column.
void TestConsulta::refusedQueryIsReportedAndListsNothing_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("message"); // a part of the message shown
    QTest::newRow("unknown table") << "select ncodigo, cnome from tabela_que_nao_existe" << "SQLCODE=-204:";
    QTest::newRow("no cnome column") << "select ncodigo from cidade" << "cnome";
}

void TestConsulta::refusedQueryIsReportedAndListsNothing()
{
    QFETCH(QString, query);
    QFETCH(QString, message);

    testing::BoxScript script;
    // Set before the window is opened, since the query runs while it loads and the box comes up
    // before `act` does.
    script.expectContaining(message); // when the window loads
    sql = SqlStatement(query);
    bool shown = false;
    QStringList seen;
    bool restEmpty = false;
    int gridRows = 0;
    // "x" is no built-in kind, so the statement in sql is the one that runs.
    openLookup(QStringLiteral("x"), [&] {
        shown = isOpen();
        seen = listed(&restEmpty);
        gridRows = grid()->rows();
        button("CmdSair")->click();
    });
    QVERIFY_BOXES(script);
    // QVERIFY_BOXES returns from the test when the boxes differ from the script, so the first
    // entry exists here.
    QCOMPARE(script.shown()[0].icon, forms::msg::Icon::None);
    QVERIFY(shown);
    QCOMPARE(seen, QStringList());
    QVERIFY(restEmpty);
    QCOMPARE(gridRows, 18);
    // The shared recordset must not stay open after a failed query, or it would carry over to the
    // next user of rs.
    QVERIFY(!rs.isOpen());
    QCOMPARE(codigo_consulta, 0);
}

void TestConsulta::gridHasTheFocusAndTabSkipsTheFilter()
{
    testing::BoxScript script;
    QStringList focusOrder;
    openLookup(QStringLiteral("Cidades"), [&] {
        // Notes who has the focus, then presses Tab, three times over. The third name shows where
        // the chain wraps round.
        for (int i = 0; i < 3; ++i) {
            QWidget *focus = QApplication::focusWidget();
            focusOrder << (focus ? focus->objectName() : QStringLiteral("(none)"));
            // Without a focused widget the key goes to the window, so the loop ends with "(none)"
            // in the list instead of using a null pointer.
            QTest::keyClick(focus ? focus : consulta().window(), Qt::Key_Tab);
        }
        button("CmdSair")->click();
    });
    // Back at the grid after a single step, so the filter box, "Procurar" and CmdSair are all
    // reached by mouse or shortcut but not by Tab.
    QCOMPARE(focusOrder, (QStringList{"Grid1", "CmdOk", "Grid1"}));
    QVERIFY_BOXES(script);
}

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestConsulta)
#include "tst_consulta.moc"
