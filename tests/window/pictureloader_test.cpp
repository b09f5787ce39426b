#include "badfiles.h"
#include "picturefailure.h"
#include "pictureloader.h"
#include "unprivileged.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>

using trimora::PictureProblem;

Q_DECLARE_METATYPE(PictureProblem)

class PictureLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsPicture_data();
    void loadsPicture();
    void refuses_data();
    void refuses();
    void cutPictureShowsNoLeftoverMemory();
    void messageSaysWhatToDo();

private:
    void write(const QString &name, const QByteArray &data);
    static QByteArray jpeg(const QImage &image);

    QTemporaryDir dir_;
    QImage sample_;
};

// A failed check here returns from this helper only, but Qt Test records it against initTestCase()
// and then runs none of the test functions.
void PictureLoaderTest::write(const QString &name, const QByteArray &data)
{
    QFile file(dir_.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

QByteArray PictureLoaderTest::jpeg(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return data;
}

void PictureLoaderTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    sample_ = QImage(40, 30, QImage::Format_RGB32);
    sample_.fill(QColor(20, 120, 220));

    write("sample.jpg", jpeg(sample_));
    // The format comes from the content, whatever the name says.
    write("sample.picture", jpeg(sample_));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(sample_.save(&buffer, "BMP"));
    write("sample.bmp", bmp);

    write("text.jpg", "this is not a picture\n");
    write("unreadable.jpg", jpeg(sample_));
    if (Unprivileged::available()) {
        QVERIFY(QFile::setPermissions(dir_.filePath("unreadable.jpg"), {}));
        // Searchable by anyone, so that only the file's own bits keep nobody out.
        QVERIFY(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
    }
    write("empty.jpg", {});

    // A real JPEG whose frame header claims 30000 x 30000 pixels: about 3.4 GB
    // once decoded, far past Qt's allocation limit.
    QByteArray huge = jpeg(sample_);
    const qsizetype frame = huge.indexOf(QByteArray("\xFF\xC0", 2));
    QVERIFY(frame > 0);
    for (const qsizetype at : {frame + 5, frame + 7}) {
        huge[at] = char(30000 >> 8);
        huge[at + 1] = char(30000 & 0xFF);
    }
    write("huge.jpg", huge);
    write("huge.bmp", badfiles::hugeHeader("BMP"));
}

void PictureLoaderTest::loadsPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("jpeg") << "sample.jpg";
    QTest::newRow("jpeg without its suffix") << "sample.picture";
    QTest::newRow("bmp") << "sample.bmp";
}

void PictureLoaderTest::loadsPicture()
{
    QFETCH(QString, name);
    QString error;
    const QImage image = trimora::loadPicture(dir_.filePath(name), &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    // Only the size is compared, since JPEG is lossy and its colours may come back slightly
    // changed.
    QCOMPARE(image.size(), sample_.size());
    QVERIFY(error.isEmpty());
}

void PictureLoaderTest::refuses_data()
{
    QTest::addColumn<QString>("name");
    // What the program makes of the file; its own words, not the system's.
    QTest::addColumn<PictureProblem>("problem");
    QTest::newRow("missing") << "missing.jpg" << PictureProblem::Missing;
    QTest::newRow("missing folder") << "nowhere/1.jpg" << PictureProblem::Missing;
    QTest::newRow("no read permission") << "unreadable.jpg" << PictureProblem::Unreadable;
    QTest::newRow("a folder") << "." << PictureProblem::Folder;
    QTest::newRow("not a picture") << "text.jpg" << PictureProblem::NotAPicture;
    QTest::newRow("empty file") << "empty.jpg" << PictureProblem::Empty;
    QTest::newRow("huge frame header") << "huge.jpg" << PictureProblem::TooLarge;
    // Qt's BMP reader refuses a header that claims more than the file holds
    // before it tells the picture's size.
    QTest::newRow("huge BMP header") << "huge.bmp" << PictureProblem::Damaged;
}

void PictureLoaderTest::refuses()
{
    QFETCH(QString, name);
    QFETCH(PictureProblem, problem);
    const QString path = dir_.filePath(name);
    Unprivileged asNobody;
    if (!Unprivileged::bitsApply() && name == QLatin1String("unreadable.jpg"))
        QSKIP("no permission bits that keep a file from being read here");
    const trimora::LoadedPicture loaded = trimora::readPicture(path);
    QVERIFY(loaded.picture.isNull());
    QCOMPARE(QString::fromStdString(loaded.reason),
             QString::fromStdString(trimora::pictureReason(problem)));

    QString error;
    const QImage image = trimora::loadPicture(path, &error, "Zrób coś.");
    QVERIFY(image.isNull());
    QCOMPARE(error, trimora::pictureMessage(path, loaded.reason, "Zrób coś."));
    // Without an error string it still fails, and does not crash.
    QVERIFY(trimora::loadPicture(path).isNull());
}

namespace {

// Leaves freed blocks the size of a small picture's pixels full of `byte`,
// where the allocator hands them out again to the next request of that size.
void dirtyTheHeap(unsigned char byte)
{
    const int pixels = badfiles::kOneRowSide * badfiles::kOneRowSide;
    for (const int size : {pixels, pixels + 16, pixels + 64, 2 * pixels}) {
        for (int i = 0; i < 8; ++i) {
            void *block = std::malloc(size_t(size));
            QVERIFY(block);
            std::memset(block, byte, size_t(size));
            // Kept from being optimised away with the block's writes.
            asm volatile("" : : "r"(block) : "memory");
            std::free(block);
        }
    }
}

} // namespace

// A BMP cut after its first row: what the reader never reached is the same
// whatever the memory held before, so no leftover of it can show.
void PictureLoaderTest::cutPictureShowsNoLeftoverMemory()
{
    write("onerow.bmp", badfiles::oneRowBmp());
    const QString path = dir_.filePath("onerow.bmp");
    QList<QImage> shown;
    for (const unsigned char byte : {0xA5, 0x5A}) {
        dirtyTheHeap(byte);
        QString error;
        const QImage image = trimora::loadPicture(path, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        shown << image.convertToFormat(QImage::Format_RGB32);
    }
    const int side = badfiles::kOneRowSide;
    QCOMPARE(shown[0].size(), QSize(side, side));
    // The one row there is, at the bottom, as the file has it.
    for (int x = 0; x < side; ++x)
        QCOMPARE(shown[0].pixel(x, side - 1), qRgb(x, x, x));
    QCOMPARE(shown[0], shown[1]);
    // Every row the file lacks in one colour.
    const QImage rest = shown[0].copy(0, 0, side, side - 1);
    for (int y = 0; y < rest.height(); ++y)
        for (int x = 0; x < side; ++x)
            QCOMPARE(rest.pixel(x, y), rest.pixel(0, 0));
}

// The message names the file, says why in Polish, and ends with the advice.
void PictureLoaderTest::messageSaysWhatToDo()
{
    const QString path = dir_.filePath("missing.jpg");
    QString error;
    QVERIFY(trimora::loadPicture(path, &error, "Skopiuj obrazek do folderu.").isNull());
    QVERIFY2(error.startsWith(QString::fromUtf8("Nie można wczytać obrazka „") +
                              QDir::toNativeSeparators(path) + QString::fromUtf8("”")),
             qPrintable(error));
    QVERIFY2(
        error.contains(QString::fromStdString(trimora::pictureReason(PictureProblem::Missing))),
        qPrintable(error));
    QVERIFY2(error.endsWith("\nSkopiuj obrazek do folderu."), qPrintable(error));
}

QTEST_MAIN(PictureLoaderTest)
#include "pictureloader_test.moc"
