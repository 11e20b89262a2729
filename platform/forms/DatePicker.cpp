/*
 * Lets a date be typed digit by digit into the parts of a QDateEdit, or picked from a calendar of
 * its own. formatChanged() splits the display format into parts and the literals around them.
 * Typing goes into m_entry, a pending copy of the parts' texts that is shown without changing the
 * date, until finishEntry() turns it into a date or refuses it. Whatever steps, leaves or opens
 * the calendar therefore calls finishEntry() first. Formats with other kinds of parts are left to
 * Qt's own typing.
 */
#include "DatePicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

namespace forms {

// The drop-down calendar. It has no parent widget on purpose: a window's key
// handlers watch every widget inside the window (Esc and Enter go to its
// buttons first), and the keys typed in the calendar must reach the calendar.
// The picker owns it and deletes it with itself.
class CalendarPopup : public QWidget
{
public:
    explicit CalendarPopup(DatePicker *picker) : QWidget(nullptr, Qt::Popup), m_picker(picker)
    {
        setObjectName(QStringLiteral("DatePickerCalendar"));
        setAttribute(Qt::WA_WindowPropagation);
        setLocale(picker->locale());
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        calendar = new QCalendarWidget(this);
        calendar->setObjectName(QStringLiteral("Calendar"));
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setGridVisible(false);
        layout->addWidget(calendar);
        // A click on a day picks it; Enter (or a double click) picks the day under the cursor.
        QObject::connect(calendar, &QCalendarWidget::clicked, this, [this](QDate d) { m_picker->picked(d); });
        QObject::connect(calendar, &QCalendarWidget::activated, this, [this](QDate d) { m_picker->picked(d); });
    }

    QCalendarWidget *calendar = nullptr;

protected:
    // Runs however the popup closes, by a pick, Esc or a click outside, so the picker gets the
    // focus back and reports the closing in each case.
    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        m_picker->calendarClosed();
    }

private:
    DatePicker *m_picker;
};

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setCustomFormat(QStringLiteral("dd/MM/yyyy"));
    // The combo-box look with its arrow; the calendar behind it is our own.
    setCalendarPopup(true);
    setDate(QDate::currentDate());
    // Clicks in the text reach the inner line edit, not this widget, so they are caught by a
    // filter.
    lineEdit()->installEventFilter(this);
}

// Defined here, where CalendarPopup is a complete type, because destroying m_popup deletes one.
DatePicker::~DatePicker() = default;

// An invalid date or one outside the range is ignored, and typing in progress then goes on. An
// accepted date drops the pending entry first, or a later finishEntry() would put the typed date
// over it.
void DatePicker::setValue(QDate value)
{
    if (value.isValid() && value >= minimumDate() && value <= maximumDate()) {
        m_entry.reset();
        setRefusedLook(false);
        setDate(value);
    }
}

void DatePicker::setCustomFormat(const QString &format)
{
    // The pending texts are indexed by the old format's parts, so they cannot outlive it.
    m_entry.reset();
    setDisplayFormat(format);
    formatChanged();
}

void DatePicker::formatChanged()
{
    m_parts.clear();
    // There is one literal more than there are parts: literal i stands before part i and the last
    // one after them all. "dd/MM/yyyy" gives the parts dd, MM, yyyy and the literals "", "/", "/",
    // "".
    m_literals = {QString()};
    const QString format = displayFormat();
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        // Equal characters are taken as one run, so "dd" is one part and not two.
        int n = 1;
        while (i + n < format.size() && format.at(i + n) == c)
            ++n;
        const QString run = format.mid(i, n);
        i += n;
        if (!c.isLetter() && c != u'\'') {
            m_literals.last() += run;
            continue;
        }
        // After the pattern and section come the width to pad to, the most digits that can be
        // typed and the largest value. A "d" part pads to one digit but still takes two, as for
        // 31.
        Part part{run, QDateTimeEdit::NoSection, 0, 0, 0};
        if (run == QLatin1String("d") || run == QLatin1String("dd"))
            part = {run, QDateTimeEdit::DaySection, n, 2, 31};
        else if (run == QLatin1String("M") || run == QLatin1String("MM"))
            part = {run, QDateTimeEdit::MonthSection, n, 2, 12};
        else if (run == QLatin1String("yyyy"))
            part = {run, QDateTimeEdit::YearSection, 4, 4, 9999};
        if (part.section == QDateTimeEdit::NoSection) {
            // Names of months, times, quoted text: Qt's own typing handles those.
            m_parts.clear();
            m_literals.clear();
            return;
        }
        m_parts.append(part);
        m_literals.append(QString());
    }
}

// Starts from the present date, so parts the user does not touch keep their values. The part under
// the cursor becomes the current one.
DatePicker::Entry DatePicker::entryFromValue() const
{
    Entry e;
    for (const Part &part : m_parts) {
        e.text.append(date().toString(part.pattern));
        e.typing.append(false);
    }
    const QDateTimeEdit::Section under = currentSection();
    for (int i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].section == under)
            e.current = i;
    return e;
}

// The first change starts the entry and takes away the red of an earlier refusal. The reference is
// dead once finishEntry() has reset m_entry.
DatePicker::Entry &DatePicker::entry()
{
    if (!m_entry) {
        m_entry = entryFromValue();
        setRefusedLook(false);
    }
    return *m_entry;
}

// Returns false only for a character that is neither a digit nor a separator, which paste() takes
// as a sign that the text is no date.
bool DatePicker::typeChar(QChar c)
{
    if (c.isDigit() && c.unicode() < 128) {
        Entry &e = entry();
        const int i = e.current;
        // The first digit in a part replaces its old text; the following ones are appended.
        if (!e.typing[i]) {
            e.text[i].clear();
            e.typing[i] = true;
        }
        e.text[i] += c;
        const Part &part = m_parts[i];
        // A part ends as soon as no further digit could fit. As a day, 4 ends at once because 40 >
        // 31, while 3 waits for a possible 30 or 31. endPart() may reset the entry, so e is not
        // used after it.
        if (e.text[i].size() >= part.digits || e.text[i].toInt() * 10 > part.largest)
            endPart();
        else
            showEntry();
        return true;
    }
    // The usual separators count whatever the format uses. In "5/3/2024" the 5 already ends the
    // day, so the slash after it finds the month not yet typed and does nothing; in "1/3/2024" the
    // slash is what ends the day.
    const bool separator = c == u'/' || c == u'-' || c == u'.' || c == u' '
                           || std::any_of(m_literals.cbegin(), m_literals.cend(), [c](const QString &l) { return l.contains(c); });
    if (!separator)
        return false;
    // A separator ends a part being typed; right after a full part it is the
    // one that the box has already passed.
    if (m_entry && m_entry->typing[m_entry->current] && !m_entry->text[m_entry->current].isEmpty())
        endPart();
    return true;
}

void DatePicker::endPart()
{
    // The text is done once its last part is (which finishEntry pads like the others).
    if (m_entry->current + 1 < m_parts.size())
        moveToPart(m_entry->current + 1);
    else
        finishEntry();
}

void DatePicker::backspace()
{
    // Three cases: a selected part is emptied, a part being typed loses its last digit, and an
    // already empty one steps back and takes the last digit of the part before. In an empty first
    // part nothing changes.
    Entry &e = entry();
    int i = e.current;
    if (!e.typing[i] && !e.text[i].isEmpty()) {
        // The selected part goes as a whole.
        e.text[i].clear();
        e.typing[i] = true;
    } else if (!e.text[i].isEmpty()) {
        e.text[i].chop(1);
    } else if (i > 0) {
        e.current = --i;
        e.typing[i] = true;
        e.text[i].chop(1);
    }
    showEntry();
}

// Needs a pending entry. An index outside the parts is ignored, so Left in the first part stays
// there.
void DatePicker::moveToPart(int index)
{
    Entry &e = *m_entry;
    if (index < 0 || index >= m_parts.size())
        return;
    // The part being left is padded, "5" to "05" for dd. An empty one stays empty, which
    // finishEntry() later refuses.
    if (!e.text[e.current].isEmpty())
        e.text[e.current] = e.text[e.current].rightJustified(m_parts[e.current].width, u'0');
    e.typing[e.current] = false;
    e.current = index;
    showEntry();
}

void DatePicker::showEntry()
{
    const Entry &e = *m_entry;
    QString text = m_literals.value(0);
    int start = 0;
    for (int i = 0; i < m_parts.size(); ++i) {
        // The current part's offset is noted while the text is put together, since the parts
        // before it may be shorter than their full width.
        if (i == e.current)
            start = int(text.size());
        text += e.text[i] + m_literals.value(i + 1);
    }
    const int length = int(e.text[e.current].size());
    QLineEdit *edit = lineEdit();
    // The line edit's signals are held back so that QDateEdit does not take half-typed text as
    // input of its own.
    const QSignalBlocker quiet(edit);
    edit->setText(text);
    // While a part is being typed the cursor stands behind its digits; otherwise the part is
    // selected, showing that the next digit replaces it.
    if (e.typing[e.current])
        edit->setCursorPosition(start + length);
    else
        edit->setSelection(start, length);
}

// Returns false only when a pending text was refused; with nothing pending it is true, so callers
// may call it freely.
bool DatePicker::finishEntry()
{
    if (!m_entry)
        return true;
    // Copied and reset before setDate(), so that anything the change sets off finds no pending
    // entry and cannot finish it again.
    const Entry e = *m_entry;
    m_entry.reset();
    QString text = m_literals.value(0);
    bool complete = true;
    for (int i = 0; i < m_parts.size(); ++i) {
        // One empty part refuses the whole date. Short parts are padded, not completed: the year
        // "24" becomes 0024, not 2024, and must then pass the minimum date like any other.
        // 31/02/2024 fails in fromString().
        complete = complete && !e.text[i].isEmpty();
        text += e.text[i].rightJustified(m_parts[i].width, u'0') + m_literals.value(i + 1);
    }
    const QDate typed = complete ? QDate::fromString(text, displayFormat()) : QDate();
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate()) {
        setDate(typed);
        selectPart(e.current);
        return true;
    }
    // Never another date than the one typed: the last good one stays, and says so.
    QApplication::beep();
    setDate(date()); // shows it again
    setRefusedLook(true);
    selectPart(0);
    return false;
}

void DatePicker::selectPart(int index)
{
    // Without the focus no section is selected, as when finishEntry() runs while the focus is
    // leaving.
    if (hasFocus() && index >= 0 && index < m_parts.size())
        setSelectedSection(m_parts[index].section);
}

void DatePicker::setRefusedLook(bool on)
{
    if (on == m_refused)
        return;
    m_refused = on;
    if (on) {
        QPalette red;
        red.setColor(QPalette::Text, QColor(0xc0, 0, 0));
        lineEdit()->setPalette(red);
    } else {
        // An empty palette lets the line edit inherit its colours again.
        lineEdit()->setPalette(QPalette());
    }
}

void DatePicker::paste(const QString &text)
{
    // Pasted over the whole date, as if typed from its first part.
    m_entry.reset();
    // The fresh entry holds the present date, so a shorter text changes only the parts it reaches:
    // "12" in dd/MM/yyyy sets the day and keeps the month and year.
    Entry &e = entry();
    e.current = 0;
    for (const QChar c : text.trimmed()) {
        // The last digit of the year finishes the entry inside typeChar(), so a time after the
        // date is never read.
        if (!m_entry)
            break; // the text is done; what follows is not part of the date
        if (!typeChar(c)) {
            // The entry still exists here, because typeChar() returns false without finishing it.
            // Emptying one part is enough to have it refused.
            m_entry->text[0].clear(); // no date: refused below
            break;
        }
    }
    finishEntry();
}

QValidator::State DatePicker::validate(QString &input, int &pos) const
{
    if (!typesDigits())
        return QDateEdit::validate(input, pos);
    // There is no Intermediate state: half-typed text is kept in m_entry, so a text judged here is
    // either a whole date in range or wrong.
    const QDate d = QDate::fromString(input, displayFormat());
    return d.isValid() && d >= minimumDate() && d <= maximumDate() ? QValidator::Acceptable : QValidator::Invalid;
}

void DatePicker::fixup(QString &input) const
{
    // A text that is no date is never turned into a near one.
    if (!typesDigits())
        QDateEdit::fixup(input);
}

bool DatePicker::isDroppedDown() const
{
    return m_popup && m_popup->isVisible();
}

void DatePicker::dropDown()
{
    if (isDroppedDown() || !isEnabled() || isReadOnly() || !isVisible())
        return;
    // Finished first so that the calendar opens on the date just typed. After a refusal it still
    // opens, on the last good date.
    finishEntry();
    if (!m_popup)
        m_popup = std::make_unique<CalendarPopup>(this);
    QCalendarWidget *calendar = m_popup->calendar;
    // The range is set before the selection, since the popup is reused and a range from an earlier
    // opening could exclude the date.
    calendar->setDateRange(minimumDate(), maximumDate());
    calendar->setSelectedDate(date());
    calendar->setCurrentPage(date().year(), date().month());
    m_popup->setFont(font());
    m_popup->adjustSize();

    // Below the box, or above it where the screen ends; never off the screen's sides.
    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(box.topLeft(), m_popup->size());
    const QSize size = m_popup->size();
    // QRect's bottom() and right() are the last pixels inside, hence the + 1. With a screen ending
    // at 1079, a box ending at 1000 and a popup 200 high, 1001 + 200 > 1080 moves it above if
    // there is room; otherwise it stays below.
    QPoint pos(box.left(), box.bottom() + 1);
    if (pos.y() + size.height() > area.bottom() + 1 && box.top() - size.height() >= area.top())
        pos.setY(box.top() - size.height());
    // The inner qMax keeps the bounds in order for a popup wider than the screen, which then
    // starts at the left edge.
    pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() + 1 - size.width())));
    m_popup->move(pos);

    // Creates the native window now; before the first show windowHandle() would be null. Having no
    // parent widget, the popup is tied to the picker's window by the transient parent instead.
    m_popup->winId();
    if (QWindow *own = window()->windowHandle())
        m_popup->windowHandle()->setTransientParent(own);
    m_popup->show();
    m_popup->activateWindow();
    calendar->setFocus(Qt::PopupFocusReason);
}

void DatePicker::picked(QDate date)
{
    // Set before hiding, because hiding leads to closeUp() and its listeners should already read
    // the new date.
    setValue(date);
    if (m_popup)
        m_popup->hide();
}

void DatePicker::calendarClosed()
{
    setFocus(Qt::PopupFocusReason);
    emit closeUp();
}

bool DatePicker::onArrow(const QPoint &pos) const
{
    // The box is drawn like an editable combo box, so the style is asked with the same kind of
    // option where its arrow lies.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = hasFrame();
    option.subControls = QStyle::SC_All;
    return style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, pos, this) == QStyle::SC_ComboBoxArrow;
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is dropped so that Alt+Down on the keypad opens the calendar too. This is
    // tested before the switch, where Down would step the date.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_F4 && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_Down && mods == Qt::AltModifier)) {
        event->accept();
        dropDown();
        return;
    }
    if (typesDigits() && !isReadOnly()) {
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            paste(QGuiApplication::clipboard()->text());
            return;
        }
        switch (event->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            event->accept();
            backspace();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // With an entry pending the arrows move between its parts; without one Qt moves
            // between the sections itself.
            if (m_entry) {
                event->accept();
                moveToPart(m_entry->current + (event->key() == Qt::Key_Left ? -1 : 1));
                return;
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The typed text is done before the box steps or moves; a refused one is all that happens.
            if (!finishEntry()) {
                event->accept();
                return;
            }
            break;
        default:
            // Ctrl and Alt combinations go on to QDateEdit. Other printable keys end here, even
            // those typeChar() refuses, so a letter never gets into the text.
            if (!event->text().isEmpty() && event->text().at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
                event->accept();
                for (const QChar c : event->text())
                    typeChar(c);
                return;
            }
            break;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void DatePicker::wheelEvent(QWheelEvent *event)
{
    // A step must start from the typed date; if that was refused, the wheel does nothing more.
    if (!finishEntry()) {
        event->accept();
        return;
    }
    QDateEdit::wheelEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    // Leaving cannot be held up, so the result is not looked at: a refused text gives way to the
    // last good date.
    finishEntry();
    QDateEdit::focusOutEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onArrow(event->position().toPoint())) {
        event->accept();
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        // Handled before QDateEdit sees the press, which would open Qt's own calendar.
        dropDown();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && typesDigits()) {
        if (event->type() == QEvent::MouseButtonPress)
            finishEntry(); // a click ends the typing; it then selects the part under it
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
            if (!isReadOnly())
                paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
            // The release is swallowed even when read-only, so that the line edit does not insert
            // the selection itself, past the parts.
            return true;
        }
    }
    // A click in the text selects the whole section under it: typing replaces it.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText())
        setSelectedSection(currentSection());
    return QDateEdit::eventFilter(watched, event);
}

} // namespace forms
