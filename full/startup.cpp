#include "startup.h"
#include "backgroundmusic.h"
#include "fullwindow.h"
#include "picturebox.h"

namespace trimora {

Startup::Startup(FullWindow &window, BackgroundMusic &music) : window_(window), music_(music) {}

QString Startup::withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString Startup::picturePath(const QString &programFolder)
{
    return withSeparator(programFolder) + QStringLiteral("jpg/1.jpg");
}

bool Startup::formLoad(const QString &programFolder, PictureFetch ahead)
{
    const QString folder = withSeparator(programFolder);

    const QString path = picturePath(programFolder);
    QImage picture = ahead.take(path, &error_);
    if (picture.isNull())
        return false;
    // Kept for the whole run and never shown: three bytes a pixel instead of the decoder's four
    // save a quarter of it, and the panel paints from it as fast.
    if (picture.format() == QImage::Format_RGB32)
        picture.convertTo(QImage::Format_RGB888);
    window_.picture1()->setPicture(picture);
    window_.picture1()->hide();
    // The music player has no widget, so there is nothing of it to hide.
    music_.setUrl(folder + QStringLiteral("jpg/cb.mp3"));
    music_.setPlayCount(kPlayCount);
    window_.game().czysc();
    return true;
}

} // namespace trimora
