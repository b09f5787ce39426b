/*
 * Checks loadPicture() on files in a temporary folder: some must load, the others must give a null
 * image and a message that names the path. initTestCase() runs first and writes the files, so the
 * data tables need only their names. The permission case works only where Unprivileged can make
 * permission bits count, which both the setup and refuses() ask.
 */
#include "pictureloader.h"
#include "unprivileged.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <cstring>

class PictureLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsPicture_data();
    void loadsPicture();
    void refuses_data();
    void refuses();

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
    // Where this is false the file stays readable, and refuses() skips its row.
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
    // The marker FF C0 is followed by two bytes of length and one of precision, so the height
    // starts at frame + 5 and the width at frame + 7. Both are stored high byte first: 30000 is
    // 0x7530, written as 0x75, 0x30. The rest of the file stays as it was encoded.
    const qsizetype frame = huge.indexOf(QByteArray("\xFF\xC0", 2));
    QVERIFY(frame > 0);
    for (const qsizetype at : {frame + 5, frame + 7}) {
        huge[at] = char(30000 >> 8);
        huge[at + 1] = char(30000 & 0xFF);
    }
    write("huge.jpg", huge);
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
    // Words the message must hold, where the reason is one the user can act on.
    QTest::addColumn<QString>("reason");
#ifdef _WIN32
    // Windows' own words, as Qt gives them; a folder cannot be opened as a file.
    QTest::newRow("missing") << "missing.jpg" << qt_error_string(ERROR_FILE_NOT_FOUND);
    QTest::newRow("no read permission") << "unreadable.jpg" << qt_error_string(ERROR_ACCESS_DENIED);
    QTest::newRow("a folder") << "." << qt_error_string(ERROR_ACCESS_DENIED);
#else
    // strerror() answers in the encoding of the locale, hence fromLocal8Bit(); taking the words
    // from the system keeps the test free of any one wording.
    const auto system = [](int number) { return QString::fromLocal8Bit(std::strerror(number)); };
    QTest::newRow("missing") << "missing.jpg" << system(ENOENT);
    QTest::newRow("no read permission") << "unreadable.jpg" << system(EACCES);
    QTest::newRow("a folder") << "."
                              << "directory";
#endif
    // A null reason is contained in every message, so for these rows only the path in the message
    // is checked.
    QTest::newRow("not a picture") << "text.jpg" << QString();
    QTest::newRow("empty file") << "empty.jpg" << QString();
    QTest::newRow("huge frame header") << "huge.jpg" << QString();
}

void PictureLoaderTest::refuses()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString path = dir_.filePath(name);
    // This must come before the check below: under root, bitsApply() turns true only while such an
    // object lives. It covers both loads, and its destructor gives root back however the row ends,
    // be it a skip or a failed check, so the next row starts with the same identity.
    Unprivileged asNobody;
    if (!Unprivileged::bitsApply() && name == QLatin1String("unreadable.jpg"))
        QSKIP("no permission bits that keep a file from being read here");
    QString error;
    const QImage image = trimora::loadPicture(path, &error);
    QVERIFY(image.isNull());
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Without an error string it still fails, and does not crash.
    QVERIFY(trimora::loadPicture(path).isNull());
}

QTEST_MAIN(PictureLoaderTest)
#include "pictureloader_test.moc"
