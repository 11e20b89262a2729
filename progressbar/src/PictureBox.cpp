/*
 * Paints the bar inside its frame and turns Qt's key and mouse events into the owner's signals.
 * Signal arguments are local variables passed by reference, so a directly connected slot has
 * changed them by the time emit returns. Only the key handlers look at them again, to see whether
 * the host set one to 0.
 */
#include "PictureBox.h"

#include "ProgressBarPrivate.h"
#include "WindowsInput.h"

#include <velubar/ProgressBar.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velubar {

PictureBox::PictureBox(ProgressBar *owner) : QFrame(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("Picture1"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt does not clear the background first, so the painting has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const QRect inner = contentsRect();
    QPainter painter(this);
    // The clip is set before the origin moves because inner is in widget coordinates; with a
    // 2-pixel frame, the other order would start it at 4.
    painter.setClipRect(inner);
    painter.translate(inner.topLeft());
    m_owner->d->paint(painter, inner.width(), inner.height());
}

// A key the host cancels (its code or character set to 0) stays here; any
// other key goes on to the parent windows, as keys a widget does not use do.
void PictureBox::keyPressEvent(QKeyEvent *event)
{
    bool cancelled = false;
    short keyCode = windowsKeyCode(event);
    if (keyCode != 0) {
        short shift = windowsShiftState(event->modifiers());
        emit m_owner->KeyDown(keyCode, shift);
        cancelled = keyCode == 0;
    }
    // This runs even if KeyDown was cancelled, and one cancelled character is enough to keep the
    // whole event here.
    for (const QChar c : event->text()) {
        short keyAscii = short(c.unicode());
        // A character that is already 0 would look like a cancelled one.
        if (keyAscii == 0)
            continue;
        emit m_owner->KeyPress(keyAscii);
        cancelled = cancelled || keyAscii == 0;
    }
    event->setAccepted(cancelled);
}

void PictureBox::keyReleaseEvent(QKeyEvent *event)
{
    short keyCode = windowsKeyCode(event);
    // A held key repeats KeyDown but raises KeyUp once, at the real release.
    if (event->isAutoRepeat() || keyCode == 0) {
        event->ignore();
        return;
    }
    short shift = windowsShiftState(event->modifiers());
    emit m_owner->KeyUp(keyCode, shift);
    event->setAccepted(keyCode == 0);
}

void PictureBox::raiseMouse(void (ProgressBar::*signal)(short &, short &, float &, float &), short button,
                            QMouseEvent *e)
{
    short shift = windowsShiftState(e->modifiers());
    // Positions count from inside the frame, the same origin paintEvent() draws from.
    const QPointF inner = e->position() - contentsRect().topLeft();
    float x = float(inner.x());
    float y = float(inner.y());
    (m_owner->*signal)(button, shift, x, y);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const short button = windowsButton(event->button());
    if (button == 0)
        return event->ignore();
    raiseMouse(&ProgressBar::MouseDown, button, event);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click raises DblClick in place of MouseDown,
    // and its release no Click.
    if (event->button() != Qt::LeftButton)
        return mousePressEvent(event);
    // A left double click raises MouseDown, MouseUp, Click, DblClick, MouseUp; this flag holds
    // back the second Click.
    m_secondClick = true;
    emit m_owner->DblClick();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const short button = windowsButton(event->button());
    if (button == 0)
        return event->ignore();
    raiseMouse(&ProgressBar::MouseUp, button, event);
    // Decided before the flag is cleared below. A release outside the widget raises MouseUp but no
    // Click.
    const bool click = event->button() == Qt::LeftButton && !m_secondClick && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_secondClick = false;
    if (click)
        emit m_owner->Click();
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    // A move has no button of its own, so the buttons held down are passed.
    raiseMouse(&ProgressBar::MouseMove, windowsButtons(event->buttons()), event);
}

} // namespace velubar
