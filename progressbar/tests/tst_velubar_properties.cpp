// The ProgressBar's setters: what each stores, marks changed and repaints,
// the refusals (error 380) that change nothing, and colour numbers.

#include "VelubarTest.h"

#include <velubar/PropertyError.h>

#include <QSignalSpy>

using velubar::ProgressBar;
using velubar::PropertyError;
using namespace velubartest;

// Sets ProgressBar properties by three routes, the C++ setters, putProperty() and Qt's
// setProperty(), and checks that the stored value, the change signal, the size and the painting
// agree. Refusals are tested by writing the control into a PropertyBag before and after the
// attempt and comparing the two texts, so a side effect on another saved property is caught too.
// The colour tests read a pixel of the painted control, because the stored number alone does not
// show which colour is used. Table rows run on a new ProgressBar, so they do not depend on each
// other.
class tst_velubar_properties : public QObject
{
    Q_OBJECT

private slots:
    void setters_data();
    void setters();
    void refusals_data();
    void refusals();
    void refusalByName_data();
    void refusalByName();
    void byName();
    void metaObjectWriteNeverThrows();
    void orientationSwap_data();
    void orientationSwap();
    void orientationOfSquareRepaints();
    void oleColours_data();
    void oleColours();
    void systemColours_data();
    void systemColours();
    void memberTable();
};

namespace {

// Counts the paints Picture1 receives.
class PaintCounter : public QObject
{
public:
    // Installs itself as an event filter, so paints are seen as they are delivered to the watched
    // widget, whoever asked for them. Paints from before this point are not counted.
    explicit PaintCounter(QWidget *watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        // Returning false passes the event on, so the widget still paints and counting changes
        // nothing.
        return false;
    }
};

using Setter = std::function<void(ProgressBar &)>;
using Getter = std::function<QVariant(const ProgressBar &)>;

} // namespace

// Qt Test stores column values by meta-type, so these function types must be declared before
// addColumn() and QFETCH can carry them. The macro has to stand at global scope, hence outside the
// namespace above.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Getter)

void tst_velubar_properties::setters_data()
{
    QTest::addColumn<Setter>("set");
    QTest::addColumn<Getter>("get");
    QTest::addColumn<QVariant>("expected");
    // The mark is the property name that propertyChanged must carry. The repaints column tells
    // whether a paint must happen inside the setter itself, which is not expected of Orientation
    // and BorderStyle.
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("repaints");

    QTest::newRow("BackColor") << Setter([](ProgressBar &b) { b.setBackColor(0x00C0FFC0); })
                               << Getter([](const ProgressBar &b) { return QVariant(b.backColor()); })
                               << QVariant(0x00C0FFC0u) << "BackColor" << true;
    // A system colour is kept as its number and not turned into the colour it stands for at that
    // moment, so the getter returns 0x80000005 again.
    QTest::newRow("BackColor system") << Setter([](ProgressBar &b) { b.setBackColor(0x80000005); })
                                      << Getter([](const ProgressBar &b) { return QVariant(b.backColor()); })
                                      << QVariant(0x80000005u) << "BackColor" << true;
    QTest::newRow("ForeColor") << Setter([](ProgressBar &b) { b.setForeColor(0x000000FF); })
                               << Getter([](const ProgressBar &b) { return QVariant(b.foreColor()); })
                               << QVariant(0x000000FFu) << "ForeColor" << true;
    QTest::newRow("Font") << Setter([](ProgressBar &b) { b.setTextFont(solidFont()); })
                          << Getter([](const ProgressBar &b) { return QVariant(b.textFont().pixelSize()); })
                          << QVariant(16) << "Font" << true;
    QTest::newRow("Value inside") << Setter([](ProgressBar &b) { b.setValue(42.5f); })
                                  << Getter([](const ProgressBar &b) { return QVariant(b.value()); })
                                  << QVariant(42.5f) << "Value" << true;
    // Value is not limited to the range between Min and Max. With Max at 100, 150 is stored as it
    // is, and only the drawn bar stops at the edge of the box.
    QTest::newRow("Value beyond Max, kept") << Setter([](ProgressBar &b) { b.setValue(150); })
                                            << Getter([](const ProgressBar &b) { return QVariant(b.value()); })
                                            << QVariant(150.0f) << "Value" << true;
    QTest::newRow("Value below Min, kept") << Setter([](ProgressBar &b) { b.setValue(-10); })
                                           << Getter([](const ProgressBar &b) { return QVariant(b.value()); })
                                           << QVariant(-10.0f) << "Value" << true;
    QTest::newRow("Min") << Setter([](ProgressBar &b) { b.setMin(20); })
                         << Getter([](const ProgressBar &b) { return QVariant(b.min()); })
                         << QVariant(20.0f) << "Min" << true;
    // Equality is the limit of what is accepted: Min may be 100 while Max is 100, whereas
    // refusals_data() has 200 refused.
    QTest::newRow("Min equal to Max") << Setter([](ProgressBar &b) { b.setMin(100); })
                                      << Getter([](const ProgressBar &b) { return QVariant(b.min()); })
                                      << QVariant(100.0f) << "Min" << true;
    QTest::newRow("Max") << Setter([](ProgressBar &b) { b.setMax(200); })
                         << Getter([](const ProgressBar &b) { return QVariant(b.max()); })
                         << QVariant(200.0f) << "Max" << true;
    QTest::newRow("Max equal to Min") << Setter([](ProgressBar &b) { b.setMax(0); })
                                      << Getter([](const ProgressBar &b) { return QVariant(b.max()); })
                                      << QVariant(0.0f) << "Max" << true;
    QTest::newRow("Orientation") << Setter([](ProgressBar &b) { b.setOrientation(ProgressBar::oOrientationVertical); })
                                 << Getter([](const ProgressBar &b) { return QVariant(int(b.orientation())); })
                                 << QVariant(1) << "Orientation" << false;
    // Orientation takes numbers outside its named values, negative ones included, as long as they
    // fit in 16 bits.
    QTest::newRow("Orientation any value") << Setter([](ProgressBar &b) { b.setOrientation(ProgressBar::OrientationType(-7)); })
                                           << Getter([](const ProgressBar &b) { return QVariant(int(b.orientation())); })
                                           << QVariant(-7) << "Orientation" << false;
    QTest::newRow("BarText") << Setter([](ProgressBar &b) { b.setBarText(QStringLiteral("% d'água")); })
                             << Getter([](const ProgressBar &b) { return QVariant(b.barText()); })
                             << QVariant(QStringLiteral("% d'água")) << "BarText" << true;
    QTest::newRow("BorderStyle none") << Setter([](ProgressBar &b) { b.setBorderStyle(ProgressBar::None); })
                                      << Getter([](const ProgressBar &b) { return QVariant(int(b.borderStyle())); })
                                      << QVariant(0) << "BorderStyle" << false;
    // Fixed is already the style of a new control. The row still expects one mark, so setting an
    // equal value counts as a change.
    QTest::newRow("BorderStyle fixed") << Setter([](ProgressBar &b) { b.setBorderStyle(ProgressBar::Fixed); })
                                       << Getter([](const ProgressBar &b) { return QVariant(int(b.borderStyle())); })
                                       << QVariant(1) << "BorderStyle" << false;
}

void tst_velubar_properties::setters()
{
    QFETCH(Setter, set);
    QFETCH(Getter, get);
    QFETCH(QVariant, expected);
    QFETCH(QString, mark);
    QFETCH(bool, repaints);

    ProgressBar bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Paints left over from showing the window are worked off before the spy and the counter are
    // attached. Otherwise they would be counted as the setter's own.
    QCoreApplication::processEvents();
    QSignalSpy marks(&bar, &ProgressBar::propertyChanged);
    PaintCounter counter(picture1(bar));
    set(bar);
    QCOMPARE(get(bar), expected);
    // Exactly one signal is wanted, so a setter that announces the same change twice fails as
    // well.
    QCOMPARE(marks.count(), 1);
    QCOMPARE(marks.at(0).at(0).toString(), mark);
    // Repainted at once, before any event is processed.
    QCOMPARE(counter.paints, repaints ? 1 : 0);
}

void tst_velubar_properties::refusals_data()
{
    QTest::addColumn<Setter>("set");

    // The limits are those of a new control, Min 0 and Max 100, so 200 is too high for Min and -1
    // too low for Max.
    QTest::newRow("Min above Max") << Setter([](ProgressBar &b) { b.setMin(200); });
    QTest::newRow("Max below Min") << Setter([](ProgressBar &b) { b.setMax(-1); });
    QTest::newRow("BorderStyle 2") << Setter([](ProgressBar &b) { b.setBorderStyle(ProgressBar::MyBorderStyle(2)); });
    QTest::newRow("BorderStyle -1") << Setter([](ProgressBar &b) { b.setBorderStyle(ProgressBar::MyBorderStyle(-1)); });
    // Not cut to 16 bits, where it would become 1.
    QTest::newRow("BorderStyle 65537") << Setter([](ProgressBar &b) { b.setBorderStyle(ProgressBar::MyBorderStyle(65537)); });
    // Could not be saved as the 16-bit integer it is kept as.
    QTest::newRow("Orientation 65536") << Setter([](ProgressBar &b) { b.setOrientation(ProgressBar::OrientationType(65536)); });
    QTest::newRow("BackColor palette index") << Setter([](ProgressBar &b) { b.setBackColor(0x01000003); });
    // 0x19 is 25, which lies between 24 and 26. systemColours_data() accepts both neighbours, so
    // checking an upper limit alone would let this number through.
    QTest::newRow("BackColor unknown system colour") << Setter([](ProgressBar &b) { b.setBackColor(0x80000019); });
    QTest::newRow("ForeColor system colour beyond the table") << Setter([](ProgressBar &b) { b.setForeColor(0x8000001F); });
    // Without its high byte this number would be a plain blue. The high byte decides here, while
    // oleColours_data() shows 0x02 in that place being accepted.
    QTest::newRow("ForeColor high byte") << Setter([](ProgressBar &b) { b.setForeColor(0x40FF0000); });
}

void tst_velubar_properties::refusals()
{
    QFETCH(Setter, set);

    ProgressBar bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The bag holds the saved state as text, which lets one comparison cover all the properties it
    // records. Size is not taken from the bag here but noted separately.
    velubar::PropertyBag before;
    bar.WriteProperties(&before);
    const QSize size = bar.size();
    QSignalSpy marks(&bar, &ProgressBar::propertyChanged);
    try {
        set(bar);
        // QFAIL leaves the test function, so the comparisons below run only after an error was
        // really thrown.
        QFAIL("no error 380");
    } catch (const PropertyError &e) {
        QCOMPARE(e.number(), 380);
        QCOMPARE(PropertyError::description(), QStringLiteral("Invalid property value"));
        // The low 16 bits carry the error number: 0x017C is 380. The upper half marks it as a
        // failure result.
        QCOMPARE(quint32(e.result()), 0x800A017Cu);
    }
    velubar::PropertyBag after;
    bar.WriteProperties(&after);
    QCOMPARE(after.toText(), before.toText());
    QCOMPARE(bar.size(), size);
    QCOMPARE(marks.count(), 0);
}

void tst_velubar_properties::refusalByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<quint32>("result");

    // By name, a refusal comes back as a result code instead of an exception. The codes keep the
    // causes apart: 0x800A017C for an invalid value, 0x80020006 for an unknown name, 0x80020005
    // for a wrong type and 0x8002000A for overflow.
    QTest::newRow("Min above Max") << "Min" << QVariant(200) << 0x800A017Cu;
    // Names are matched without regard to case, so this must reach Max and fail for its value, not
    // as an unknown name.
    QTest::newRow("Max below Min, any capitals") << "mAX" << QVariant(-5.5) << 0x800A017Cu;
    QTest::newRow("BorderStyle 3") << "BorderStyle" << QVariant(3) << 0x800A017Cu;
    QTest::newRow("BackColor not a colour") << "BackColor" << QVariant(0x80000040u) << 0x800A017Cu;
    QTest::newRow("unknown name") << "Colour" << QVariant(1) << 0x80020006u;
    QTest::newRow("text for a number") << "Value" << QVariant(QStringLiteral("cinquenta")) << 0x80020005u;
    QTest::newRow("beyond a single") << "Value" << QVariant(1e300) << 0x8002000Au;
    // The 1 is widened before the shift, since shifting a 32-bit int by 40 is undefined. The
    // result needs 41 bits and cannot fit a 32-bit colour.
    QTest::newRow("beyond a colour") << "ForeColor" << QVariant(qlonglong(1) << 40) << 0x8002000Au;
    // QWidget does have a property called enabled, so a plain meta-object lookup would find it.
    // The lookup must stop at the control's own members, and the test checks afterwards that the
    // control is still enabled.
    QTest::newRow("a QWidget property is not the control's") << "enabled" << QVariant(false) << 0x80020006u;
}

void tst_velubar_properties::refusalByName()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(quint32, result);

    ProgressBar bar;
    velubar::PropertyBag before;
    bar.WriteProperties(&before);
    QSignalSpy marks(&bar, &ProgressBar::propertyChanged);
    QCOMPARE(quint32(bar.putProperty(name, value)), result);
    velubar::PropertyBag after;
    bar.WriteProperties(&after);
    QCOMPARE(after.toText(), before.toText());
    QVERIFY(bar.isEnabled());
    QCOMPARE(marks.count(), 0);
}

void tst_velubar_properties::byName()
{
    ProgressBar bar;
    QSignalSpy marks(&bar, &ProgressBar::propertyChanged);
    // The lower-case name must find Value. 12.25 has an exact float form, so the comparison needs
    // no tolerance.
    QCOMPARE(bar.putProperty(QStringLiteral("value"), 12.25), velubar::S_Ok);
    QCOMPARE(bar.value(), 12.25f);
    QCOMPARE(bar.putProperty(QStringLiteral("BarText"), QStringLiteral(" feito")), velubar::S_Ok);
    QCOMPARE(bar.barText(), QStringLiteral(" feito"));
    QCOMPARE(bar.putProperty(QStringLiteral("Orientation"), 1), velubar::S_Ok);
    QCOMPARE(bar.orientation(), ProgressBar::oOrientationVertical);
    QCOMPARE(bar.putProperty(QStringLiteral("BorderStyle"), 0), velubar::S_Ok);
    QCOMPARE(bar.borderStyle(), ProgressBar::None);
    // As an int this number is negative. It has to arrive as the same 32 bits, not be refused for
    // its sign.
    QCOMPARE(bar.putProperty(QStringLiteral("ForeColor"), int(0x80000005)), velubar::S_Ok);
    QCOMPARE(bar.foreColor(), 0x80000005u);
    // Five successful calls give one mark each. The refused call below comes after this count.
    QCOMPARE(marks.count(), 5);
    // The same through the meta-object, as a host holding a QObject does.
    int hr = 0;
    // The argument and return types must match the declared method, or invokeMethod() returns
    // false. QVERIFY therefore checks only that the call went through; hr tells whether the value
    // was accepted, and 500 is above Max.
    QVERIFY(QMetaObject::invokeMethod(&bar, "putProperty", Q_RETURN_ARG(int, hr), Q_ARG(QString, QStringLiteral("Min")),
                                      Q_ARG(QVariant, QVariant(500))));
    QCOMPARE(quint32(hr), 0x800A017Cu);
    QCOMPARE(bar.min(), 0.0f);
}

void tst_velubar_properties::metaObjectWriteNeverThrows()
{
    ProgressBar bar;
    // The expected warning has to be announced before the write that causes it. Qt Test also fails
    // the test if the message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused a property value"));
    bar.setProperty("Min", 500); // must not throw through Qt's meta-object code
    QCOMPARE(bar.min(), 0.0f);
    // An accepted value still goes through the same route, so the protection against exceptions
    // does not block normal writes.
    QVERIFY(bar.setProperty("Value", 75));
    QCOMPARE(bar.value(), 75.0f);
}

void tst_velubar_properties::orientationSwap_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("swaps");

    QTest::newRow("horizontal to vertical") << 0 << 1 << true;
    QTest::newRow("vertical to horizontal") << 1 << 0 << true;
    QTest::newRow("horizontal again") << 0 << 0 << false;
    QTest::newRow("vertical again") << 1 << 1 << false;
    // Zero is horizontal and every other number is vertical. The sides swap only when a change
    // crosses between the two kinds, so 1 to 2 keeps the size while 0 to -1 swaps it.
    QTest::newRow("vertical to another vertical value") << 1 << 2 << false;
    QTest::newRow("horizontal to a negative value") << 0 << -1 << true;
}

void tst_velubar_properties::orientationSwap()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, swaps);

    ProgressBar bar;
    velubar::PropertyBag bag;
    bag.writeInteger(QStringLiteral("Orientation"), qint16(from), 0);
    bar.ReadProperties(&bag); // loading never swaps
    QCOMPARE(bar.size(), QSize(258, 28));
    bar.setOrientation(ProgressBar::OrientationType(to));
    // For the row from 1 to 0, loading has left a vertical control at 258 x 28. The swap exchanges
    // whatever sides it finds, so the result is 28 x 258 although the control is now horizontal.
    QCOMPARE(bar.size(), swaps ? QSize(28, 258) : QSize(258, 28));
    // Picture1 must follow the new size at once, as no events are processed in between.
    QCOMPARE(picture1(bar)->size(), bar.size());
}

// Exchanging equal sides leaves 60 x 60, so there is no resize that could bring about a repaint.
// The setter has to ask for one itself.
void tst_velubar_properties::orientationOfSquareRepaints()
{
    ProgressBar bar;
    bar.resize(60, 60);
    bar.setValue(25);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.setOrientation(ProgressBar::oOrientationVertical);
    QCOMPARE(bar.size(), QSize(60, 60));
    // Inside the two-pixel border the box is 56 x 56. A quarter is 14 rows, 42 to 55, so row 55 is
    // the lowest row of the bar and row 0 is well above it. The check is repeated for a while
    // because the paint may come later.
    QTRY_COMPARE(inner(bar).pixelColor(0, 55), bgr(0xFF0000)); // the lower quarter
    QVERIFY(inner(bar).pixelColor(50, 0) != bgr(0xFF0000));
}

void tst_velubar_properties::oleColours_data()
{
    QTest::addColumn<quint32>("ole");
    QTest::addColumn<QColor>("rgb");

    // Red is in the lowest byte, the reverse of the usual RRGGBB order: 0x00123456 gives red 0x56,
    // green 0x34 and blue 0x12.
    QTest::newRow("red") << 0x000000FFu << QColor(255, 0, 0);
    QTest::newRow("green") << 0x0000FF00u << QColor(0, 255, 0);
    QTest::newRow("blue") << 0x00FF0000u << QColor(0, 0, 255);
    QTest::newRow("mixed") << 0x00123456u << QColor(0x56, 0x34, 0x12);
    // The high byte 0x02 does not affect the painted colour, but backColor() must still return the
    // number with it.
    QTest::newRow("palette-relative") << 0x02123456u << QColor(0x56, 0x34, 0x12);
}

void tst_velubar_properties::oleColours()
{
    QFETCH(quint32, ole);
    QFETCH(QColor, rgb);

    ProgressBar bar;
    bar.setBorderStyle(ProgressBar::None);
    bar.setValue(100);
    bar.setBarText(QString());
    // At Min the bar has no width, so the background fills the box.
    bar.setValue(0);
    bar.setBackColor(ole);
    QCOMPARE(bar.backColor(), ole);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The pixel is near the corner, away from the centred text, which still shows the number 0
    // when BarText is empty.
    QCOMPARE(inner(bar).pixelColor(1, 1), rgb);
}

void tst_velubar_properties::systemColours_data()
{
    QTest::addColumn<quint32>("index");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");

    QTest::newRow("5 window") << 5u << int(QPalette::Active) << int(QPalette::Base);
    QTest::newRow("8 window text") << 8u << int(QPalette::Active) << int(QPalette::Text);
    QTest::newRow("13 highlight") << 13u << int(QPalette::Active) << int(QPalette::Highlight);
    QTest::newRow("14 highlighted text") << 14u << int(QPalette::Active) << int(QPalette::HighlightedText);
    QTest::newRow("15 button face") << 15u << int(QPalette::Active) << int(QPalette::Button);
    QTest::newRow("16 button shadow") << 16u << int(QPalette::Active) << int(QPalette::Dark);
    // Grey text is the one row that reads the Disabled group, so the group has to be part of the
    // lookup and not only the role.
    QTest::newRow("17 grey text") << 17u << int(QPalette::Disabled) << int(QPalette::Text);
    QTest::newRow("18 button text") << 18u << int(QPalette::Active) << int(QPalette::ButtonText);
    QTest::newRow("20 button highlight") << 20u << int(QPalette::Active) << int(QPalette::Light);
    QTest::newRow("24 tooltip") << 24u << int(QPalette::Active) << int(QPalette::ToolTipBase);
    QTest::newRow("26 hot track") << 26u << int(QPalette::Active) << int(QPalette::Link);
}

// System colours come from the control's palette when it paints, so a new
// palette (another theme) changes them while the number stays.
void tst_velubar_properties::systemColours()
{
    QFETCH(quint32, index);
    QFETCH(int, group);
    QFETCH(int, role);

    QPalette palette;
    // Gives each pair of group and role its own colour, such as red 10 * r. Blue is 7 in all of
    // them and 99 in the marked colour, so a lookup that picks the wrong entry cannot match by
    // accident.
    for (int g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            palette.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r), QColor(10 * r, 40 + 60 * g, 7));
    const QColor marked(201, 17, 99);
    palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role), marked);

    ProgressBar bar;
    bar.setBorderStyle(ProgressBar::None);
    bar.setBarText(QString());
    bar.setValue(100);
    // With Value at Max the bar covers the whole box, so the corner pixel shows ForeColor. The
    // high bit turns the bare index into a system colour number.
    bar.setForeColor(0x80000000u | index);
    bar.setPalette(palette);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCOMPARE(inner(bar).pixelColor(1, 1), marked);
    QCOMPARE(bar.foreColor(), 0x80000000u | index);

    // Only the palette changes here and ForeColor is not set again, so a colour worked out once
    // and kept would still show the old one after Refresh().
    palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role), QColor(3, 200, 3));
    bar.setPalette(palette);
    bar.Refresh();
    QCOMPARE(inner(bar).pixelColor(1, 1), QColor(3, 200, 3));
}

void tst_velubar_properties::memberTable()
{
    // Hosts find About by its dispatch identifier.
    const velubar::Member *about = ProgressBar::member(velubar::DispidAboutBox);
    QVERIFY(about);
    QCOMPARE(QByteArray(about->name), QByteArray("ShowAbout"));
    QCOMPARE(QByteArray(about->helpString), QByteArray("Display the copyright dialog."));
    // Every member is reachable through the meta-object under its name.
    const QMetaObject &meta = ProgressBar::staticMetaObject;
    for (const velubar::Member &m : ProgressBar::members()) {
        if (m.kind == velubar::Member::Property) {
            // An index at or above propertyOffset() means that ProgressBar declares the property
            // itself. An inherited one lies below it, and a missing one gives -1, so both fail.
            QVERIFY2(meta.indexOfProperty(m.name) >= meta.propertyOffset(), m.name);
        } else {
            bool found = false;
            // The search starts at methodOffset() to leave out inherited methods, and compares
            // names only, whatever the parameters.
            for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
                found = found || meta.method(i).name() == m.name;
            QVERIFY2(found, m.name);
        }
    }
    // The number is fixed on purpose of the check: adding or removing a member must be matched
    // here.
    QCOMPARE(ProgressBar::members().size(), size_t(19));
    // The text is compared byte for byte, including the space at its start, so trimming help
    // strings would fail here.
    QCOMPARE(QByteArray(ProgressBar::member(0x68030007)->helpString),
             QByteArray(" Returns/sets the background color used to display text and graphics in an object."));
}

QTEST_MAIN(tst_velubar_properties)
#include "tst_velubar_properties.moc"
