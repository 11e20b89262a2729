/*
 * Stores a table as one row-major array of cells and shows it through Qt's table view, with grid
 * row 0 as the horizontal header and grid row r as model row r - 1. Rows come from direct writes
 * or are pulled from a feed when the view scrolls, a cell is read or the rows are counted; fed
 * bytes stay in shared blocks until a cell is read. Changes to the grid's shape follow one order:
 * note the current cell, change the model, restore the cell, then signal it if it moved. Between
 * beginUpdate and endUpdate the model is in an open reset, and held values stand in for the
 * current cell.
 */
#include "Grid.h"

#include "Form.h"

#include <QHeaderView>
#include <QScrollBar>
#include <cstring>
#include <limits>

namespace forms {

// ---------------------------------------------------------------- GridRow

void GridRow::setText(int col, const QString &text)
{
    // The cells are row-major, so a column equal to m_cols would be the first cell of the next
    // row; a column out of range is ignored.
    if (col < 0 || col >= m_model.m_cols)
        return;
    GridModel::Cell &cell = m_cells[col];
    cell.kind = GridModel::Cell::Text;
    cell.text = text;
}

void GridRow::setUtf8(int col, QByteArrayView utf8)
{
    if (col < 0 || col >= m_model.m_cols || utf8.isNull())
        return;
    // Cell::size is a qint32, so a text too long for it is decoded at once instead of being kept
    // as bytes.
    if (utf8.size() > std::numeric_limits<qint32>::max()) {
        setText(col, QString::fromUtf8(utf8));
        return;
    }
    GridModel::Cell &cell = m_cells[col];
    cell.text = QString();
    cell.kind = GridModel::Cell::Utf8;
    // The bytes are copied, so the feed may reuse its buffer as soon as this call returns.
    cell.utf8 = m_model.keep(utf8);
    cell.size = qint32(utf8.size());
}

void GridRow::setNumber(int col, qint64 number)
{
    if (col < 0 || col >= m_model.m_cols)
        return;
    GridModel::Cell &cell = m_cells[col];
    cell.text = QString();
    cell.kind = GridModel::Cell::Number;
    cell.number = number;
}

// ---------------------------------------------------------------- GridModel

namespace {
// The bytes of fed cells go into blocks of this size (a longer text gets a
// block of its own): small enough to come from the heap's pool.
constexpr qsizetype BlockSize = 64 * 1024 - 64;
} // namespace

QString GridModel::Cell::toString() const
{
    switch (kind) {
    case Utf8: return QString::fromUtf8(utf8, size);
    case Number: return QString::number(number);
    case Text: break;
    }
    return text;
}

const char *GridModel::keep(QByteArrayView bytes)
{
    // The pointer is not null, which keeps an empty text distinct from the null text of a cell
    // never written.
    if (bytes.isEmpty())
        return "";
    const qsizetype size = bytes.size();
    char *at;
    if (size > m_roomLeft) {
        // BlockSize is 65472, so the limit is 16368 bytes. With 10000 bytes left, a text of 20000
        // gets a block of its own and m_room stays where it was; a text of 12000 starts a new
        // shared block and the 10000 are given up.
        const bool own = size > BlockSize / 4; // a long text does not waste the room left
        m_blocks.emplace_back(new char[size_t(own ? size : BlockSize)]);
        at = m_blocks.back().get();
        if (!own) {
            m_room = at + size;
            m_roomLeft = BlockSize - size;
        }
    } else {
        at = m_room;
        m_room += size;
        m_roomLeft -= size;
    }
    std::memcpy(at, bytes.data(), size_t(size));
    return at;
}

void GridModel::releaseBlocks()
{
    m_blocks.clear();
    // The room must go with the blocks, or the next keep() would write into freed memory.
    m_room = nullptr;
    m_roomLeft = 0;
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows - 1; }
int GridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    // The + 1 skips the heading row: with 5 columns, model row 2, column 3 is cell 3 * 5 + 3 = 18.
    case Qt::DisplayRole: return m_cells.at((index.row() + 1) * m_cols + index.column()).toString();
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignment(index.column()));
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_cells.at(section).toString();
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignment(section));
    default: return {};
    }
}

void GridModel::setRows(int rows)
{
    // A feed ends here even when the number of rows stays the same.
    endFeed();
    rows = qMax(1, rows);
    if (rows == m_rows)
        return;
    const bool more = rows > m_rows;
    // The ranges are model rows, both ends included: going from 5 grid rows to 8 inserts 4 to 6,
    // and going from 8 to 5 removes 4 to 6. While quiet, the open reset covers the change, so no
    // insertion or removal may be announced inside it.
    if (!quiet()) {
        if (more)
            beginInsertRows(QModelIndex(), m_rows - 1, rows - 2);
        else
            beginRemoveRows(QModelIndex(), rows - 1, m_rows - 2);
    }
    m_cells.resize(qsizetype(rows) * m_cols);
    m_rows = rows;
    // Only the headings are left, so no cell points into the blocks. A smaller cut keeps them all,
    // since the remaining rows may still use them.
    if (rows == 1)
        releaseBlocks();
    if (quiet())
        return;
    if (more)
        endInsertRows();
    else
        endRemoveRows();
}

void GridModel::setCols(int cols)
{
    endFeed();
    cols = qMax(0, cols);
    if (cols == m_cols)
        return;
    if (!quiet())
        beginResetModel();
    // A new column count moves nearly every cell: row 2, column 1 is cell 7 with 3 columns but
    // cell 11 with 5. Hence the new array and the full reset; the blocks stay, as moved cells
    // still point into them.
    QVector<Cell> cells(qsizetype(m_rows) * cols);
    const int kept = qMin(cols, m_cols);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < kept; ++c)
            cells[qsizetype(r) * cols + c] = std::move(m_cells[qsizetype(r) * m_cols + c]);
    m_cells = std::move(cells);
    m_cols = cols;
    m_align.resize(cols, Qt::AlignLeft | Qt::AlignVCenter);
    if (!quiet())
        endResetModel();
}

QString GridModel::text(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return {};
    return m_cells.at(qsizetype(row) * m_cols + col).toString();
}

void GridModel::setText(int row, int col, const QString &text)
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return;
    Cell &cell = m_cells[qsizetype(row) * m_cols + col];
    // Null and empty texts compare equal, so writing an empty text to a null cell leaves it null
    // and signals nothing.
    if (cell.toString() == text)
        return;
    cell = Cell();
    cell.text = text;
    if (quiet())
        return;
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(row - 1, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
}

void GridModel::clearTexts()
{
    endFeed();
    for (Cell &cell : m_cells)
        cell = Cell();
    releaseBlocks();
    // Without columns or data rows the last index would be -1, so those signals are left out.
    if (quiet() || m_cols == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    if (m_rows > 1)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 1), {Qt::DisplayRole});
}

void GridModel::setAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_align[col] = alignment;
    if (quiet())
        return;
    emit headerDataChanged(Qt::Horizontal, col, col);
    if (m_rows > 1)
        emit dataChanged(index(0, col), index(m_rows - 2, col), {Qt::TextAlignmentRole});
}

void GridModel::setFeed(Grid::RowFeed feed, int minimumRows)
{
    // The data rows start empty; the headings stay.
    for (qsizetype i = m_cols; i < m_cells.size(); ++i)
        m_cells[i] = Cell();
    // The blocks may go because the headings, the only cells not emptied above, never hold fed
    // bytes.
    releaseBlocks();
    if (!quiet() && m_rows > 1 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 1), {Qt::DisplayRole});
    m_feed = std::move(feed);
    m_fed = 1;
    m_feedMinimum = qMax(1, minimumRows);
}

void GridModel::fetchMore(const QModelIndex &parent)
{
    // The view calls this while canFetchMore() is true, so a long list grows by at most 256 rows a
    // call.
    if (!parent.isValid())
        pull(256);
}

// Runs the feed from row m_fed on, then brings m_cells and m_rows back in step and tells the
// views. Inside the loop m_cells may hold more rows than m_rows says. Each pull calls a fresh copy
// of the feed, so a position the feed captures by value and advances is lost between pulls; it has
// to live in something referenced or shared.
void GridModel::pull(int count)
{
    if (!feeding() || count == 0)
        return;
    const int first = m_fed;
    const int oldRows = m_rows;
    // Keep the feed while it runs: a feed that ends itself must not destroy the
    // function that is running.
    Grid::RowFeed feed = m_feed;
    for (int n = 0; count < 0 || n < count; ++n) {
        const qsizetype at = qsizetype(m_fed) * m_cols;
        // This has to come before the GridRow is made, since growing may move the cells it points
        // to. Taking everything at least doubles the room: with m_fed at 1000 there is space for
        // 1000 more rows.
        if (m_cells.size() < at + m_cols) // room for a good many rows at a time; what is left over goes below
            m_cells.resize(at + qsizetype(count < 0 ? qMax(256, m_fed) : count - n) * m_cols);
        bool more = false;
        try {
            GridRow row(*this, m_cells.data() + at);
            more = feed(row);
        } catch (...) {
            // An exception counts as the end of the list; the rows fed before it stay.
            more = false;
        }
        if (!more) {
            // The last call may have written some cells before it gave up, and this row can still
            // be on show when the minimum is higher than the rows fed.
            for (qsizetype i = at; i < at + m_cols; ++i)
                m_cells[i] = Cell();
            m_feed = {};
            break;
        }
        ++m_fed;
    }
    // The cells now hold the rows fed; the grid has as many rows, or its minimum.
    const int rows = qMax(m_fed, m_feedMinimum);
    // Spare room is cut off, but never below the rows already there: with a minimum of 18 and 5
    // rows fed, m_fed is 6 and the grid keeps 18.
    m_cells.resize(qsizetype(qMax(rows, oldRows)) * m_cols);
    if (quiet()) {
        m_rows = qMax(rows, oldRows);
        return;
    }
    if (rows > oldRows) {
        // Growing from 18 rows to 101 inserts model rows 17 to 99. rowCount() reads m_rows, so it
        // must still give the old count at this call and the new one before endInsertRows().
        beginInsertRows(QModelIndex(), oldRows - 1, rows - 2);
        m_rows = rows;
        endInsertRows();
    }
    // Rows that existed before but were filled just now need a change signal instead: in the same
    // case, with the pull starting at row 1, these are grid rows 1 to 17, model rows 0 to 16.
    const int lastChanged = qMin(m_fed, oldRows) - 1;
    if (lastChanged >= first && m_cols > 0)
        emit dataChanged(index(first - 1, 0), index(lastChanged - 1, m_cols - 1), {Qt::DisplayRole});
}

void GridModel::beginQuiet()
{
    // Calls nest; only the outermost pair opens and closes the model's reset.
    if (m_quiet++ == 0)
        beginResetModel();
}

void GridModel::endQuiet()
{
    if (--m_quiet == 0)
        endResetModel();
}

// ---------------------------------------------------------------- Grid

Grid::Grid(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab then leaves the grid for the next control instead of moving from cell to cell.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::StrongFocus);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *heading = horizontalHeader();
    heading->setSectionsClickable(false);
    heading->setSectionsMovable(false);
    heading->setHighlightSections(false);
    heading->setSectionResizeMode(QHeaderView::Fixed);
    heading->setStretchLastSection(false);

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &) { emit clicked(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { emit doubleClicked(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit scrolled(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit scrolled(); });
}

Grid::~Grid() = default;

int Grid::rows() const
{
    // Counting takes the whole rest of the feed, although the method is const. The grid's own code
    // asks m_model->rows() where it must not drain a long list.
    m_model->pull(-1);
    return m_model->rows();
}
int Grid::cols() const { return m_model->cols(); }

void Grid::setRows(int rows)
{
    // Read before the model changes, because the change can move or clear the view's current
    // index.
    const int r = row(), c = col();
    m_model->setRows(qMax(rows, m_minimumRows));
    if (m_updating)
        return;
    restoreCurrent(r, c);
    noteCurrent();
}

void Grid::setCols(int cols)
{
    const int r = row(), c = col();
    m_model->setCols(cols);
    // A width of -1 marks a column whose width was never set.
    m_widths.resize(m_model->cols(), -1);
    if (m_updating)
        return;
    applyColumns();
    restoreCurrent(r, c);
    noteCurrent();
}

void Grid::setMinimumRows(int rows)
{
    m_minimumRows = qMax(1, rows);
    // Raising the minimum above the present rows goes through setRows and so ends a running feed;
    // lowering it removes no rows.
    if (m_model->rows() < m_minimumRows)
        setRows(m_minimumRows);
}

void Grid::setFixedCols(int cols)
{
    m_fixedCols = qMax(0, cols);
    if (!m_updating && col() < m_fixedCols)
        restoreCurrent(row(), m_fixedCols);
}

QString Grid::textMatrix(int row, int col) const
{
    // With m_fed at 51, asking for row 60 pulls 10 rows. A row past the end of the list drains the
    // feed and then reads as empty.
    m_model->pullTo(row);
    return m_model->text(row, col);
}

void Grid::setTextMatrix(int row, int col, const QString &text)
{
    // Without this the text would be dropped if the row did not exist yet, or could be overwritten
    // when the feed reached it.
    m_model->pullTo(row);
    m_model->setText(row, col, text);
}

void Grid::setRowFeed(RowFeed feed, int first)
{
    const int r = row(), c = col();
    // setRows ends the earlier feed and cuts the grid to its minimum, setFeed empties what is
    // left, and only then is the new feed asked. The qMax below matters because pull takes a
    // negative count as the whole list and does nothing for 0.
    m_model->setRows(m_minimumRows);
    m_model->setFeed(std::move(feed), m_minimumRows);
    m_model->pull(qMax(1, first));
    if (m_updating)
        return;
    restoreCurrent(r, c);
    noteCurrent();
}

bool Grid::feeding() const { return m_model->feeding(); }
void Grid::clear() { m_model->clearTexts(); }

void Grid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols())
        return;
    // Negative widths become 0, which keeps -1 free for "never set". During an update the width is
    // only stored, and endUpdate applies it.
    m_widths[col] = qMax(0, twips);
    if (m_updating)
        return;
    if (twips <= 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, forms::twips(twips));
    }
}

int Grid::colWidth(int col) const
{
    if (col < 0 || col >= cols())
        return 0;
    const int w = m_widths.at(col);
    // A width that was set reads back exactly, without the rounding to pixels: 1000 twips show as
    // 66 pixels but still read as 1000.
    return w >= 0 ? w : columnWidth(col) * 15;
}

void Grid::setColAlignment(int col, Qt::Alignment alignment) { m_model->setAlignment(col, alignment); }
Qt::Alignment Grid::colAlignment(int col) const { return m_model->alignment(col); }

int Grid::row() const
{
    // The view's current index cannot be relied on while the model is being reset.
    if (m_updating)
        return m_heldRow;
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int Grid::col() const
{
    if (m_updating)
        return m_heldCol;
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void Grid::setRow(int row)
{
    m_model->pullTo(row);
    if (row < 1 || row >= m_model->rows())
        return;
    if (m_updating) {
        m_heldRow = row;
        return;
    }
    // Without a current cell col() is 0; if that column is fixed, currentChanged moves on to the
    // first one that is not.
    setCurrentIndex(m_model->index(row - 1, qBound(0, col(), qMax(0, cols() - 1))));
}

void Grid::setCol(int col)
{
    if (col < m_fixedCols || col >= cols())
        return;
    if (m_updating) {
        m_heldCol = col;
        return;
    }
    // With data rows but no current cell, row() is 0 and qMax picks row 1.
    if (m_model->rows() > 1)
        setCurrentIndex(m_model->index(qMax(1, row()) - 1, col));
}

QRect Grid::cellRect() const
{
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return {};
    // visualRect counts from the viewport, which lies below the header, so the viewport's offset
    // is added.
    return visualRect(i).translated(viewport()->geometry().topLeft());
}

void Grid::beginUpdate()
{
    if (m_updating == 0) {
        // Both are read before m_updating rises, since row() and col() would then return the held
        // values themselves.
        m_heldRow = row();
        m_heldCol = col();
        m_model->beginQuiet();
    }
    ++m_updating;
}

void Grid::endUpdate()
{
    // Only the outermost call goes on, and a call without a beginUpdate is ignored. m_updating is
    // 0 from here, so row() and col() read the view again.
    if (m_updating == 0 || --m_updating > 0)
        return;
    m_model->endQuiet();
    applyColumns();
    // The reset has dropped the current cell. It comes back at the held position, which setRow and
    // setCol may have changed meanwhile, and noteCurrent signals only if it differs from the one
    // last signalled.
    restoreCurrent(m_heldRow, m_heldCol);
    noteCurrent();
}

void Grid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A click or a key that lands on a fixed column takes the first column after them.
    if (current.isValid() && current.column() < m_fixedCols && m_fixedCols < cols()) {
        // This call re-enters currentChanged with an allowed column, and that inner call does the
        // signalling. When every column is fixed there is nowhere to go, so the cell is accepted
        // as it is.
        setCurrentIndex(m_model->index(current.row(), m_fixedCols));
        return;
    }
    QTableView::currentChanged(current, previous);
    if (!m_updating)
        noteCurrent();
}

// Typing in the grid does not jump to a row starting with the letter.
void Grid::keyboardSearch(const QString &) {}

void Grid::applyColumns()
{
    for (int c = 0; c < cols(); ++c) {
        const int w = m_widths.value(c, -1);
        setColumnHidden(c, w == 0);
        // A column still at -1 keeps the width the view gives it.
        if (w > 0)
            setColumnWidth(c, forms::twips(w));
    }
}

// After the rows or columns changed, the current cell stays where it was when
// it still exists, or moves to the nearest cell that does.
void Grid::restoreCurrent(int row, int col)
{
    const int rows = m_model->rows();
    if (rows <= 1 || cols() == 0)
        return;
    const int first = qMin(m_fixedCols, cols() - 1);
    // With 10 rows left, a current row of 15 becomes row 9, model row 8; a row of 0 becomes row 1.
    // The column is kept out of the fixed ones unless all are fixed, when the last column is
    // taken.
    const QModelIndex i = m_model->index(qBound(1, row, rows - 1) - 1, qBound(first, col, cols() - 1));
    if (currentIndex() != i)
        setCurrentIndex(i);
}

void Grid::noteCurrent()
{
    const int r = row(), c = col();
    if (r == m_lastRow && c == m_lastCol)
        return;
    // Stored before the signal, so a handler that moves the current cell again is compared with
    // the new position.
    m_lastRow = r;
    m_lastCol = c;
    emit currentCellChanged();
}

} // namespace forms
