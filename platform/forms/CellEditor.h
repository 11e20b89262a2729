#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace forms {

class Form;
class Grid;

// A borderless text box laid over the current cell of a grid while that cell
// is edited. Opened, it covers the cell exactly, holds the cell's text (all of
// it selected) and has the focus. Enter writes what it holds into the cell and
// hides it; losing the focus, or a scroll of the grid, hides it and drops what
// was typed, the cell keeping its text. Esc either hides it the same way or, by
// default, goes on to the window's cancel button. Only Enter changes a cell.
//
// The box is an ordinary control of the window: the window's key handling
// sees its keys first (an apostrophe filter applies in it too), and a window
// may add a key filter of its own to it with Form::onKeyPress.
class CellEditor : public QObject
{
    Q_OBJECT
public:
    // Builds the hidden box (objectName `name`) beside `grid`, in the grid's
    // parent, and installs its keys in `form`. Build it in the window's build().
    CellEditor(Form &form, Grid *grid, const QString &name);

    QLineEdit *edit() const { return m_edit; }
    bool isOpen() const { return m_open; }

    // Lays the box over the grid's current cell (scrolled into view first).
    void open();
    // Hides the box and drops its text; the cell keeps its own.
    void cancel();

    // Esc in the box: true hides it and keeps the window open; false (the
    // default) leaves Esc to the window's cancel button.
    void setKeepsEscape(bool keeps);

    // What Enter writes into the cell, from the box's text: the text as it
    // stands unless this is set; a result without a value leaves the cell as
    // it was (the box still hides).
    void setAcceptedText(std::function<std::optional<QString>(const QString &typed)> accepted);

signals:
    // Enter hid the box (whether or not the cell's text changed).
    void committed(int row, int col);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commit();
    void hide(bool focusGrid);

    Form &m_form;
    Grid *m_grid;
    QLineEdit *m_edit;
    bool m_open = false;
    bool m_keepsEscape = false;
    int m_row = 0, m_col = 0;
    std::function<std::optional<QString>(const QString &)> m_accepted;
};

} // namespace forms
