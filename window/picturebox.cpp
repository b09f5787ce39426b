/*
 * Keeps one image and paints it over the frame that the base class draws, clipped to the frame's
 * inside.
 */
#include "picturebox.h"

#include <QPainter>

namespace trimora {

PictureBox::PictureBox(QWidget *parent) : ClickableFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

void PictureBox::setPicture(const QImage &picture)
{
    // QImage shares its pixel data until one copy is modified, so this assignment is cheap.
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    painter.drawImage(contentsRect().topLeft(), picture_);
}

} // namespace trimora
