#include "startup.h"
#include "backgroundmusic.h"
#include "fullform.h"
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
    return withSeparator(programFolder) + QString::fromUtf8(FullForm::kPictureFile);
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
    music_.setUrl(folder + QString::fromUtf8(FullForm::kMusicFile));
    music_.setPlayCount(FullForm::kPlayCount);
    window_.game().czysc();
    return true;
}

} // namespace trimora
