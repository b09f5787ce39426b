/*
 * Decodes an image file by its content rather than its suffix, giving a null image and an optional
 * message on failure.
 */
#include "pictureloader.h"

#include <QImageReader>

namespace trimora {

QImage loadPicture(const QString &path, QString *error)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error =
            QStringLiteral("Cannot load the picture \"%1\": %2").arg(path, reader.errorString());
    return image;
}

} // namespace trimora
