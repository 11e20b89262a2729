#pragma once

#include <QDate>
#include <QDateEdit>
#include <memory>

namespace forms {

class CalendarPopup;

// A date box with a drop-down calendar, shown as "dd/MM/yyyy" unless another
// format is set.
//
// The date is typed section by section (day, month, year): the box reached
// with Tab has its first section selected, a click selects the section under
// it, what is typed replaces the selected section and moves on to the next,
// and the Up and Down keys step the section under the caret. Or it is picked in the calendar, which drops
// down from the arrow at the right of the box, from F4 or from Alt+Down. In the
// calendar the arrow keys and Page Up / Page Down move, Enter or a click picks
// the date, and Esc (or a click outside) closes it with the date unchanged.
// Every close of the calendar is signalled by closeUp(), whether a date was
// picked or not; a picked date is in value() by then.
//
// The calendar is a window of its own: the keys typed in it belong to it, and
// never reach the key handlers of the window that holds the box.
class DatePicker : public QDateEdit
{
    Q_OBJECT
    Q_PROPERTY(QDate value READ value WRITE setValue)
    Q_PROPERTY(QString customFormat READ customFormat WRITE setCustomFormat)
public:
    explicit DatePicker(QWidget *parent = nullptr);
    ~DatePicker() override;

    // The date in the box (its changes: dateChanged). Setting a date outside the allowed range, or an
    // invalid one, leaves the value as it was.
    QDate value() const { return date(); }
    void setValue(QDate value);

    // The format the date is shown and typed in (QDateTimeEdit's display format).
    QString customFormat() const { return displayFormat(); }
    void setCustomFormat(const QString &format) { setDisplayFormat(format); }

    // Opens the calendar on the box's date (nothing happens while the box is
    // disabled or read-only, or the calendar is already open).
    void dropDown();
    bool isDroppedDown() const;

signals:
    // The calendar has closed.
    void closeUp();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class CalendarPopup;
    bool onArrow(const QPoint &pos) const;
    void picked(QDate date);
    void calendarClosed();

    std::unique_ptr<CalendarPopup> m_popup;
};

} // namespace forms
