/*
 * Implements the ProgressBar control: its properties, their saving and loading, and the drawing of
 * bar and text. Values live in ProgressBarPrivate, except font, frame style and the two OLE modes,
 * which live on its PictureBox. Setters check, store, announce the change and have the picture
 * redrawn, and they throw PropertyError to refuse a value. Writes by name come through
 * putProperty, which converts the value and learns of a refusal from flags set by guarded.
 * ReadProperties and WriteProperties bypass the setters and must agree on defaults, because a
 * value equal to its default is not saved.
 */
#include <velubar/ProgressBar.h>

#include "PictureBox.h"
#include "ProgressBarPrivate.h"
#include "Server.h"

#include <velubar/frmAbout.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QMetaProperty>
#include <QPainter>
#include <QResizeEvent>

#include <cfloat>
#include <cmath>

namespace velubar {

namespace {

// members() exposes the whole table and member() searches it by number. It has static storage, so
// spans and pointers into it stay valid for the program's life.
constexpr Member memberTable[] = {
    {"BackColor", Member::Property, 0x68030007,
     " Returns/sets the background color used to display text and graphics in an object."},
    {"ForeColor", Member::Property, 0x68030006,
     " Returns/sets the foreground color used to display text and graphics in an object."},
    {"Font", Member::Property, DispidFont, "Returns a Font object."},
    {"Value", Member::Property, 0x68030005, "Returns/sets a number that specifies the value of the ProgressBar control."},
    {"Min", Member::Property, 0x68030004, "Returns or sets the ProgressBar control's minimum value."},
    {"Max", Member::Property, 0x68030003, "Returns or sets the ProgressBar control's maximum value."},
    {"Orientation", Member::Property, 0x68030002,
     "Returns or sets a value that determines the orientation (horizontal or vertical) of the object."},
    {"BarText", Member::Property, 0x68030001, "Returns or sets the text of Progress Bar control."},
    {"BorderStyle", Member::Property, 0x68030000, "Returns/sets the border style for an object."},
    {"Refresh", Member::Method, 0x6003000D, "Forces a complete repaint of a object."},
    {"ShowAbout", Member::Method, DispidAboutBox, "Display the copyright dialog."},
    {"Click", Member::Event, 1, "Occurs when the user presses and then releases a mouse button over an object."},
    {"DblClick", Member::Event, 2,
     " Occurs when the user presses and releases a mouse button and then presses and releases it again over an object."},
    {"KeyDown", Member::Event, 3, "Occurs when the user presses a key while an object has the focus."},
    {"KeyPress", Member::Event, 4, "Occurs when the user presses and releases an ANSI key."},
    {"KeyUp", Member::Event, 5, "Occurs when the user releases a key while an object has the focus."},
    {"MouseDown", Member::Event, 6, "Occurs when the user presses the mouse button while an object has the focus."},
    {"MouseMove", Member::Event, 7, "Occurs when the user moves the mouse."},
    {"MouseUp", Member::Event, 8, "Occurs when the user releases the mouse button while an object has the focus."},
};

constexpr int NewWidth = 258;
constexpr int NewHeight = 28;
// These defaults are used by setDefaults, by ReadProperties for missing entries and by
// WriteProperties to decide what to leave out. Changing one also changes what an already saved bag
// without that entry means.
constexpr float DefaultValue = 50;
constexpr float DefaultMin = 0;
constexpr float DefaultMax = 100;
// OLE colours are laid out as 0x00BBGGRR, so this is pure blue, not red.
constexpr quint32 DefaultForeColor = 0xFF0000;
const QString DefaultBarText = QStringLiteral("%");

// A bar edge: rounded half to even, kept inside 0..limit.
int edge(float position, int limit)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const float rounded = std::nearbyint(position);
    // Written as a negation so that NaN, which fails every comparison, also ends at 0.
    if (!(rounded > 0))
        return 0;
    // Tested before the conversion, since turning infinity or a huge float into an int is
    // undefined.
    if (rounded >= float(limit))
        return limit;
    return int(rounded);
}

bool fitsInteger(int value)
{
    return value >= -32768 && value <= 32767;
}

} // namespace

// Runs while ProgressBar's d is still being initialised, so PictureBox's constructor gets a
// control whose QWidget base exists but whose d cannot be used yet.
ProgressBarPrivate::ProgressBarPrivate(ProgressBar *q) : q(q), picture(new PictureBox(q)) {}

// Writes the fields directly instead of calling the setters: there are no range checks, and the
// orientation is reset without swapping width and height.
void ProgressBarPrivate::setDefaults()
{
    backColor = SystemButtonFace;
    foreColor = DefaultForeColor;
    value = DefaultValue;
    min = DefaultMin;
    max = DefaultMax;
    orientation = ProgressBar::oOrientationHorizontal;
    barText = DefaultBarText;
    picture->setFont(QApplication::font());
    picture->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picture->oleDragMode = 0;
    picture->oleDropMode = 0;
    picture->update();
}

// In most setters this runs after the new value is stored but before Refresh, so a slot reads the
// new value while the old picture is still on screen.
void ProgressBarPrivate::changed(const char *name)
{
    emit q->propertyChanged(QString::fromLatin1(name));
}

// Turns a PropertyError into the refused flag, so that it does not travel through Qt's meta-object
// call. putProperty reads the flag and returns a code; for other callers the warning is the only
// sign. Being a template defined here, it can be used only from this file.
template<typename Setter> void ProgressBarPrivate::guarded(Setter setter)
{
    try {
        setter();
    } catch (const PropertyError &) {
        refused = true;
        if (!byName)
            qWarning("velubar: ProgressBar refused a property value (error 380) and kept the one it had");
    }
}

// The result is not clamped: with Min 0 and Max 100, a Value of 150 gives 1.5. The text then shows
// 150, while edge() keeps the bar inside the control.
float ProgressBarPrivate::fraction() const
{
    // Needed before the empty-range test, where NaN >= max would be false and give 0 instead of
    // NaN.
    if (std::isnan(value))
        return NAN;
    // An empty range has no inside: nothing below Max, everything from Max on.
    if (min == max)
        return value >= max ? 1.0f : 0.0f;
    // A loaded bag may hold Min above Max, and the division still works: Min 100, Max 0 and Value
    // 25 give -75 / -100 = 0.75.
    const float reached = value - min;
    const float range = max - min;
    return reached / range;
}

QString ProgressBarPrivate::text(float fraction) const
{
    const float percent = fraction * 100.0f;
    // Without a meaningful percentage only BarText is shown.
    if (std::isnan(percent))
        return barText;
    if (std::isinf(percent))
        return (percent > 0 ? QStringLiteral("\u221E") : QStringLiteral("-\u221E")) + barText;
    // Value 1 in the range 0 to 8 gives 12.5, which becomes 13.
    float whole = std::round(percent);
    if (whole == 0)
        whole = 0; // no "-0"
    return QString::number(double(whole), 'f', 0) + barText;
}

// Draws into the rectangle from (0, 0) to width and height. The two fills meet at one edge and
// together cover it completely, so no separate background fill is needed.
void ProgressBarPrivate::paint(QPainter &painter, int width, int height) const
{
    const QPalette &palette = picture->palette();
    // Palette colours are set first so that both colours are defined even where translateOleColor
    // leaves its output alone.
    QColor back = palette.color(QPalette::Button);
    QColor fore = palette.color(QPalette::Highlight);
    translateOleColor(backColor, palette, &back);
    translateOleColor(foreColor, palette, &fore);

    const float frac = fraction();
    const QString shown = text(frac);
    const QFontMetricsF metrics(picture->font());
    // Sizes and position are rounded to whole pixels. Text wider than the control gets a negative
    // left edge and is cut equally at both ends, give or take the rounding.
    const float textWidth = std::nearbyint(float(metrics.horizontalAdvance(shown)));
    const float textHeight = std::nearbyint(float(metrics.height()));
    const QPointF topLeft(std::nearbyint((float(width) - textWidth) / 2),
                          std::nearbyint((float(height) - textHeight) / 2));
    // drawText with a point places the baseline there, not the top of the text, hence the added
    // ascent.
    const QPointF baseline = topLeft + QPointF(0, metrics.ascent());

    // NaN draws an empty bar. An infinite fraction is left as it is, because edge() limits it.
    const float reached = std::isnan(frac) ? 0.0f : frac;
    QRect bar, rest;
    if (orientation == ProgressBar::oOrientationHorizontal) {
        // With width 258 and fraction 0.5 the edge is 129: the bar covers columns 0 to 128 and the
        // rest starts at 129.
        const int right = edge(float(width) * reached, width);
        bar = QRect(0, 0, right, height);
        rest = QRect(right, 0, width - right, height);
    } else {
        // A vertical bar grows from the bottom, so the top edge is computed from the part not
        // reached. With height 258 and fraction 0.25 it is 193.5, rounded to 194, leaving a bar 64
        // high. Every orientation number other than horizontal is drawn this way.
        const int top = edge((1.0f - reached) * float(height), height);
        bar = QRect(0, top, width, height - top);
        rest = QRect(0, 0, width, top);
    }

    // Each rectangle is filled with its colour and shows the part of the text
    // that falls inside it in the other colour.
    painter.setFont(picture->font());
    const struct { QRect rect; QColor fill; QColor ink; } passes[] = {{bar, fore, back}, {rest, back, fore}};
    for (const auto &pass : passes) {
        // At 0 or 100 percent one of the two rectangles is empty.
        if (pass.rect.isEmpty())
            continue;
        // The clip must be undone after each pass: the second one intersects with the clip in
        // force, and with the first still set nothing would be left. Intersecting also respects a
        // clip the caller has set.
        painter.save();
        painter.setClipRect(pass.rect, Qt::IntersectClip);
        painter.fillRect(pass.rect, pass.fill);
        painter.setPen(pass.ink);
        // Both passes use the same baseline, so a letter crossed by the edge joins up exactly.
        painter.drawText(baseline, shown);
        painter.restore();
    }
}

ProgressBar::ProgressBar(QWidget *parent) : QWidget(parent), d(std::make_unique<ProgressBarPrivate>(this))
{
    server::instanceCreated();
    // Focus given to the control goes to the picture, which is the widget that handles the keys.
    setFocusProxy(d->picture);
    d->setDefaults();
    resize(NewWidth, NewHeight);
    // A hidden widget gets its resize event only when shown, so the picture is sized by hand here.
    d->picture->setGeometry(rect());
}

// Balances instanceCreated in the constructor. The body runs before d is destroyed.
ProgressBar::~ProgressBar()
{
    server::instanceDestroyed();
}

std::span<const Member> ProgressBar::members()
{
    return memberTable;
}

// Returns null for an unknown number; otherwise the pointer leads into the static table and must
// not be deleted.
const Member *ProgressBar::member(std::int32_t dispid)
{
    for (const Member &m : memberTable)
        if (m.dispid == dispid)
            return &m;
    return nullptr;
}

quint32 ProgressBar::backColor() const
{
    return d->backColor;
}

// The check comes before the store, so a refused colour leaves the control as it was and sends no
// signal. The other throwing setters keep the same order.
void ProgressBar::setBackColor(quint32 oleColor)
{
    if (!isOleColor(oleColor))
        throw PropertyError();
    d->backColor = oleColor;
    d->changed("BackColor");
    Refresh();
}

quint32 ProgressBar::foreColor() const
{
    return d->foreColor;
}

void ProgressBar::setForeColor(quint32 oleColor)
{
    if (!isOleColor(oleColor))
        throw PropertyError();
    d->foreColor = oleColor;
    d->changed("ForeColor");
    Refresh();
}

QFont ProgressBar::textFont() const
{
    return d->picture->font();
}

// The picture's own font is the only copy; there is no field for it in ProgressBarPrivate.
void ProgressBar::setTextFont(const QFont &font)
{
    d->picture->setFont(font);
    d->changed("Font");
    Refresh();
}

float ProgressBar::value() const
{
    return d->value;
}

// Values outside Min to Max are accepted and kept. Since this never throws, it has no guarded
// counterpart among the write methods below.
void ProgressBar::setValue(float value)
{
    d->value = value;
    d->changed("Value");
    Refresh();
}

float ProgressBar::min() const
{
    return d->min;
}

// Min may equal Max but not exceed it. To move the range from 0..100 up to 200..300, set Max
// first, since Min 200 would be refused while Max is 100.
void ProgressBar::setMin(float min)
{
    if (min > d->max)
        throw PropertyError();
    d->min = min;
    d->changed("Min");
    Refresh();
}

float ProgressBar::max() const
{
    return d->max;
}

// The mirror of setMin: to move the range below the current Min, lower Min first.
void ProgressBar::setMax(float max)
{
    if (d->min > max)
        throw PropertyError();
    d->max = max;
    d->changed("Max");
    Refresh();
}

ProgressBar::OrientationType ProgressBar::orientation() const
{
    return OrientationType(d->orientation);
}

void ProgressBar::setOrientation(OrientationType orientation)
{
    // Saved as a 16-bit integer: a value that could not be saved is refused.
    if (!fitsInteger(orientation))
        throw PropertyError();
    // Only a change between horizontal and anything else swaps the sides, for example 258 x 28 to
    // 28 x 258. Going from one non-horizontal number to another does not.
    const bool wasVertical = d->orientation != oOrientationHorizontal;
    // Stored before the resize, so a repaint it causes already uses the new orientation.
    d->orientation = orientation;
    if (wasVertical != (orientation != oOrientationHorizontal)) {
        const QSize old = size();
        resize(old.height(), old.width());
        // Hidden, the control hears of its new size only when shown.
        d->picture->setGeometry(rect());
        if (size() == old) // square: no resize to repaint it
            d->picture->update();
    }
    d->changed("Orientation");
}

QString ProgressBar::barText() const
{
    return d->barText;
}

void ProgressBar::setBarText(const QString &text)
{
    d->barText = text;
    d->changed("BarText");
    Refresh();
}

// Derived from the picture's frame, so there is no stored style that could drift from what is
// drawn.
ProgressBar::MyBorderStyle ProgressBar::borderStyle() const
{
    return d->picture->frameShape() == QFrame::NoFrame ? None : Fixed;
}

void ProgressBar::setBorderStyle(MyBorderStyle style)
{
    if (style != None && style != Fixed)
        throw PropertyError();
    // QFrame updates itself when its style changes, so no Refresh follows.
    d->picture->setFrameStyle(style == None ? QFrame::NoFrame : QFrame::WinPanel | QFrame::Sunken);
    d->changed("BorderStyle");
}

// repaint() draws at once, where update() would wait for the event loop. A host that sets Value in
// a long loop therefore sees the bar move.
void ProgressBar::Refresh()
{
    d->picture->repaint();
}

void ProgressBar::ShowAbout()
{
    frmAbout box(this);
    box.exec();
}

// Finds the property regardless of case, converts the value to its declared type and returns an
// OLE result code. Conversion errors are returned before any setter runs.
int ProgressBar::putProperty(const QString &name, const QVariant &value)
{
    const QMetaObject &meta = staticMetaObject;
    // Starting at propertyOffset leaves out the properties inherited from QWidget.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (name.compare(QLatin1String(property.name()), Qt::CaseInsensitive) != 0)
            continue;
        QVariant converted = value;
        bool ok = true;
        if (property.isEnumType()) {
            // Only the int range is checked here; whether the number is acceptable is left to the
            // setter.
            const qlonglong n = value.toLongLong(&ok);
            if (!ok || n < INT_MIN || n > INT_MAX)
                return ok ? Disp_E_Overflow : Disp_E_TypeMismatch;
            converted = QVariant::fromValue(int(n));
        } else if (property.metaType() == QMetaType::fromType<float>()) {
            const double n = value.toDouble(&ok);
            if (!ok)
                return Disp_E_TypeMismatch;
            // Infinity and NaN pass through. A finite 1e39, too large for a float, is an overflow.
            if (std::isfinite(n) && std::fabs(n) > FLT_MAX)
                return Disp_E_Overflow;
            converted = QVariant::fromValue(float(n));
        } else if (property.metaType() == QMetaType::fromType<quint32>()) {
            const qlonglong n = value.toLongLong(&ok);
            if (!ok)
                return Disp_E_TypeMismatch;
            // Negative numbers are allowed because hosts may hold colours as signed 32-bit
            // integers: -2147483633 becomes 0x8000000F.
            if (n < INT_MIN || n > qlonglong(UINT_MAX))
                return Disp_E_Overflow;
            converted = QVariant::fromValue(quint32(n));
        } else if (!converted.convert(property.metaType())) {
            return Disp_E_TypeMismatch;
        }
        // guarded only ever sets this flag, so it has to be cleared before each write.
        d->refused = false;
        d->byName = true;
        const bool written = property.write(this, converted);
        d->byName = false;
        // Tested before written, because write() also reports success when guarded has swallowed
        // the refusal.
        if (d->refused)
            return Ctl_E_InvalidPropertyValue;
        return written ? S_Ok : Disp_E_TypeMismatch;
    }
    return Disp_E_UnknownName;
}

void ProgressBar::InitProperties()
{
    d->setDefaults();
}

// Stores straight into the fields, so no change signals are sent. An unacceptable colour or border
// style is reported to the bag and replaced by its default.
void ProgressBar::ReadProperties(PropertyBag *bag)
{
    quint32 back = bag->readColor(QStringLiteral("BackColor"), SystemButtonFace);
    if (!isOleColor(back)) {
        bag->reportInvalid(QStringLiteral("BackColor"));
        back = SystemButtonFace;
    }
    quint32 fore = bag->readColor(QStringLiteral("ForeColor"), DefaultForeColor);
    if (!isOleColor(fore)) {
        bag->reportInvalid(QStringLiteral("ForeColor"));
        fore = DefaultForeColor;
    }
    d->backColor = back;
    d->foreColor = fore;
    // A font equal to the ambient one is not saved, so a control loaded under another parent takes
    // on that parent's font.
    d->picture->setFont(bag->readFont(QStringLiteral("Font"), ambientFont()));
    // No range checks and no swap of width and height when loading.
    d->value = bag->readSingle(QStringLiteral("Value"), DefaultValue);
    d->min = bag->readSingle(QStringLiteral("Min"), DefaultMin);
    d->max = bag->readSingle(QStringLiteral("Max"), DefaultMax);
    d->orientation = bag->readInteger(QStringLiteral("Orientation"), oOrientationHorizontal);
    d->barText = bag->readText(QStringLiteral("BarText"), DefaultBarText);
    qint16 border = bag->readInteger(QStringLiteral("BorderStyle"), Fixed);
    if (border != None && border != Fixed) {
        bag->reportInvalid(QStringLiteral("BorderStyle"));
        border = Fixed;
    }
    d->picture->setFrameStyle(border == None ? QFrame::NoFrame : QFrame::WinPanel | QFrame::Sunken);
    d->picture->oleDragMode = bag->readInteger(QStringLiteral("OLEDragMode"), 0);
    d->picture->oleDropMode = bag->readInteger(QStringLiteral("OLEDropMode"), 0);
    // One scheduled repaint covers everything loaded above.
    d->picture->update();
}

// The defaults passed here must match those in ReadProperties, or a left-out value would come back
// as something else.
void ProgressBar::WriteProperties(PropertyBag *bag) const
{
    bag->writeColor(QStringLiteral("BackColor"), d->backColor, SystemButtonFace);
    bag->writeColor(QStringLiteral("ForeColor"), d->foreColor, DefaultForeColor);
    bag->writeFont(QStringLiteral("Font"), d->picture->font(), ambientFont());
    bag->writeSingle(QStringLiteral("Value"), d->value, DefaultValue);
    bag->writeSingle(QStringLiteral("Min"), d->min, DefaultMin);
    bag->writeSingle(QStringLiteral("Max"), d->max, DefaultMax);
    bag->writeText(QStringLiteral("BarText"), d->barText, DefaultBarText);
    // The cast loses nothing: setOrientation refuses numbers beyond 16 bits and ReadProperties
    // reads a 16-bit one.
    bag->writeInteger(QStringLiteral("Orientation"), qint16(d->orientation), oOrientationHorizontal);
    bag->writeInteger(QStringLiteral("BorderStyle"), qint16(borderStyle()), Fixed);
    bag->writeInteger(QStringLiteral("OLEDragMode"), d->picture->oleDragMode, 0);
    bag->writeInteger(QStringLiteral("OLEDropMode"), d->picture->oleDropMode, 0);
}

QFont ProgressBar::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

QSize ProgressBar::sizeHint() const
{
    return {NewWidth, NewHeight};
}

// Keeps the picture filling the control whenever a resize event arrives.
void ProgressBar::resizeEvent(QResizeEvent *event)
{
    d->picture->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}

// This and the write methods below let a property be set without an exception escaping: guarded
// catches the setter's PropertyError and records the refusal.
void ProgressBar::writeBackColor(quint32 oleColor)
{
    d->guarded([&] { setBackColor(oleColor); });
}

void ProgressBar::writeForeColor(quint32 oleColor)
{
    d->guarded([&] { setForeColor(oleColor); });
}

void ProgressBar::writeMin(float min)
{
    d->guarded([&] { setMin(min); });
}

void ProgressBar::writeMax(float max)
{
    d->guarded([&] { setMax(max); });
}

void ProgressBar::writeOrientation(OrientationType orientation)
{
    d->guarded([&] { setOrientation(orientation); });
}

void ProgressBar::writeBorderStyle(MyBorderStyle style)
{
    d->guarded([&] { setBorderStyle(style); });
}

} // namespace velubar
