/*
 * Draws a picture inside a sunken frame and turns mouse and key input into one clicked() signal,
 * with pressed_ carrying the left press over to its release.
 */
#include "picturebox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace trimora {

PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter painter(this);
    // Without the clip, a picture larger than the inner area would paint over the border.
    painter.setClipRect(contentsRect());
    painter.drawImage(contentsRect().topLeft(), picture_);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // Another button pressed meanwhile clears the flag, so left press, right press, left release
    // gives no click.
    pressed_ = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QFrame::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key is one click, as on a push button.
        if (!event->isAutoRepeat())
            emit clicked();
        // Repeats are accepted too, though they emit nothing, so they don't reach the parent.
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

} // namespace trimora
