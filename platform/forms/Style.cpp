/*
 * Paints tool bar backgrounds, header sections and scroll bars as flat rectangles in palette
 * colours, and leaves every other element to the base style. Qt enters through drawControl or
 * drawComplexControl, and the latter passes scroll bars on to drawScrollBar. Only the painting is
 * replaced: the places of a scroll bar's parts still come from the base style. installStyle puts
 * all of this over the style in use at that moment.
 */
#include "Style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace forms {

namespace {

// Lines are filled rectangles: a drawn line is blended pixel by pixel.
void hline(QPainter *p, int x, int y, int width, const QColor &c) { p->fillRect(QRect(x, y, width, 1), c); }
void vline(QPainter *p, int x, int y, int height, const QColor &c) { p->fillRect(QRect(x, y, 1, height), c); }

// QRect's right and bottom are the last pixels inside, so the frame lies within r and adds nothing
// to its size. An empty rectangle is left out, since its right edge would fall before its left
// one.
void outline(QPainter *p, const QRect &r, const QColor &c)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    hline(p, r.left(), r.top(), r.width(), c);
    hline(p, r.left(), r.bottom(), r.width(), c);
    vline(p, r.left(), r.top(), r.height(), c);
    vline(p, r.right(), r.top(), r.height(), c);
}

// A factor of 140 divides the brightness by 1.4, so a window grey of 238 gives lines of 170.
QColor lineColour(const QPalette &pal) { return pal.window().color().darker(140); }

} // namespace

void Style::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                        const QWidget *widget) const
{
    switch (element) {
    case CE_ToolBar: {
        // The bar's face, and the line that parts it from what lies under it.
        const QRect r = option->rect;
        painter->fillRect(r, option->palette.window());
        hline(painter, r.left(), r.bottom(), r.width(), option->palette.window().color().darker(120));
        return;
    }
    case CE_HeaderSection: {
        const QRect r = option->rect;
        QColor face = option->palette.button().color();
        if (option->state & State_Sunken)
            face = face.darker(110);
        painter->fillRect(r, face);
        const QColor line = lineColour(option->palette);
        hline(painter, r.left(), r.bottom(), r.width(), line);
        vline(painter, r.right(), r.top(), r.height(), line);
        return;
    }
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void Style::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                               const QWidget *widget) const
{
    if (control == CC_ScrollBar) {
        // The cast gives null for an option of another type, and the base style then does the
        // drawing.
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            drawScrollBar(bar, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void Style::drawScrollBar(const QStyleOptionSlider *bar, QPainter *painter, const QWidget *widget) const
{
    const QPalette &pal = bar->palette;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QColor line = lineColour(pal);
    const QRect all = bar->rect;
    painter->fillRect(all, pal.window().color().darker(104));
    // The edge that faces the list.
    if (horizontal)
        hline(painter, all.left(), all.top(), all.width(), line);
    else
        vline(painter, all.left(), all.top(), all.height(), line);

    // Draws one arrow button. Asking proxy() for the rectangle keeps the painted button where the
    // style places it for the mouse as well.
    auto button = [&](SubControl part, PrimitiveElement arrow) {
        const QRect r = proxy()->subControlRect(CC_ScrollBar, bar, part, widget);
        if (!r.isValid())
            return;
        const bool pressed = (bar->activeSubControls & part) && (bar->state & State_Sunken);
        painter->fillRect(r, pressed ? pal.button().color().darker(115) : pal.button().color());
        outline(painter, r, line);
        // Copies only the common part of the option, such as state and palette, which is what an
        // arrow needs; the rectangle is then shrunk by 3 pixels a side to keep clear of the frame.
        QStyleOption o(*bar);
        o.rect = r.adjusted(3, 3, -3, -3);
        // With an empty range there is nothing to scroll, so the arrows look disabled, and the
        // slider below is not drawn at all.
        if (bar->minimum == bar->maximum)
            o.state &= ~State_Enabled;
        proxy()->drawPrimitive(arrow, &o, painter, widget);
    };
    if (bar->subControls & SC_ScrollBarSubLine)
        button(SC_ScrollBarSubLine, horizontal ? PE_IndicatorArrowLeft : PE_IndicatorArrowUp);
    if (bar->subControls & SC_ScrollBarAddLine)
        button(SC_ScrollBarAddLine, horizontal ? PE_IndicatorArrowRight : PE_IndicatorArrowDown);

    if ((bar->subControls & SC_ScrollBarSlider) && bar->minimum != bar->maximum) {
        QRect r = proxy()->subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        if (r.isValid()) {
            QColor face = pal.button().color();
            if ((bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken))
                face = face.darker(115);
            else if ((bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver))
                face = face.lighter(104);
            // Gives up one pixel on the side of the edge line drawn first, so the slider does not
            // cover it.
            r = horizontal ? r.adjusted(0, 1, 0, 0) : r.adjusted(1, 0, 0, 0);
            painter->fillRect(r, face);
            outline(painter, r, line);
        }
    }
}

// Only the old style's name is handed over: setStyle may delete the style it replaces, so the new
// one builds its own base from that name.
void installStyle()
{
    // The style the desktop gives (or Qt's own), under our few changes.
    QApplication::setStyle(new Style(QApplication::style()->name()));
}

} // namespace forms
