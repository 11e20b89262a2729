#pragma once

#include <QProxyStyle>

class QStyleOptionSlider;

namespace forms {

// The program's look: the desktop's style, with the few surfaces that are
// long and redrawn often (tool bars, scroll bars, grid headings) painted
// flat in the same palette colours. The standard drawing of those shades
// them with gradients and translucent lines, which the raster engine
// spreads over its thread pool; waking those threads costs more than the
// drawing itself (a maximised main window's tool bar took 3 ms a paint).
class Style : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

private:
    void drawScrollBar(const QStyleOptionSlider *bar, QPainter *painter, const QWidget *widget) const;
};

// Gives the application the program's look (once, after the application object exists).
void installStyle();

} // namespace forms
