#include "DatePicker.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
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
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The combo-box look with its arrow; the calendar behind it is our own.
    setCalendarPopup(true);
    setDate(QDate::currentDate());
    lineEdit()->installEventFilter(this);
}

DatePicker::~DatePicker() = default;

void DatePicker::setValue(QDate value)
{
    if (value.isValid() && value >= minimumDate() && value <= maximumDate())
        setDate(value);
}

bool DatePicker::isDroppedDown() const
{
    return m_popup && m_popup->isVisible();
}

void DatePicker::dropDown()
{
    if (isDroppedDown() || !isEnabled() || isReadOnly() || !isVisible())
        return;
    if (!m_popup)
        m_popup = std::make_unique<CalendarPopup>(this);
    QCalendarWidget *calendar = m_popup->calendar;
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
    QPoint pos(box.left(), box.bottom() + 1);
    if (pos.y() + size.height() > area.bottom() + 1 && box.top() - size.height() >= area.top())
        pos.setY(box.top() - size.height());
    pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() + 1 - size.width())));
    m_popup->move(pos);

    m_popup->winId();
    if (QWindow *own = window()->windowHandle())
        m_popup->windowHandle()->setTransientParent(own);
    m_popup->show();
    m_popup->activateWindow();
    calendar->setFocus(Qt::PopupFocusReason);
}

void DatePicker::picked(QDate date)
{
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
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = hasFrame();
    option.subControls = QStyle::SC_All;
    return style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, pos, this) == QStyle::SC_ComboBoxArrow;
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_F4 && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_Down && mods == Qt::AltModifier)) {
        event->accept();
        dropDown();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onArrow(event->position().toPoint())) {
        event->accept();
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        dropDown();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the text selects the whole section under it: typing replaces it.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText())
        setSelectedSection(currentSection());
    return QDateEdit::eventFilter(watched, event);
}

} // namespace forms
