#include "picturepanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace trimora {

PicturePanel::PicturePanel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setToolTip(QStringLiteral("  K L I  K !!!"));
    setFocusPolicy(Qt::StrongFocus);
}

void PicturePanel::paintPicture(const QImage &picture, QPoint source)
{
    // Only the part that comes from the picture is painted; the rest stays as it was.
    const QRect from = QRect(source, picture.size()).intersected(picture.rect());
    if (from.isEmpty())
        return;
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
    resized.fill(palette().color(backgroundRole()));
    QPainter painter(&resized);
    painter.drawImage(QPoint(0, 0), image_);
    painter.end();
    image_ = resized;
}

void PicturePanel::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void PicturePanel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QFrame::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void PicturePanel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key is one click, as on a push button.
        if (!event->isAutoRepeat())
            emit clicked();
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

} // namespace trimora
