/*
 * Runs one editing session at a time over a grid cell: open() remembers the cell and shows the
 * box, then commit(), cancel(), a scroll or a loss of focus ends it through hide(). m_open marks
 * the session and keeps the handlers from ending it twice.
 */
#include "CellEditor.h"

#include "Form.h"
#include "Grid.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace forms {

// The grid owns this object, while the box belongs to the grid's parent, so its geometry is in
// that parent's coordinates.
CellEditor::CellEditor(Form &form, Grid *grid, const QString &name)
    : QObject(grid), m_form(form), m_grid(grid), m_edit(new QLineEdit(grid->parentWidget()))
{
    m_edit->setObjectName(name);
    m_edit->setFrame(false);
    m_edit->setFont(grid->font());
    m_edit->hide();
    m_edit->installEventFilter(this);
    Form::setKeepsKeys(m_edit, false, true);
    form.onKeyDown(m_edit, [this](int &code, Qt::KeyboardModifiers) {
        if (code == key::Return) {
            code = 0;
            commit();
        } else if (code == key::Escape && m_keepsEscape) {
            code = 0;
            hide(true);
        }
    });
    connect(grid, &Grid::scrolled, this, [this] {
        if (m_open)
            hide(m_edit->hasFocus());
    });
}

void CellEditor::setKeepsEscape(bool keeps)
{
    m_keepsEscape = keeps;
    Form::setKeepsKeys(m_edit, keeps, true);
}

void CellEditor::setAcceptedText(std::function<std::optional<QString>(const QString &)> accepted)
{
    m_accepted = std::move(accepted);
}

void CellEditor::open()
{
    if (m_grid->row() < 1)
        return;
    // The cell is remembered so that commit() writes where the editing began, even if the grid's
    // current cell has moved since.
    m_row = m_grid->row();
    m_col = m_grid->col();
    // Scrolling comes before cellRect(), which would otherwise give the place before the scroll.
    m_grid->scrollTo(m_grid->currentIndex());
    const QRect cell = m_grid->cellRect();
    if (cell.isEmpty())
        return;
    m_edit->setGeometry(QRect(m_grid->mapTo(m_edit->parentWidget(), cell.topLeft()), cell.size()));
    m_edit->setText(m_grid->textMatrix(m_row, m_col));
    m_open = true;
    m_edit->show();
    m_edit->raise();
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->setCursorPosition(0);
    m_edit->selectAll();
}

void CellEditor::cancel()
{
    if (m_open)
        hide(m_edit->hasFocus());
}

void CellEditor::commit()
{
    if (!m_open)
        return;
    // Read before hide(), which clears the box.
    const std::optional<QString> text = m_accepted ? m_accepted(m_edit->text()) : std::optional(m_edit->text());
    if (text)
        m_grid->setTextMatrix(m_row, m_col, *text);
    hide(true);
    // Emitted last, when the box is closed and a listener may open it again.
    emit committed(m_row, m_col);
}

void CellEditor::hide(bool focusGrid)
{
    // Cleared first: moving the focus or hiding the box sends it a FocusOut, which eventFilter()
    // would otherwise answer with a second hide().
    m_open = false;
    if (focusGrid)
        m_grid->setFocus(Qt::OtherFocusReason);
    m_edit->hide();
    m_edit->clear();
}

bool CellEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut && m_open) {
        // Another window coming forward, or the box's own menu, is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The focus is already going elsewhere, so it is not pulled back to the grid.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            hide(false);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace forms
