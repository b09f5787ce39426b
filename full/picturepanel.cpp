/*
 * Paints cuts of a picture into a backing image and copies that image to the screen on each paint
 * event, with fitImage() matching its size to the inner area before either use.
 */
#include "picturepanel.h"
#include "fullform.h"

#include <QPainter>

namespace trimora::full {

PicturePanel::PicturePanel(QWidget *parent) : ClickableFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setToolTip(QString::fromUtf8(FullForm::kPanelToolTip));
}

void PicturePanel::paintPicture(const QImage &picture, QPoint source)
{
    // Only the part that comes from the picture is painted; the rest stays as it was.
    const QRect from = QRect(source, picture.size()).intersected(picture.rect());
    // A 100 by 80 picture with source (30, 20) leaves a 70 by 60 cut.
    if (from.isEmpty())
        return;
    // Needed before the painter opens, since it may replace image_.
    fitImage();
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), picture, from);
    painter.end();
    update(contentsRect());
}

void PicturePanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image());
}

const QImage &PicturePanel::image() const
{
    fitImage();
    return image_;
}

void PicturePanel::fitImage() const
{
    if (image_.size() == contentsRect().size())
        return;
    QImage resized(contentsRect().size(), QImage::Format_RGB32);
    // New pixels are uninitialised, so the fill must precede copying the old image.
    resized.fill(palette().color(backgroundRole()));
    QPainter painter(&resized);
    painter.drawImage(QPoint(0, 0), image_);
    painter.end();
    image_ = resized;
}

} // namespace trimora::full
