#include "pictureloader.h"
#include "gameform.h"

#include <QFile>
#include <QImageReader>

namespace trimora {

QImage loadPicture(const QString &path, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QString::fromStdString(pictureError(path.toStdString(), reason.toStdString()));
        return QImage();
    };
    // Opened here, because the reader calls every file it cannot open "not
    // found", also one that is there but may not be read, or is a folder.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    return image.isNull() ? fail(reader.errorString()) : image;
}

} // namespace trimora
