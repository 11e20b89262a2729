#pragma once

#include <velubar/Export.h>
#include <velubar/Members.h>
#include <velubar/PropertyBag.h>

#include <QFont>
#include <QString>
#include <QWidget>

#include <memory>
#include <span>

namespace velubar {

class ProgressBarPrivate;

// A percentage bar: a value between Min and Max shown as a bar growing from
// the left (horizontal) or from the bottom (vertical), with the percentage
// and BarText in the middle, drawn in the background colour over the bar and
// in the bar colour elsewhere. Everything is drawn on, and all input arrives
// at, the child "Picture1", which always fills the control.
//
// The C++ setters throw PropertyError (error 380) when they refuse a value.
// Hosts that set properties by name use putProperty(), which returns the
// result instead; writes through QObject::setProperty() never throw.
//
// The events pass their arguments by reference: a slot that changes one
// (KeyAscii = 0, say) changes what Picture1 does with the key. They need
// direct connections on the user-interface thread.
class VELUBAR_EXPORT ProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ backColor WRITE writeBackColor)
    Q_PROPERTY(quint32 ForeColor READ foreColor WRITE writeForeColor)
    Q_PROPERTY(QFont Font READ textFont WRITE setTextFont)
    Q_PROPERTY(float Value READ value WRITE setValue)
    Q_PROPERTY(float Min READ min WRITE writeMin)
    Q_PROPERTY(float Max READ max WRITE writeMax)
    Q_PROPERTY(OrientationType Orientation READ orientation WRITE writeOrientation)
    Q_PROPERTY(QString BarText READ barText WRITE setBarText)
    Q_PROPERTY(MyBorderStyle BorderStyle READ borderStyle WRITE writeBorderStyle)

public:
    enum OrientationType : int { oOrientationHorizontal = 0, oOrientationVertical = 1 };
    Q_ENUM(OrientationType)
    enum MyBorderStyle : int { None = 0, Fixed = 1 };
    Q_ENUM(MyBorderStyle)

    explicit ProgressBar(QWidget *parent = nullptr);
    ~ProgressBar() override;

    // The members a host may show, in their order, with their dispatch
    // identifiers and help strings.
    static std::span<const Member> members();
    static const Member *member(std::int32_t dispid);

    // Colours are OLE colour numbers: 0x00BBGGRR, or 0x800000nn for system
    // colour nn, which follows the control's palette. Reading returns the
    // number as it was set.
    quint32 backColor() const;
    void setBackColor(quint32 oleColor);
    quint32 foreColor() const;
    void setForeColor(quint32 oleColor);

    QFont textFont() const;
    void setTextFont(const QFont &font);

    float value() const;
    void setValue(float value);
    float min() const;
    void setMin(float min);
    float max() const;
    void setMax(float max);

    // Any value is kept; 0 is horizontal, every other value vertical. Width and
    // height are swapped when the value turns the bar from one to the other.
    OrientationType orientation() const;
    void setOrientation(OrientationType orientation);

    QString barText() const;
    void setBarText(const QString &text);

    MyBorderStyle borderStyle() const;
    void setBorderStyle(MyBorderStyle style);

    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void ShowAbout();

    // Sets a property by its name, capitals or not; returns S_Ok,
    // Ctl_E_InvalidPropertyValue (error 380) when the property refused the
    // value, Disp_E_UnknownName or Disp_E_TypeMismatch. Never throws.
    Q_INVOKABLE int putProperty(const QString &name, const QVariant &value);

    // Persistence: a new instance's settings, loading and saving through a bag.
    Q_INVOKABLE void InitProperties();
    Q_INVOKABLE void ReadProperties(velubar::PropertyBag *bag);
    Q_INVOKABLE void WriteProperties(velubar::PropertyBag *bag) const;

    // The host's font, the default of Font when a saved bag has none.
    QFont ambientFont() const;

    QSize sizeHint() const override;

signals:
    void Click();
    void DblClick();
    void KeyDown(short &KeyCode, short &Shift);
    void KeyPress(short &KeyAscii);
    void KeyUp(short &KeyCode, short &Shift);
    void MouseDown(short &Button, short &Shift, float &x, float &y);
    void MouseMove(short &Button, short &Shift, float &x, float &y);
    void MouseUp(short &Button, short &Shift, float &x, float &y);

    // A property changed under this name: the host should save it.
    void propertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Writes through the meta-object: a refusal is kept for putProperty().
    void writeBackColor(quint32 oleColor);
    void writeForeColor(quint32 oleColor);
    void writeMin(float min);
    void writeMax(float max);
    void writeOrientation(OrientationType orientation);
    void writeBorderStyle(MyBorderStyle style);

    friend class ProgressBarPrivate;
    friend class PictureBox;
    std::unique_ptr<ProgressBarPrivate> d;
};

} // namespace velubar
