/*
 * Checks what PictureBox draws and when it reports a click, without showing it on the screen. The
 * drawing test gives the box a picture whose colours encode coordinates, then compares a grab with
 * it pixel by pixel; the click test sends a press and a release and counts the signals. Each test
 * runs once for every row of the slot that shares its name with _data added.
 */
#include "picturebox.h"

#include <QSignalSpy>
#include <QTest>

using trimora::PictureBox;

class PictureBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void showsPictureAtNaturalSizeClipped_data();
    void showsPictureAtNaturalSizeClipped();
    void click_data();
    void click();
};

namespace {

// Every pixel tells where it came from.
QImage coordinatePicture(QSize size)
{
    // Red and green repeat after 256 pixels, so blue counts the blocks: pixel (299, 259) gets red
    // 43, green 3 and blue 100 + 1 + 10 = 111, while (43, 3) has the same red and green but blue
    // 100.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 100 + (x / 256) + 10 * (y / 256)));
    return image;
}

} // namespace

void PictureBoxTest::showsPictureAtNaturalSizeClipped_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("larger than the box") << QSize(300, 260);
    QTest::newRow("smaller than the box") << QSize(30, 20);
}

void PictureBoxTest::showsPictureAtNaturalSizeClipped()
{
    QFETCH(QSize, pictureSize);
    QWidget window;
    PictureBox box(&window);
    box.setGeometry(10, 10, 105, 129);
    const QImage picture = coordinatePicture(pictureSize);
    box.setPicture(picture);

    // RGB32 makes every pixel opaque, so the values compare directly with the picture's pixels and
    // with face.rgb().
    const QImage shot = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(105, 129));
    QCOMPARE(box.size(), QSize(105, 129));
    const QRect inner = box.contentsRect();
    QCOMPARE(inner, QRect(2, 2, 101, 125)); // inside a 2 px sunken border
    const QColor face = box.palette().color(QPalette::Button);
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            // The picture starts at the inner corner, so box pixel (2, 2) must show picture pixel
            // (0, 0). The 30 x 20 picture ends at box pixel (31, 21), and the button face must
            // fill the rest.
            const QPoint source(x - inner.left(), y - inner.top());
            const QRgb expected =
                picture.rect().contains(source) ? picture.pixel(source) : face.rgb();
            if (shot.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void PictureBoxTest::click_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("clicks");
    QTest::newRow("inside") << QPoint(20, 20) << QPoint(20, 20) << Qt::LeftButton << 1;
    QTest::newRow("dragged within") << QPoint(20, 20) << QPoint(50, 60) << Qt::LeftButton << 1;
    // The box is 105 wide, so x = 200 lies outside it and the press alone must not count.
    QTest::newRow("released outside") << QPoint(20, 20) << QPoint(200, 20) << Qt::LeftButton << 0;
    QTest::newRow("right button") << QPoint(20, 20) << QPoint(20, 20) << Qt::RightButton << 0;
}

void PictureBoxTest::click()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, clicks);
    PictureBox box;
    box.resize(105, 129);
    QSignalSpy spy(&box, &PictureBox::clicked);
    // Both events go straight to the box, even for a release outside it, just as Qt keeps sending
    // mouse events to the widget where the button went down.
    QTest::mousePress(&box, button, {}, press);
    QTest::mouseRelease(&box, button, {}, release);
    QCOMPARE(spy.count(), clicks);
}

QTEST_MAIN(PictureBoxTest)
#include "picturebox_test.moc"
