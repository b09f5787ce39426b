#include "fullwindow.h"
#include "backgroundmusic.h"
#include "picturebox.h"
#include "picturepanel.h"

namespace trimora::full {

FullWindow::FullWindow(Modul &state, RandomSource &random, QWidget *parent)
    : GameWindow(FullForm::kLayout, state, random, FullForm::occupiedMessages(), parent),
      random_(random), picture1_(new PictureBox(this)), picture2_(new PicturePanel(this))
{
    picture1_->setObjectName(QString::fromUtf8(kPicture1Name));
    place(picture1_, FullForm::kPicture1);
    picture2_->setObjectName(QString::fromUtf8(kPicture2Name));
    place(picture2_, FullForm::kPicture2);
    picture2_->setAccessibleName(QString::fromUtf8(FullForm::kPanelName));
    picture2_->setAccessibleDescription(QString::fromUtf8(FullForm::kPanelDescription));

    followTabOrder(FullForm::tabOrder());

    connect(picture2_, &PicturePanel::clicked, this, &FullWindow::picture2Click);
}

QString FullWindow::withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString FullWindow::picturePath(const QString &dataFolder)
{
    return withSeparator(dataFolder) + QString::fromUtf8(FullForm::kPictureFile);
}

bool FullWindow::formLoad(const QString &dataFolder, BackgroundMusic &music, QString *error,
                          PictureFetch ahead)
{
    QImage picture = ahead.take(picturePath(dataFolder), error, FullForm::pictureAdvice());
    if (picture.isNull())
        return false;
    // Kept for the whole run and never shown: three bytes a pixel instead of the decoder's four
    // save a quarter of it, and the panel paints from it as fast.
    if (picture.format() == QImage::Format_RGB32)
        picture.convertTo(QImage::Format_RGB888);
    picture1_->setPicture(picture);
    picture1_->hide();
    // The music player has no widget, so there is nothing of it to hide.
    music.setVolume(FullForm::kMusicVolume);
    music.setUrl(withSeparator(dataFolder) + QString::fromUtf8(FullForm::kMusicFile));
    music.setPlayCount(FullForm::kPlayCount);
    game().czysc();
    return true;
}

void FullWindow::picture2Click()
{
    const PixelPoint source = FullForm::panelSource(random_);
    picture2_->paintPicture(picture1_->picture(), QPoint(source.x, source.y));
}

} // namespace trimora::full
