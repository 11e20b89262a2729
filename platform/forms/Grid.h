#pragma once

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QRect>
#include <QTableView>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace forms {

class GridModel;

class GridRow;

// The grid the windows list their rows in. Rows are numbered from 0, and row 0
// is the heading row: its texts are the column headings, shown in a header
// that stays in place while the rows scroll. rows() counts the heading row, so
// a grid with rows() == 18 shows 17 data rows (1 to 17). Every cell holds a
// text. The grid is a plain focusable widget, so the window's key preview and
// the handlers of the control see its keys as they see any other control's.
//
// Filling many rows: between beginUpdate() and endUpdate() cell changes are
// not signalled one by one; the view takes the new contents at endUpdate().
//
// A long list can come from a feed instead (setRowFeed): the grid asks it for
// rows as they come into view, after the ones written so far. Reading the
// grid (rows(), a cell beyond the rows fed) first takes the rest of the feed,
// so the grid reads as if every row had been written at once.
class Grid : public QTableView
{
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Number of rows, the heading row included (at least 1, and never below
    // minimumRows()); new rows are empty, rows cut off are lost.
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    // The grid never has fewer rows than this (the heading row included).
    int minimumRows() const { return m_minimumRows; }
    void setMinimumRows(int rows);
    // The first `cols` columns are fixed: the current cell is never in them.
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    // The text of a cell; row 0 holds the headings. Out of range reads as empty.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Empties every cell, the headings included; the numbers of rows and columns stay.
    void clear();

    // Column width in twips (15 twips to a pixel); 0 hides the column.
    void setColWidth(int col, int twips);
    int colWidth(int col) const;
    // Alignment of a column's cells and its heading.
    void setColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment colAlignment(int col) const;

    // The current cell: row() is 1 or more while there is a data row, 0 when
    // the grid has only its heading row. Setting them moves the current cell.
    int row() const;
    int col() const;
    void setRow(int row);
    void setCol(int col);
    // The current cell's position and size relative to the grid widget (for an
    // editor laid over the cell); empty when there is no current cell.
    QRect cellRect() const;

    void beginUpdate();
    void endUpdate();

    // Writes the texts of the next row into `row` (all its cells empty on the
    // call) and returns true, or returns false when no row is left.
    using RowFeed = std::function<bool(GridRow &row)>;
    // Rows from `feed` from row 1 on (the data rows are emptied first, the
    // headings stay), the first `first` of them at once;
    // rows() then counts the rows fed, the heading row included, and never
    // falls below minimumRows(). clear(), setRows() and another feed end it.
    void setRowFeed(RowFeed feed, int first);
    // Whether a feed still has rows to give.
    bool feeding() const;

signals:
    // These shadow QAbstractItemView's signals of the same names on purpose:
    // the windows connect to &forms::Grid::clicked and friends.
    void clicked();
    void doubleClicked();
    // The current cell moved (a click, the keyboard, or setRow/setCol).
    void currentCellChanged();
    // The rows or columns scrolled.
    void scrolled();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyboardSearch(const QString &search) override;

private:
    void applyColumns();
    void restoreCurrent(int row, int col);
    void noteCurrent();

    GridModel *m_model;
    QVector<int> m_widths;            // twips, per column
    int m_minimumRows = 1;
    int m_fixedCols = 0;
    int m_updating = 0;
    int m_heldRow = 0, m_heldCol = 0; // the current cell while an update is under way
    int m_lastRow = 0, m_lastCol = 0; // the current cell last signalled
};

// The cells behind a Grid: data rows 1..n are the model's rows 0..n-1, and
// row 0 is the horizontal header.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }

    // The rows of a feed (see Grid::setRowFeed): `fed` is the next row to write.
    void setFeed(Grid::RowFeed feed, int minimumRows);
    void endFeed() { m_feed = {}; }
    bool feeding() const { return bool(m_feed); }
    // Asks the feed for up to `count` rows; a negative count takes every row left.
    void pull(int count);
    // Takes the feed's rows up to `row` (a grid row).
    void pullTo(int row) { if (feeding() && row >= m_fed) pull(row - m_fed + 1); }
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && feeding(); }
    void fetchMore(const QModelIndex &parent) override;
    void setRows(int rows);
    void setCols(int cols);
    QString text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    void clearTexts();
    Qt::Alignment alignment(int col) const { return m_align.value(col, Qt::AlignLeft | Qt::AlignVCenter); }
    void setAlignment(int col, Qt::Alignment alignment);

    // While quiet, changes are not signalled; endQuiet() resets the views.
    void beginQuiet();
    void endQuiet();

private:
    friend class GridRow;
    // A cell: a text, or what a feed gave (UTF-8 bytes kept in m_blocks, a
    // number), made a text when read.
    struct Cell
    {
        enum Kind : quint8 { Text, Utf8, Number };
        QString text;
        union {
            const char *utf8 = nullptr;
            qint64 number;
        };
        qint32 size = 0; // of utf8
        Kind kind = Text;
        QString toString() const;
    };
    // Copies bytes a feed gave into the blocks; they stay until releaseBlocks().
    const char *keep(QByteArrayView bytes);
    // Lets the blocks go: only once no cell holds bytes from them any more.
    void releaseBlocks();

    bool quiet() const { return m_quiet > 0; }
    QVector<Cell> m_cells; // row-major, m_rows * m_cols, row 0 the headings
    // The bytes of the fed cells, in blocks that never move. Only data rows
    // are fed, so the blocks go whenever every data row is emptied or cut.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_room = nullptr; // the free end of the last block
    qsizetype m_roomLeft = 0;
    QVector<Qt::Alignment> m_align;
    int m_rows = 1;
    int m_cols = 0;
    int m_quiet = 0;
    Grid::RowFeed m_feed;
    int m_fed = 1;          // the grid row the feed writes next
    int m_feedMinimum = 1;  // the rows the grid keeps while fed
};

// The row a feed writes (see Grid::setRowFeed). A cell not written stays empty
// (a null text). Texts given as UTF-8 bytes or numbers are kept as they are
// and become a QString only when the cell is read: a long list then costs a
// few buffers, not a string a cell.
class GridRow
{
public:
    void setText(int col, const QString &text);
    // The text these bytes are in UTF-8; a null view leaves the cell null, an
    // empty one makes it an empty text.
    void setUtf8(int col, QByteArrayView utf8);
    // A whole number, read as its decimal digits.
    void setNumber(int col, qint64 number);

private:
    friend class GridModel;
    GridRow(GridModel &model, GridModel::Cell *cells) : m_model(model), m_cells(cells) {}
    GridModel &m_model;
    GridModel::Cell *m_cells; // the row's cells, one a column
};

} // namespace forms
