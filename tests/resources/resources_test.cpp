#include "fullform.h"
#include "plainform.h"
#include "programresources.h"

#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>

// Checks what the programs load: the pictures compiled into trimora_resources
// must be reachable from a program that only links the library, and the data
// files must have the sizes and formats the windows count on.
class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void photographHasItsNaturalSize();
    void iconHasEverySize_data();
    void iconHasEverySize();
    void windowsIconHoldsThePalettisedImages();
    void panelPictureCoversEveryCut();
    void pictureSamplesLoad_data();
    void pictureSamplesLoad();
    void swappedPictureDiffersFromTheFirst();
};

namespace {

// Opaque colours of an image: the ICO entries may use only their palette.
int opaqueColourCount(const QImage &image)
{
    QSet<QRgb> colours;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 255)
                colours.insert(argb.pixel(x, y));
    return int(colours.size());
}

} // namespace

void ResourcesTest::photographHasItsNaturalSize()
{
    QImageReader reader(trimora::kBackgroundPhoto);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage photo = reader.read();
    QVERIFY2(!photo.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(photo.size(), QSize(790, 547));
}

void ResourcesTest::iconHasEverySize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void ResourcesTest::iconHasEverySize()
{
    QFETCH(int, size);
    const QImage icon(QStringLiteral(":/trimora/icon/trimora-%1.png").arg(size));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(size, size));
    // A window drawing on a clear ground: corners see through, the middle does not.
    QVERIFY(icon.hasAlphaChannel());
    QVERIFY(qAlpha(icon.pixel(0, 0)) < 16);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    QVERIFY(trimora::programIcon().availableSizes().contains(QSize(size, size)));
}

void ResourcesTest::windowsIconHoldsThePalettisedImages()
{
    if (!QImageReader::supportedImageFormats().contains("ico"))
        QSKIP("this Qt reads no ICO files; the programs' icon group is read back from them");
    QImageReader reader(QStringLiteral(TRIMORA_WINDOWS_ICON));
    QCOMPARE(reader.imageCount(), 3);

    const struct
    {
        QSize size;
        int colours;
    } expected[] = {{{32, 32}, 2}, {{32, 32}, 16}, {{16, 16}, 16}};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), expected[i].size);
        const int used = opaqueColourCount(image);
        QVERIFY2(used >= 2 && used <= expected[i].colours,
                 qPrintable(QStringLiteral("image %1 uses %2 colours").arg(i).arg(used)));
        QCOMPARE(qAlpha(image.pixel(0, image.height() - 1)), 0);
    }
}

void ResourcesTest::panelPictureCoversEveryCut()
{
    // The panel shows its size in pixels from an offset of up to 4999 twips each way.
    using trimora::FullForm;
    const int offset = trimora::twipsToPixels(FullForm::kOffsetRange - 1);
    const trimora::PixelRect panel = trimora::pixelRect(FullForm::kPicture2);
    const QImage picture(QStringLiteral(TRIMORA_DEFAULT_JPG_DIR "/1.jpg"));
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() >= offset + panel.width);
    QVERIFY(picture.height() >= offset + panel.height);
}

void ResourcesTest::pictureSamplesLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("start-up picture") << QStringLiteral("1.jpg") << QByteArray("jpeg");
    QTest::newRow("picture for p33") << QStringLiteral("bmw.bmp") << QByteArray("bmp");
    QTest::newRow("picture after a click") << QStringLiteral("bmw2.bmp") << QByteArray("bmp");
}

void ResourcesTest::pictureSamplesLoad()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QImageReader reader(QStringLiteral(TRIMORA_SAMPLE_PICT_DIR "/") + file);
    QCOMPARE(reader.format(), format);
    const QImage picture = reader.read();
    QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
    // Big enough to fill most of the 105 x 129 picture box.
    QVERIFY(picture.width() >= 100 && picture.height() >= 120);
}

void ResourcesTest::swappedPictureDiffersFromTheFirst()
{
    const QImage first(QStringLiteral(TRIMORA_SAMPLE_PICT_DIR "/1.jpg"));
    const QImage second(QStringLiteral(TRIMORA_SAMPLE_PICT_DIR "/bmw2.bmp"));
    QVERIFY(!first.isNull() && !second.isNull());
    // The swap must be visible where the box shows both: compare its top-left corner.
    const trimora::PixelRect shown = trimora::pixelRect(trimora::PlainForm::kPicture1);
    const QRect box(0, 0, shown.width, shown.height);
    const QImage a = first.copy(box).convertToFormat(QImage::Format_RGB32);
    const QImage b = second.copy(box).convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int distance =
                qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
            if (distance > 60)
                ++differing;
        }
    }
    QVERIFY2(differing > box.width() * box.height() / 3,
             qPrintable(QStringLiteral("only %1 pixels differ").arg(differing)));
}

QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
