#include "pictureloader.h"
#include "picturefailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace trimora {

namespace {

LoadedPicture refused(PictureProblem problem, const QString &systemWords = {})
{
    return {QImage(), pictureReason(problem, systemWords.toStdString())};
}

// Whether a picture of this size and format takes more memory than Qt's
// allocation limit lets a reader take: it is then refused before the
// picture that the reader is to fill is made.
bool tooLarge(const QSize &size, QImage::Format format)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit <= 0)
        return false;
    const qint64 bits = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 rowBytes = (qint64(size.width()) * qMax<qint64>(bits, 8) + 7) / 8;
    return rowBytes * size.height() > limit;
}

PictureProblem problemOf(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return PictureProblem::Missing;
    case QImageReader::DeviceError:
        return PictureProblem::Unreadable;
    case QImageReader::UnsupportedFormatError:
        return PictureProblem::NotAPicture;
    case QImageReader::InvalidDataError:
        return PictureProblem::Damaged;
    case QImageReader::UnknownError:
        break;
    }
    return PictureProblem::Other;
}

} // namespace

LoadedPicture readPicture(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return refused(PictureProblem::Folder);
    // Opened here, because the reader calls every file it cannot open "not
    // found", also one that is there but may not be read.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(info.exists() ? PictureProblem::Unreadable : PictureProblem::Missing);
    if (file.size() == 0)
        return refused(PictureProblem::Empty);

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return refused(PictureProblem::NotAPicture);

    // Some readers (BMP's in Qt 6.4) stop at the end of a cut file and leave
    // the rest of a freshly allocated picture as it was: whatever the heap
    // held. Given a picture of the right size and format, they write into it,
    // so the rows they never reach keep the fill.
    QImage picture;
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (size.isValid() && format != QImage::Format_Invalid) {
        if (tooLarge(size, format))
            return refused(PictureProblem::TooLarge);
        picture = QImage(size, format);
        if (!picture.isNull())
            picture.fill(0);
    }
    if (!reader.read(&picture) || picture.isNull())
        return refused(problemOf(reader.error()), reader.errorString());
    return {picture, {}};
}

QString pictureMessage(const QString &path, std::string_view reason, std::string_view whatToDo)
{
    // Named the way the player would type it.
    const std::string shown = QDir::toNativeSeparators(path).toStdString();
    return QString::fromStdString(pictureFailure(shown, reason, whatToDo));
}

QImage loadPicture(const QString &path, QString *error, std::string_view whatToDo)
{
    LoadedPicture loaded = readPicture(path);
    if (loaded.picture.isNull() && error)
        *error = pictureMessage(path, loaded.reason, whatToDo);
    return std::move(loaded.picture);
}

} // namespace trimora
