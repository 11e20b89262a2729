#pragma once

#include <QDate>
#include <QDateEdit>
#include <memory>
#include <optional>

namespace forms {

class CalendarPopup;

// A date box with a drop-down calendar, shown as "dd/MM/yyyy" unless another
// format is set.
//
// The date is typed section by section (day, month, year): the box reached
// with Tab has its first section selected, a click selects the section under
// it, what is typed replaces the selected section and moves on to the next
// once the section is full (a separator typed ends it sooner, "1/2/2013"),
// Backspace takes back the last digit, and the Up and Down keys step the
// section under the caret. The digits are only gathered while they are typed:
// the date changes once the text is done (its last section typed, or the box
// left, the calendar opened, a section stepped) and only to exactly the date
// the text spells. Text that spells no date (31/02/2013, 00/13/2013, a
// section left empty) is refused with a beep: the box shows its last good
// date again, in red until the next date, with its first section selected.
// Pasted text is taken as if it had been typed over the whole date. Or it is picked in the calendar, which drops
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
    void setCustomFormat(const QString &format);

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
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Edits that reach the text some other way (the context menu, a middle
    // click, a drop) are taken only when they leave exactly a valid date.
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    friend class CalendarPopup;
    bool onArrow(const QPoint &pos) const;
    void picked(QDate date);
    void calendarClosed();

    // One numeric part of the format: "d", "dd", "M", "MM" or "yyyy".
    struct Part
    {
        QString pattern;
        QDateTimeEdit::Section section;
        int width; // padded to this many digits
        int digits; // at most this many digits
        int largest; // a first digit that leads past this ends the part at once
    };
    // The digits being typed, part by part, before they make a date.
    struct Entry
    {
        QStringList text;
        QList<bool> typing; // the part takes digits after its own; otherwise the next digit replaces it
        int current = 0;
    };

    void formatChanged();
    bool typesDigits() const { return !m_parts.isEmpty(); }
    Entry entryFromValue() const;
    Entry &entry();
    bool typeChar(QChar c);
    void backspace();
    void moveToPart(int index);
    void endPart();
    void showEntry();
    // Ends the typing: the date the text spells, or a refusal. False when refused.
    bool finishEntry();
    void selectPart(int index);
    void setRefusedLook(bool on);
    void paste(const QString &text);

    std::unique_ptr<CalendarPopup> m_popup;
    QList<Part> m_parts; // empty when the format has other sections: then Qt types it
    QStringList m_literals; // the text around the parts: one more than the parts
    std::optional<Entry> m_entry;
    bool m_refused = false;
};

} // namespace forms
