// Saved settings: the property bag's values and text form, and how the
// ProgressBar starts new, loads and saves.

#include "VelubarTest.h"

#include <QSignalSpy>

#include <cfloat>
#include <cmath>

using velubar::ProgressBar;
using velubar::PropertyBag;
using namespace velubartest;

// The tests share no fixture: each builds its own bars and bags. The usual round trip is
// WriteProperties into a bag, the bag out as text or a file, that back into a second bag, and
// ReadProperties from there into a second bar. Second objects are used so that nothing can survive
// merely because it was never lost.
class tst_velubar_bag : public QObject
{
    Q_OBJECT

private slots:
    void newInstanceSavesNothing();
    void singlesRoundTrip_data();
    void singlesRoundTrip();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void otherTypesRoundTrip();
    void writingTheDefaultStoresNothing();
    void saveOrder();
    void missingNamesTakeDefaults();
    void loadingSkipsSetterRules();
    void everyPropertySurvivesAFile();
    void badValues_data();
    void badValues();
    void wrongTypeIsAProblem();
};

void tst_velubar_bag::newInstanceSavesNothing()
{
    QWidget host;
    ProgressBar bar(&host);
    PropertyBag bag;
    // Only settings that differ from their defaults are stored, so a fresh bar leaves the bag
    // empty, both as constructed and after InitProperties.
    bar.WriteProperties(&bag);
    QVERIFY2(bag.isEmpty(), qPrintable(bag.toText()));
    bar.InitProperties();
    bar.WriteProperties(&bag);
    QVERIFY2(bag.isEmpty(), qPrintable(bag.toText()));
}

void tst_velubar_bag::singlesRoundTrip_data()
{
    QTest::addColumn<float>("value");
    // 0.1 has no exact binary form; nine significant digits are enough to get any finite single
    // back from decimal text.
    QTest::newRow("tenth") << 0.1f;
    QTest::newRow("third") << 1.0f / 3.0f;
    QTest::newRow("smallest subnormal") << std::nextafter(0.0f, 1.0f);
    QTest::newRow("largest") << FLT_MAX;
    QTest::newRow("negative") << -123456.789f;
    QTest::newRow("infinity") << INFINITY;
    QTest::newRow("minus infinity") << -INFINITY;
    // About 1.00000012; six significant digits would print it as 1.
    QTest::newRow("just above one") << std::nextafter(1.0f, 2.0f);
}

void tst_velubar_bag::singlesRoundTrip()
{
    QFETCH(float, value);
    PropertyBag bag;
    // The default of 50 equals no row's value; a value equal to it would not be stored at all.
    bag.writeSingle(QStringLiteral("Value"), value, 50);
    PropertyBag read;
    read.fromText(bag.toText());
    QVERIFY(read.problems().isEmpty());
    const float back = read.readSingle(QStringLiteral("Value"), 50);
    // Compares the bits, because QCOMPARE treats floats that are nearly equal as equal.
    QCOMPARE(std::memcmp(&back, &value, sizeof value), 0);
}

void tst_velubar_bag::textsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("accented") << QStringLiteral("% concluído, ação");
    QTest::newRow("apostrophe and quotes") << QStringLiteral("d'água \"já\"");
    // Ends in a backslash, right before the closing quote, which must not be taken as escaped.
    QTest::newRow("backslash") << QStringLiteral("C:\\temp\\");
    // Entries of the text form end with a line break, so breaks inside a value must be stored some
    // other way, and a carriage return followed by a newline must come back as both.
    QTest::newRow("line breaks and tab") << QStringLiteral("um\ndois\r\ntrês\t!");
    QTest::newRow("control character") << QStringLiteral("a") + QChar(1) + QStringLiteral("b");
    // Differs from the default, a percent sign, so it has to be stored; were it left out, the bar
    // would load with the percent sign.
    QTest::newRow("empty") << QString();
    QTest::newRow("long") << QString(5000, QLatin1Char('x'));
    QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600 ok");
}

void tst_velubar_bag::textsRoundTrip()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.vbag"));
    ProgressBar bar;
    bar.setBarText(text);
    PropertyBag bag;
    bar.WriteProperties(&bag);
    QVERIFY(bag.save(file));
    PropertyBag read;
    QVERIFY(read.load(file));
    ProgressBar loaded;
    loaded.ReadProperties(&read);
    QVERIFY(read.problems().isEmpty());
    QCOMPARE(loaded.barText(), text);
}

void tst_velubar_bag::otherTypesRoundTrip()
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(13.5);
    font.setWeight(QFont::DemiBold);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikeOut(true);
    PropertyBag bag;
    // The top bit marks a system colour by number, which must be saved as it is and not as the
    // colour it stands for at the moment.
    bag.writeColor(QStringLiteral("BackColor"), 0x8000000Du, 0x8000000Fu);
    // Black is 0 but not the default, so it has to be stored like any other value.
    bag.writeColor(QStringLiteral("ForeColor"), 0x00000000u, 0x00FF0000u);
    bag.writeInteger(QStringLiteral("Orientation"), -32768, 0);
    bag.writeInteger(QStringLiteral("BorderStyle"), 32767, 1);
    bag.writeFont(QStringLiteral("Font"), font, QFont());
    QFont pixels(QStringLiteral("DejaVu Sans"));
    // A font sized in pixels has no point size, so the text form must keep the two kinds apart.
    pixels.setPixelSize(11);
    bag.writeFont(QStringLiteral("Other"), pixels, QFont());

    PropertyBag read;
    read.fromText(bag.toText());
    QVERIFY(read.problems().isEmpty());
    QCOMPARE(read.names(), bag.names());
    // The defaults passed to these reads differ from what was stored, so a lost entry cannot pass
    // for a kept one.
    QCOMPARE(read.readColor(QStringLiteral("BackColor"), 1), 0x8000000Du);
    QCOMPARE(read.readColor(QStringLiteral("ForeColor"), 1), 0u);
    QCOMPARE(read.readInteger(QStringLiteral("Orientation"), 1), qint16(-32768));
    QCOMPARE(read.readInteger(QStringLiteral("BorderStyle"), 1), qint16(32767));
    QVERIFY(PropertyBag::sameFont(read.readFont(QStringLiteral("Font"), QFont()), font));
    QVERIFY(PropertyBag::sameFont(read.readFont(QStringLiteral("Other"), QFont()), pixels));
    // The text form can be read by a person.
    QVERIFY(bag.toText().contains(QStringLiteral("BackColor = color &H8000000D\n")));
    QVERIFY(bag.toText().contains(QStringLiteral("Orientation = integer -32768\n")));
}

void tst_velubar_bag::writingTheDefaultStoresNothing()
{
    PropertyBag bag;
    bag.writeSingle(QStringLiteral("Value"), 50, 50);
    bag.writeText(QStringLiteral("BarText"), QStringLiteral("%"), QStringLiteral("%"));
    QVERIFY(bag.isEmpty());
    bag.writeSingle(QStringLiteral("Value"), 7, 50);
    // Found as value though written as Value: contains ignores case.
    QVERIFY(bag.contains(QStringLiteral("value")));
    // Writing the default again removes what an earlier save left.
    bag.writeSingle(QStringLiteral("Value"), 50, 50);
    QVERIFY(bag.isEmpty());
}

void tst_velubar_bag::saveOrder()
{
    QWidget host;
    ProgressBar bar(&host);
    QFont font = solidFont();
    // The setters run in another order than the names expected below, and each gives a value other
    // than the default. The order in the bag therefore comes from WriteProperties alone.
    bar.setTextFont(font);
    bar.setBackColor(0x00FFFFFF);
    bar.setForeColor(0x000000FF);
    bar.setMax(300);
    bar.setMin(-1);
    bar.setValue(7);
    bar.setOrientation(ProgressBar::oOrientationVertical);
    bar.setBarText(QStringLiteral(" ok"));
    bar.setBorderStyle(ProgressBar::None);
    PropertyBag bag;
    bar.WriteProperties(&bag);
    QCOMPARE(bag.names(), QStringList({"BackColor", "ForeColor", "Font", "Value", "Min", "Max", "BarText",
                                       "Orientation", "BorderStyle"}));
}

void tst_velubar_bag::missingNamesTakeDefaults()
{
    QWidget host;
    QFont ambient(QStringLiteral("DejaVu Serif"));
    ambient.setPointSize(15);
    host.setFont(ambient);
    ProgressBar bar(&host);
    // Moved off their defaults first, so that a load which skips missing names instead of
    // resetting them is noticed.
    bar.setValue(3);
    bar.setBarText(QStringLiteral("x"));
    bar.setBorderStyle(ProgressBar::None);
    PropertyBag empty;
    bar.ReadProperties(&empty);
    QCOMPARE(bar.value(), 50.0f);
    QCOMPARE(bar.min(), 0.0f);
    QCOMPARE(bar.max(), 100.0f);
    QCOMPARE(bar.backColor(), 0x8000000Fu);
    QCOMPARE(bar.foreColor(), 0x00FF0000u);
    QCOMPARE(bar.barText(), QStringLiteral("%"));
    QCOMPARE(bar.borderStyle(), ProgressBar::Fixed);
    QCOMPARE(bar.orientation(), ProgressBar::oOrientationHorizontal);
    // A missing font is the host's.
    QVERIFY(PropertyBag::sameFont(bar.textFont(), ambient));
    QVERIFY(empty.problems().isEmpty());
}

void tst_velubar_bag::loadingSkipsSetterRules()
{
    PropertyBag bag;
    // Here Min is above Max and Value above both, yet all three are taken as saved. Checking them
    // while loading would make the result depend on the order in which they are read.
    bag.fromText(QStringLiteral("Value = single 500\nMin = single 200\nMax = single 100\nOrientation = integer 1\n"
                                "OLEDragMode = integer 1\nOLEDropMode = integer 2\n"));
    ProgressBar bar;
    QSignalSpy marks(&bar, &ProgressBar::propertyChanged);
    bar.ReadProperties(&bag);
    QCOMPARE(bar.min(), 200.0f); // above Max: no range check on load
    QCOMPARE(bar.max(), 100.0f);
    QCOMPARE(bar.value(), 500.0f);
    QCOMPARE(bar.orientation(), ProgressBar::oOrientationVertical);
    QCOMPARE(bar.size(), QSize(258, 28)); // no swap on load
    QCOMPARE(marks.count(), 0);           // and no change marks
    // The drag and drop modes are only kept and saved again.
    PropertyBag saved;
    bar.WriteProperties(&saved);
    QCOMPARE(saved.readInteger(QStringLiteral("OLEDragMode"), 0), qint16(1));
    QCOMPARE(saved.readInteger(QStringLiteral("OLEDropMode"), 0), qint16(2));
}

void tst_velubar_bag::everyPropertySurvivesAFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bar.vbag"));
    QWidget host;
    ProgressBar bar(&host);
    bar.setBackColor(0x80000005);
    bar.setForeColor(0x00336699);
    bar.setTextFont(solidFont());
    bar.setMax(1.0f / 3.0f);
    bar.setValue(0.1f);
    bar.setMin(-0.2f);
    bar.setOrientation(ProgressBar::OrientationType(3));
    bar.setBarText(QStringLiteral(" d'água"));
    bar.setBorderStyle(ProgressBar::None);
    PropertyBag bag;
    bar.WriteProperties(&bag);
    QVERIFY(bag.save(file));

    PropertyBag read;
    QVERIFY(read.load(file));
    QWidget otherHost;
    ProgressBar loaded(&otherHost);
    loaded.ReadProperties(&read);
    QVERIFY(read.problems().isEmpty());
    QCOMPARE(loaded.backColor(), 0x80000005u);
    QCOMPARE(loaded.foreColor(), 0x00336699u);
    QVERIFY(PropertyBag::sameFont(loaded.textFont(), solidFont()));
    QCOMPARE(loaded.max(), 1.0f / 3.0f);
    QCOMPARE(loaded.value(), 0.1f);
    QCOMPARE(loaded.min(), -0.2f);
    QCOMPARE(int(loaded.orientation()), 3);
    QCOMPARE(loaded.barText(), QStringLiteral(" d'água"));
    QCOMPARE(loaded.borderStyle(), ProgressBar::None);
    PropertyBag again;
    loaded.WriteProperties(&again);
    // Saving what was loaded must give the same text again, which also covers the names and their
    // order.
    QCOMPARE(again.toText(), bag.toText());
}

void tst_velubar_bag::badValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    // Two kinds of problem: text that cannot be parsed is reported by line number, here 2 as a
    // good line comes first; a well-formed value that the bar refuses is reported by name and
    // value.
    QTest::newRow("not a number") << "Value = single cinquenta" << "Line 2";
    // Cut to 16 bits, 65537 would become 1 and load unnoticed, so it must be refused instead.
    QTest::newRow("integer beyond 16 bits") << "BorderStyle = integer 65537" << "Line 2";
    QTest::newRow("border style refused") << "BorderStyle = integer 2" << "BorderStyle = 2";
    // With the top bit set the rest is a system colour number, here 64, and no system colour has
    // it.
    QTest::newRow("colour that names no colour") << "ForeColor = color &H80000040" << "ForeColor = &H80000040";
    QTest::newRow("colour beyond 32 bits") << "BackColor = color &H123456789" << "Line 2";
    QTest::newRow("unknown type") << "Value = double 3" << "Line 2";
    QTest::newRow("unclosed text") << "BarText = text \"abc" << "Line 2";
    QTest::newRow("font without size") << "Font = font \"DejaVu Sans\" weight=700" << "Line 2";
    QTest::newRow("no equals sign") << "Value single 3" << "Line 2";
}

// A bad value takes its default and the host hears of it; the good values
// around it load.
void tst_velubar_bag::badValues()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);

    QWidget host;
    ProgressBar bar(&host);
    PropertyBag bag;
    bag.fromText(QStringLiteral("Min = single 10\n") + text + QStringLiteral("\nBarText = text \" ok\"\n"));
    bar.ReadProperties(&bag);
    QCOMPARE(bag.problems().size(), 1);
    QVERIFY2(bag.problems().at(0).contains(problem), qPrintable(bag.problems().at(0)));
    QCOMPARE(bar.min(), 10.0f);
    // In the unclosed text row this also shows that the broken line did not swallow the one after
    // it.
    QCOMPARE(bar.barText(), QStringLiteral(" ok"));
    QCOMPARE(bar.value(), 50.0f);
    QCOMPARE(bar.foreColor(), 0x00FF0000u);
    QCOMPARE(bar.backColor(), 0x8000000Fu);
    QCOMPARE(bar.borderStyle(), ProgressBar::Fixed);
    QVERIFY(PropertyBag::sameFont(bar.textFont(), host.font()));
}

void tst_velubar_bag::wrongTypeIsAProblem()
{
    PropertyBag bag;
    bag.fromText(QStringLiteral("Value = text \"50\"\n"));
    ProgressBar bar;
    bar.ReadProperties(&bag);
    // 50 is the default and also the number in the saved text, so only the problem entry below
    // shows that the text was refused and not converted.
    QCOMPARE(bar.value(), 50.0f);
    QCOMPARE(bag.problems().size(), 1);
    QVERIFY(bag.problems().at(0).startsWith(QStringLiteral("Value: saved as text, not as single")));
}

QTEST_MAIN(tst_velubar_bag)
#include "tst_velubar_bag.moc"
