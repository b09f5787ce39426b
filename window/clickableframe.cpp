/*
 * Turns mouse and key events into clicked(), with pressed_ carrying a left press over to its
 * release.
 */
#include "clickableframe.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace trimora {

ClickableFrame::ClickableFrame(QWidget *parent) : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableFrame::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, so that release is no
    // click.
    pressed_ = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void ClickableFrame::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QFrame::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void ClickableFrame::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key is one click, as on a push button.
        if (!event->isAutoRepeat())
            emit clicked();
        // Repeats are accepted too, or a held key would pass on to the parent widget.
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

} // namespace trimora
