// The grid: row 0 as the heading row, cell texts, widths in twips, the
// current cell under the mouse and the keyboard, and filling many rows at once.

#include "TestSupport.h"
#include "forms/Grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <limits>
#include <memory>

using forms::Grid;

class TestGrid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { testing::initProgramEnvironment(); }
    void init();
    void cleanup();

    void rowZeroIsTheHeadingRow();
    void minimumRowsAndClear();
    void columnWidthsInTwips_data();
    void columnWidthsInTwips();
    void alignmentOfCellsAndHeading();
    void currentCellFollowsMouseAndKeys();
    void fixedColumnsAreNeverCurrent();
    void cellRectIsTheCurrentCell();
    void bulkFillKeepsCurrentCellAndColumns();
    void fewerRowsMoveTheCurrentRowUp();
    void scrollingIsSignalled();
    void fedRowsComeAsTheyAreNeeded();
    void fedRowsKeepTheMinimumAndEndWithClear();
    void fedBytesReadBackAsTheirText_data();
    void fedBytesReadBackAsTheirText();
    void manyFedRowsReadBackWhole();
    void writingOverAFedCell();
    void fedRowsGoWithClearSetRowsAndAnotherFeed();

private:
    void fill(int dataRows);
    void clickCell(int row, int col, bool doubleClick = false);

    QWidget *m_window = nullptr;
    Grid *m_grid = nullptr;
};

void TestGrid::init()
{
    m_window = new QWidget;
    auto *layout = new QVBoxLayout(m_window);
    m_grid = new Grid(m_window);
    layout->addWidget(m_grid);
    m_grid->setCols(2);
    m_window->resize(400, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestGrid::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_grid = nullptr;
}

void TestGrid::fill(int dataRows)
{
    m_grid->setRows(dataRows + 1);
    m_grid->setTextMatrix(0, 0, QStringLiteral("Código"));
    m_grid->setTextMatrix(0, 1, QStringLiteral("Nome"));
    for (int r = 1; r <= dataRows; ++r) {
        m_grid->setTextMatrix(r, 0, QString::number(r));
        m_grid->setTextMatrix(r, 1, QStringLiteral("linha %1").arg(r));
    }
}

void TestGrid::clickCell(int row, int col, bool doubleClick)
{
    const QModelIndex index = m_grid->model()->index(row - 1, col);
    const QPoint at = m_grid->visualRect(index).center();
    if (doubleClick) {
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, at);
    }
}

void TestGrid::rowZeroIsTheHeadingRow()
{
    fill(3);
    QCOMPARE(m_grid->rows(), 4);
    QCOMPARE(m_grid->cols(), 2);
    QCOMPARE(m_grid->model()->rowCount(), 3);
    QCOMPARE(m_grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    QCOMPARE(m_grid->model()->index(0, 1).data().toString(), QStringLiteral("linha 1"));
    QCOMPARE(m_grid->textMatrix(0, 0), QStringLiteral("Código"));
    QCOMPARE(m_grid->textMatrix(3, 1), QStringLiteral("linha 3"));
    QCOMPARE(m_grid->textMatrix(4, 0), QString()); // past the last row
    QVERIFY(m_grid->verticalHeader()->isHidden());

    m_grid->setTextMatrix(2, 1, QStringLiteral("trocada"));
    QCOMPARE(m_grid->model()->index(1, 1).data().toString(), QStringLiteral("trocada"));
    m_grid->setTextMatrix(0, 1, QStringLiteral("Descrição"));
    QCOMPARE(m_grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
}

void TestGrid::minimumRowsAndClear()
{
    m_grid->setMinimumRows(18);
    QCOMPARE(m_grid->rows(), 18);
    fill(3);
    QCOMPARE(m_grid->rows(), 18); // three rows asked, the minimum kept
    QCOMPARE(m_grid->textMatrix(3, 1), QStringLiteral("linha 3"));
    QCOMPARE(m_grid->textMatrix(4, 0), QString());
    fill(25);
    QCOMPARE(m_grid->rows(), 26);

    m_grid->clear();
    QCOMPARE(m_grid->rows(), 26);
    QCOMPARE(m_grid->cols(), 2);
    QCOMPARE(m_grid->textMatrix(0, 0), QString()); // the headings too
    QCOMPARE(m_grid->textMatrix(25, 1), QString());
    QCOMPARE(m_grid->model()->index(24, 1).data().toString(), QString());
}

void TestGrid::columnWidthsInTwips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("2000 twips") << 2000 << 133 << false;
    QTest::newRow("1500 twips") << 1500 << 100 << false;
    QTest::newRow("0 hides") << 0 << 0 << true;
}

void TestGrid::columnWidthsInTwips()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QFETCH(bool, hidden);
    fill(2);
    m_grid->setColWidth(0, twips);
    m_grid->setColWidth(1, 3000);
    QCOMPARE(m_grid->isColumnHidden(0), hidden);
    if (!hidden)
        QCOMPARE(m_grid->columnWidth(0), pixels);
    QCOMPARE(m_grid->colWidth(0), twips);
    QCOMPARE(m_grid->columnWidth(1), 200);

    // A hidden column comes back with a width.
    m_grid->setColWidth(0, 1500);
    QVERIFY(!m_grid->isColumnHidden(0));
    QCOMPARE(m_grid->columnWidth(0), 100);
}

void TestGrid::alignmentOfCellsAndHeading()
{
    fill(2);
    const Qt::Alignment centredTop = Qt::AlignHCenter | Qt::AlignTop;
    m_grid->setColAlignment(0, centredTop);
    QCOMPARE(m_grid->colAlignment(0), centredTop);
    QCOMPARE(m_grid->model()->index(1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), centredTop);
    QCOMPARE(m_grid->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             centredTop);
    QCOMPARE(m_grid->model()->index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignLeft | Qt::AlignVCenter);
}

void TestGrid::currentCellFollowsMouseAndKeys()
{
    fill(6);
    QCOMPARE(m_grid->row(), 1); // the first data row is current once there is one
    QCOMPARE(m_grid->col(), 0);

    QSignalSpy clicks(m_grid, &Grid::clicked);
    QSignalSpy doubleClicks(m_grid, &Grid::doubleClicked);
    QSignalSpy moves(m_grid, &Grid::currentCellChanged);
    QVERIFY(clicks.isValid() && doubleClicks.isValid() && moves.isValid());

    clickCell(3, 1);
    QCOMPARE(m_grid->row(), 3);
    QCOMPARE(m_grid->col(), 1);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(moves.count(), 1);

    QTest::keyClick(m_grid, Qt::Key_Down);
    QCOMPARE(m_grid->row(), 4);
    QCOMPARE(moves.count(), 2);

    clickCell(4, 1); // the current cell again: a click, no move
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(moves.count(), 2);

    clickCell(2, 0, true);
    QCOMPARE(m_grid->row(), 2);
    QCOMPARE(doubleClicks.count(), 1);

    m_grid->setRow(5);
    m_grid->setCol(1);
    QCOMPARE(m_grid->row(), 5);
    QCOMPARE(m_grid->col(), 1);
    QCOMPARE(m_grid->currentIndex(), m_grid->model()->index(4, 1));

    // Typing a letter does not jump to a row.
    QTest::keyClick(m_grid, Qt::Key_L);
    QCOMPARE(m_grid->row(), 5);
}

// A fixed column holds no current cell: the grid starts after it, and a
// click, a key or setCol() that would go into it lands after it.
void TestGrid::fixedColumnsAreNeverCurrent()
{
    m_grid->setCols(3);
    m_grid->setFixedCols(1);
    m_grid->setRows(4);
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            m_grid->setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    QCOMPARE(m_grid->row(), 1);
    QCOMPARE(m_grid->col(), 1);
    QTest::keyClick(m_grid, Qt::Key_Left);
    QCOMPARE(m_grid->col(), 1);
    QTest::keyClick(m_grid, Qt::Key_Right);
    QCOMPARE(m_grid->col(), 2);
    clickCell(3, 0);
    QCOMPARE(m_grid->row(), 3);
    QCOMPARE(m_grid->col(), 1);
    m_grid->setCol(0);
    QCOMPARE(m_grid->col(), 1);
    // Filled again, the current cell is still out of the fixed column.
    m_grid->beginUpdate();
    m_grid->setRows(3);
    m_grid->endUpdate();
    QCOMPARE(m_grid->col(), 1);
}

void TestGrid::cellRectIsTheCurrentCell()
{
    fill(6);
    m_grid->setColWidth(0, 1500);
    m_grid->setColWidth(1, 3000);
    clickCell(4, 1);
    const QRect cell = m_grid->cellRect();
    QCOMPARE(cell.size(), m_grid->visualRect(m_grid->currentIndex()).size());
    // The rectangle is in the grid's own coordinates: its centre is the cell's.
    const QPoint inViewport = m_grid->viewport()->mapFrom(m_grid, cell.center());
    QCOMPARE(m_grid->indexAt(inViewport), m_grid->currentIndex());
    QVERIFY(cell.top() >= m_grid->horizontalHeader()->height());
}

void TestGrid::bulkFillKeepsCurrentCellAndColumns()
{
    fill(10);
    m_grid->setColWidth(0, 0);
    m_grid->setColWidth(1, 3000);
    m_grid->setRow(7);
    m_grid->setCol(1);
    QSignalSpy changed(m_grid->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(m_grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy moves(m_grid, &Grid::currentCellChanged);

    m_grid->beginUpdate();
    m_grid->clear();
    m_grid->setTextMatrix(0, 1, QStringLiteral("Nome"));
    m_grid->setRows(20001);
    for (int r = 1; r <= 20000; ++r) {
        m_grid->setTextMatrix(r, 0, QString::number(r));
        m_grid->setTextMatrix(r, 1, QStringLiteral("cidade %1").arg(r));
    }
    m_grid->endUpdate();

    QCOMPARE(changed.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m_grid->model()->rowCount(), 20000);
    QCOMPARE(m_grid->model()->index(19999, 1).data().toString(), QStringLiteral("cidade 20000"));
    QCOMPARE(m_grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    QCOMPARE(m_grid->row(), 7);
    QCOMPARE(m_grid->col(), 1);
    QCOMPARE(moves.count(), 0);
    QVERIFY(m_grid->isColumnHidden(0));
    QCOMPARE(m_grid->columnWidth(1), 200);
}

void TestGrid::fewerRowsMoveTheCurrentRowUp()
{
    fill(10);
    m_grid->setRow(9);
    QSignalSpy moves(m_grid, &Grid::currentCellChanged);
    m_grid->setRows(4);
    QCOMPARE(m_grid->row(), 3);
    QCOMPARE(moves.count(), 1);
    m_grid->setRows(1);
    QCOMPARE(m_grid->row(), 0); // only the heading row is left
    m_grid->setRows(5);
    QCOMPARE(m_grid->row(), 1);
}

void TestGrid::scrollingIsSignalled()
{
    fill(200);
    QSignalSpy scrolls(m_grid, &Grid::scrolled);
    m_grid->setFocus();
    QTest::keyClick(m_grid, Qt::Key_PageDown);
    QVERIFY(m_grid->row() > 1);
    QVERIFY(scrolls.count() > 0);
    QVERIFY(m_grid->verticalScrollBar()->value() > 0);
}

namespace {
// A feed of `rows` numbered rows that counts how many it has given.
Grid::RowFeed numbered(int rows, int *given)
{
    return [rows, given](forms::GridRow &row) {
        if (*given >= rows)
            return false;
        ++*given;
        row.setText(0, QString::number(*given));
        row.setText(1, QStringLiteral("linha %1").arg(*given));
        return true;
    };
}
} // namespace

void TestGrid::fedRowsComeAsTheyAreNeeded()
{
    int given = 0;
    m_grid->setTextMatrix(0, 0, QStringLiteral("Código"));
    m_grid->setRowFeed(numbered(5000, &given), 40);
    QCOMPARE(given, 40);
    QCOMPARE(m_grid->textMatrix(1, 1), QStringLiteral("linha 1"));
    QCOMPARE(m_grid->textMatrix(0, 0), QStringLiteral("Código"));
    QVERIFY(m_grid->feeding());

    // Scrolling to the end of what is there asks for more.
    QCoreApplication::processEvents();
    m_grid->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QVERIFY2(given > 40 && given < 5000, qPrintable(QString::number(given)));

    // Reading a cell further on takes the rows up to it; the current row stays.
    m_grid->setRow(3);
    QCOMPARE(m_grid->textMatrix(1000, 0), QStringLiteral("1000"));
    QVERIFY(given >= 1000 && given < 5000);
    QCOMPARE(m_grid->row(), 3);

    // Counting the rows takes all of them.
    QCOMPARE(m_grid->rows(), 5001);
    QCOMPARE(given, 5000);
    QVERIFY(!m_grid->feeding());
    QCOMPARE(m_grid->textMatrix(5000, 1), QStringLiteral("linha 5000"));
    QCOMPARE(m_grid->model()->rowCount(), 5000);
}

void TestGrid::fedRowsKeepTheMinimumAndEndWithClear()
{
    m_grid->setMinimumRows(18);
    fill(30);
    int given = 0;
    m_grid->setRowFeed(numbered(3, &given), 100);
    QCOMPARE(given, 3);
    QVERIFY(!m_grid->feeding());
    QCOMPARE(m_grid->rows(), 18);
    QCOMPARE(m_grid->textMatrix(3, 1), QStringLiteral("linha 3"));
    for (int r = 4; r < 18; ++r)
        QVERIFY(m_grid->textMatrix(r, 0).isEmpty() && m_grid->textMatrix(r, 1).isEmpty());

    // clear() ends a feed: nothing more is asked for, the rows read stay.
    given = 0;
    m_grid->setRowFeed(numbered(1000, &given), 20);
    QCOMPARE(given, 20);
    m_grid->clear();
    QVERIFY(!m_grid->feeding());
    QCOMPARE(m_grid->rows(), 21);
    QCOMPARE(given, 20);
    QVERIFY(m_grid->textMatrix(20, 1).isEmpty());
}

namespace {
// A feed of `rows` rows given as a list fills them: the code as a number, the
// name as its UTF-8 bytes (a null QByteArray for a null name).
Grid::RowFeed asBytes(QList<QByteArray> names, qint64 firstCode = 1)
{
    auto given = std::make_shared<int>(0);
    return [names = std::move(names), firstCode, given](forms::GridRow &row) {
        if (*given >= names.size())
            return false;
        const QByteArray &name = names[(*given)++];
        row.setNumber(0, firstCode + *given - 1);
        row.setUtf8(1, name.isNull() ? QByteArrayView() : QByteArrayView(name));
        return true;
    };
}

QByteArray utf8(const QString &text) { return text.isNull() ? QByteArray() : text.toUtf8(); }
} // namespace

void TestGrid::fedBytesReadBackAsTheirText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("Campinas");
    QTest::newRow("accents") << QStringLiteral("São João do Piauí - Ação");
    QTest::newRow("apostrophe") << QStringLiteral("D'ávila");
    QTest::newRow("empty") << QString(u""_qs);
    QTest::newRow("null") << QString();
    QTest::newRow("50 characters") << QStringLiteral("Comércio de Peças e Serviços Técnicos Ltda. ME 123").left(50);
    QTest::newRow("8191 characters") << QStringLiteral("Ação ").repeated(1639).left(8191);
}

// A text fed as bytes reads back as that text wherever it is read: the cell,
// what the view paints; empty stays empty and null stays null.
void TestGrid::fedBytesReadBackAsTheirText()
{
    QFETCH(QString, text);
    m_grid->setTextMatrix(0, 1, QStringLiteral("Nome"));
    const QString before = QStringLiteral("Antes");
    m_grid->setRowFeed(asBytes({QByteArray("Antes"), utf8(text), QByteArray("Depois")}, 41), 10);
    QCOMPARE(m_grid->rows(), 4);
    QCOMPARE(m_grid->textMatrix(1, 1), before);
    QCOMPARE(m_grid->textMatrix(2, 1), text);
    QCOMPARE(m_grid->textMatrix(2, 1).isNull(), text.isNull());
    QCOMPARE(m_grid->textMatrix(2, 1).size(), text.size());
    QCOMPARE(m_grid->textMatrix(3, 1), QStringLiteral("Depois"));
    QCOMPARE(m_grid->textMatrix(2, 0), QStringLiteral("42"));
    QCOMPARE(m_grid->textMatrix(0, 1), QStringLiteral("Nome"));
    const QVariant shown = m_grid->model()->data(m_grid->model()->index(1, 1), Qt::DisplayRole);
    QCOMPARE(shown.toString(), text);
    QCOMPARE(m_grid->model()->data(m_grid->model()->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("42"));
}

// Enough rows to fill several of the buffers the bytes are kept in, and
// numbers of every size: each reads back as it was fed.
void TestGrid::manyFedRowsReadBackWhole()
{
    QList<QByteArray> names;
    for (int i = 0; i < 5000; ++i)
        names << QStringLiteral("Cliente %1 Conceição D'Ávila").arg(i).repeated(1 + i % 3).toUtf8();
    names[2500] = QStringLiteral("Longo ").repeated(2000).toUtf8(); // a text that takes a buffer of its own
    m_grid->setRowFeed(asBytes(names, -2500), 20);
    QCOMPARE(m_grid->rows(), 5001);
    for (int r = 1; r <= 5000; ++r) {
        QCOMPARE(m_grid->textMatrix(r, 1), QString::fromUtf8(names[r - 1]));
        QCOMPARE(m_grid->textMatrix(r, 0), QString::number(r - 2501));
    }
    m_grid->setRowFeed(
        [given = 0](forms::GridRow &row) mutable {
            static const qint64 numbers[] = {0, -1, 9, std::numeric_limits<qint64>::max(),
                                             std::numeric_limits<qint64>::min()};
            if (given >= 5)
                return false;
            row.setNumber(0, numbers[given++]);
            return true;
        },
        10);
    QCOMPARE(m_grid->textMatrix(1, 0), QStringLiteral("0"));
    QCOMPARE(m_grid->textMatrix(2, 0), QStringLiteral("-1"));
    QCOMPARE(m_grid->textMatrix(3, 0), QStringLiteral("9"));
    QCOMPARE(m_grid->textMatrix(4, 0), QStringLiteral("9223372036854775807"));
    QCOMPARE(m_grid->textMatrix(5, 0), QStringLiteral("-9223372036854775808"));
    QVERIFY(m_grid->textMatrix(5, 1).isNull()); // a cell the feed did not write
}

// Writing over a fed cell replaces it; its neighbours keep what was fed, and
// the view is told of the change.
void TestGrid::writingOverAFedCell()
{
    m_grid->setRowFeed(asBytes({"Avaré", "Bauru", "Campinas"}), 10);
    QSignalSpy changed(m_grid->model(), &QAbstractItemModel::dataChanged);
    m_grid->setTextMatrix(2, 1, QStringLiteral("Botucatu d'Oeste"));
    QCOMPARE(changed.size(), 1);
    m_grid->setTextMatrix(2, 0, QStringLiteral("2")); // the same text: nothing changes
    QCOMPARE(changed.size(), 1);
    m_grid->setTextMatrix(3, 0, QString());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(m_grid->textMatrix(2, 1), QStringLiteral("Botucatu d'Oeste"));
    QCOMPARE(m_grid->textMatrix(1, 1), QStringLiteral("Avaré"));
    QCOMPARE(m_grid->textMatrix(3, 1), QStringLiteral("Campinas"));
    QCOMPARE(m_grid->textMatrix(2, 0), QStringLiteral("2"));
    QVERIFY(m_grid->textMatrix(3, 0).isEmpty());
    QCOMPARE(m_grid->model()->data(m_grid->model()->index(1, 1), Qt::DisplayRole).toString(),
             QStringLiteral("Botucatu d'Oeste"));
}

// What was fed goes with clear(), with rows cut by setRows() and with another
// feed; rows kept by setRows() keep their texts.
void TestGrid::fedRowsGoWithClearSetRowsAndAnotherFeed()
{
    QList<QByteArray> first, second;
    for (int i = 1; i <= 3000; ++i) {
        first << QStringLiteral("Primeira %1 ação").arg(i).toUtf8();
        second << QStringLiteral("Segunda %1").arg(i).toUtf8();
    }
    m_grid->setTextMatrix(0, 1, QStringLiteral("Nome"));
    m_grid->setRowFeed(asBytes(first), 50);
    QCOMPARE(m_grid->rows(), 3001);

    // Another feed: only its rows, the headings stay.
    m_grid->setRowFeed(asBytes(second.mid(0, 100)), 50);
    QCOMPARE(m_grid->rows(), 101);
    QCOMPARE(m_grid->textMatrix(0, 1), QStringLiteral("Nome"));
    QCOMPARE(m_grid->textMatrix(1, 1), QStringLiteral("Segunda 1"));
    QCOMPARE(m_grid->textMatrix(100, 1), QStringLiteral("Segunda 100"));

    // Rows cut and made again come back empty; the rows kept keep their texts.
    m_grid->setRows(11);
    QCOMPARE(m_grid->textMatrix(10, 1), QStringLiteral("Segunda 10"));
    m_grid->setRows(1);
    m_grid->setRows(30);
    for (int r = 1; r < 30; ++r)
        QVERIFY(m_grid->textMatrix(r, 0).isNull() && m_grid->textMatrix(r, 1).isNull());
    QCOMPARE(m_grid->textMatrix(0, 1), QStringLiteral("Nome"));

    // clear() empties every cell, the headings too, and the grid takes a feed again.
    m_grid->setRowFeed(asBytes(first), 50);
    QCOMPARE(m_grid->textMatrix(3000, 1), QStringLiteral("Primeira 3000 ação"));
    m_grid->clear();
    QCOMPARE(m_grid->rows(), 3001);
    for (int r = 0; r <= 3000; ++r)
        QVERIFY(m_grid->textMatrix(r, 0).isEmpty() && m_grid->textMatrix(r, 1).isEmpty());
    m_grid->setRowFeed(asBytes(second), 50);
    QCOMPARE(m_grid->rows(), 3001);
    QCOMPARE(m_grid->textMatrix(1, 1), QStringLiteral("Segunda 1"));
    QCOMPARE(m_grid->textMatrix(3000, 1), QStringLiteral("Segunda 3000"));
    QCOMPARE(m_grid->textMatrix(3000, 0), QStringLiteral("3000"));

    // A column added after the feed keeps the rows fed in the columns before it.
    m_grid->setCols(3);
    QCOMPARE(m_grid->textMatrix(2999, 1), QStringLiteral("Segunda 2999"));
    QVERIFY(m_grid->textMatrix(2999, 2).isNull());
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
