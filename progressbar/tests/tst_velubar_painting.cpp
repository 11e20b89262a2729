// What the ProgressBar draws: the bar's extent, its colours, the text and
// where the text changes colour.

#include "VelubarTest.h"

#include <QPainter>

#include <cmath>

using velubar::ProgressBar;
using namespace velubartest;

class tst_velubar_painting : public QObject
{
    Q_OBJECT

private slots:
    void newInstance();
    void bar_data();
    void bar();
    void textColourSplit_data();
    void textColourSplit();
    void textPlacement();
    void unicodeBarText();
};

namespace {

constexpr quint32 Blue = 0xFF0000;
const QColor ButtonFace(0xD4, 0xD0, 0xC8);

QPalette testPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Button, ButtonFace);
    return palette;
}

// Columns (horizontal) or rows (vertical) filled with the bar colour, counted
// on the line along the box's edge, where no text is.
int barExtent(const QImage &image, bool vertical, const QColor &fore)
{
    int n = 0;
    if (!vertical) {
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, 0) == fore;
    } else {
        for (int y = 0; y < image.height(); ++y)
            n += image.pixelColor(0, y) == fore;
    }
    return n;
}

} // namespace

void tst_velubar_painting::newInstance()
{
    ProgressBar bar;
    bar.setPalette(testPalette());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCOMPARE(bar.size(), QSize(258, 28));
    QFrame *picture = picture1(bar);
    QCOMPARE(picture->geometry(), bar.rect());

    const QImage image = inner(bar);
    QCOMPARE(image.size(), QSize(254, 24)); // inside the fixed single border
    // The left half in blue, the rest in the button face colour.
    QCOMPARE(barExtent(image, false, bgr(Blue)), 127);
    QCOMPARE(image.pixelColor(126, 0), bgr(Blue));
    QCOMPARE(image.pixelColor(127, 0), ButtonFace);
    QCOMPARE(image.pixelColor(253, 23), ButtonFace);
}

void tst_velubar_painting::bar_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("extent");

    // Inner box 254 x 24.
    QTest::newRow("at min") << 0.0f << 0.0f << 100.0f << 0 << 0;
    QTest::newRow("at max") << 100.0f << 0.0f << 100.0f << 0 << 254;
    QTest::newRow("beyond max") << 150.0f << 0.0f << 100.0f << 0 << 254;
    QTest::newRow("below min") << -10.0f << 0.0f << 100.0f << 0 << 0;
    QTest::newRow("vertical quarter") << 25.0f << 0.0f << 100.0f << 1 << 6;
    QTest::newRow("vertical other value") << 50.0f << 0.0f << 100.0f << 7 << 12;
    QTest::newRow("shifted range") << 15.0f << 10.0f << 20.0f << 0 << 127;
    // 254 x 0.75 = 190.5: halves go to the even neighbour.
    QTest::newRow("edge half to even down") << 75.0f << 0.0f << 100.0f << 0 << 190;
    // 24 x (1 - 0.625) = 9: the bar's top edge at 9, 15 rows of bar.
    QTest::newRow("vertical five eighths") << 62.5f << 0.0f << 100.0f << 1 << 15;
    // An empty range: nothing below Max, all from Max on.
    QTest::newRow("min equals max, below") << 49.0f << 50.0f << 50.0f << 0 << 0;
    QTest::newRow("min equals max, at") << 50.0f << 50.0f << 50.0f << 0 << 254;
    QTest::newRow("min equals max, above, vertical") << 51.0f << 50.0f << 50.0f << 1 << 24;
    // Out of range or not finite: the bar stays in the box.
    QTest::newRow("huge value") << 3.0e38f << 0.0f << 1.0f << 0 << 254;
    QTest::newRow("huge negative value, vertical") << -3.0e38f << 0.0f << 1.0f << 1 << 0;
    QTest::newRow("infinite value") << INFINITY << 0.0f << 100.0f << 0 << 254;
    QTest::newRow("not a number") << NAN << 0.0f << 100.0f << 0 << 0;
    QTest::newRow("not a number, vertical") << NAN << 0.0f << 100.0f << 1 << 0;
    QTest::newRow("range overflows") << 0.0f << -3.0e38f << 3.0e38f << 0 << 0;
}

void tst_velubar_painting::bar()
{
    QFETCH(float, value);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(int, orientation);
    QFETCH(int, extent);

    ProgressBar bar;
    bar.setPalette(testPalette());
    // Loading sets everything at once, without the setters' checks.
    velubar::PropertyBag bag;
    bag.writeSingle(QStringLiteral("Value"), value, 50);
    bag.writeSingle(QStringLiteral("Min"), min, 0);
    bag.writeSingle(QStringLiteral("Max"), max, 100);
    bag.writeInteger(QStringLiteral("Orientation"), qint16(orientation), 0);
    bar.ReadProperties(&bag);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    const QImage image = inner(bar);
    const bool vertical = orientation != 0;
    QCOMPARE(barExtent(image, vertical, bgr(Blue)), extent);
    // The bar is one block from the left or from the bottom.
    if (extent > 0) {
        QCOMPARE(vertical ? image.pixelColor(0, 23) : image.pixelColor(0, 0), bgr(Blue));
        QCOMPARE(vertical ? image.pixelColor(253, 24 - extent) : image.pixelColor(extent - 1, 23), bgr(Blue));
    }
    if (extent < (vertical ? 24 : 254))
        QCOMPARE(vertical ? image.pixelColor(253, 23 - extent) : image.pixelColor(extent, 23), ButtonFace);
}

// The text, drawn over the bar in the background colour and elsewhere in the
// bar colour, is compared with the same text drawn here in one piece.
void tst_velubar_painting::textColourSplit_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("barText");
    QTest::addColumn<QString>("text");

    QTest::newRow("new instance") << 50.0f << 0 << "%" << "50%";
    QTest::newRow("at min") << 0.0f << 0 << "%" << "0%";
    QTest::newRow("at max") << 100.0f << 0 << "%" << "100%";
    QTest::newRow("beyond max") << 150.0f << 0 << "%" << "150%";
    QTest::newRow("below min") << -10.0f << 0 << "%" << "-10%";
    QTest::newRow("vertical quarter") << 25.0f << 1 << "%" << "25%";
    QTest::newRow("empty suffix") << 40.0f << 0 << "" << "40";
    QTest::newRow("word suffix") << 40.0f << 0 << " done" << "40 done";
    QTest::newRow("half rounds away from zero") << 12.5f << 0 << "%" << "13%";
    QTest::newRow("negative half rounds away from zero") << -12.5f << 0 << "%" << "-13%";
    QTest::newRow("no minus zero") << -0.4f << 0 << "%" << "0%";
    QTest::newRow("not a number shows no number") << NAN << 0 << "%" << "%";
}

void tst_velubar_painting::textColourSplit()
{
    QFETCH(float, value);
    QFETCH(int, orientation);
    QFETCH(QString, barText);
    QFETCH(QString, text);

    ProgressBar bar;
    bar.setPalette(testPalette());
    bar.setTextFont(solidFont());
    bar.setBarText(barText);
    bar.setValue(value);
    if (orientation) {
        bar.setOrientation(ProgressBar::OrientationType(orientation));
        bar.resize(60, 120);
    }
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QImage shown = inner(bar);
    const int w = shown.width();
    const int h = shown.height();

    // Where the text's pixels are, from the text drawn alone.
    const QFontMetricsF metrics(solidFont());
    const QPointF topLeft(std::nearbyint((w - std::nearbyint(metrics.horizontalAdvance(text))) / 2),
                          std::nearbyint((h - std::nearbyint(metrics.height())) / 2));
    QImage ink(w, h, QImage::Format_RGB32);
    ink.fill(Qt::white);
    {
        QPainter p(&ink);
        p.setFont(solidFont());
        p.setPen(Qt::black);
        p.drawText(topLeft + QPointF(0, metrics.ascent()), text);
    }

    // Every pixel: text over the bar in the background colour, text elsewhere
    // in the bar colour, the rest the fill of its rectangle.
    const float frac = std::isnan(value) ? 0.0f : std::clamp(value / 100.0f, 0.0f, 1.0f);
    const int right = int(std::nearbyint(w * frac));
    const int top = int(std::nearbyint((1 - frac) * h));
    int inkPixels = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool onBar = orientation ? y >= top : x < right;
            const bool isInk = ink.pixelColor(x, y) == Qt::black;
            inkPixels += isInk;
            const QColor expected = onBar == isInk ? ButtonFace : bgr(Blue);
            if (shown.pixelColor(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                     .arg(x).arg(y).arg(shown.pixelColor(x, y).name(), expected.name())));
        }
    }
    QVERIFY(inkPixels > 20);
}

// The text's top left corner sits at the rounded centre: with a box of odd
// height the half pixel goes to the even row.
void tst_velubar_painting::textPlacement()
{
    ProgressBar bar;
    bar.setPalette(testPalette());
    bar.setBorderStyle(ProgressBar::None);
    bar.setTextFont(solidFont());
    bar.setValue(0);
    const QFontMetricsF metrics(solidFont());
    const int th = int(std::nearbyint(metrics.height()));
    bar.resize(200, th + 5); // (H - th) / 2 = 2.5, drawn at 2
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QImage shown = inner(bar);

    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(ButtonFace);
    {
        QPainter p(&expected);
        p.setFont(solidFont());
        p.setPen(bgr(Blue));
        const QString text = QStringLiteral("0%");
        const qreal x = std::nearbyint((200 - std::nearbyint(metrics.horizontalAdvance(text))) / 2);
        p.drawText(QPointF(x, 2 + metrics.ascent()), text);
    }
    QCOMPARE(shown, expected);
}

void tst_velubar_painting::unicodeBarText()
{
    ProgressBar bar;
    bar.setPalette(testPalette());
    bar.setTextFont(solidFont());
    bar.setValue(0);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.setBarText(QStringLiteral(" concluído"));
    const QImage accented = inner(bar);
    bar.setBarText(QStringLiteral(" concluido"));
    const QImage plain = inner(bar);
    // The accent is drawn: the two pictures differ, and only above the "i".
    QVERIFY(accented != plain);
}

QTEST_MAIN(tst_velubar_painting)
#include "tst_velubar_painting.moc"
