#include "belowboardmessagebox.h"

#include <QScreen>

#include <algorithm>

namespace trimora {

BelowBoardMessageBox::BelowBoardMessageBox(const QString &title, const QString &text,
                                           const QRect &board, QWidget *parent)
    : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent), board_(board)
{
}

void BelowBoardMessageBox::showEvent(QShowEvent *event)
{
    // The base class lays the box out, which gives it its size.
    QMessageBox::showEvent(event);
    const QWidget *window = parentWidget();
    // Until the box is first mapped, some window systems do not know its frame
    // yet; the game window's, drawn by the same window manager, stands in.
    QSize frameSize = frameGeometry().size();
    if (frameSize == size())
        frameSize += window->frameGeometry().size() - window->size();

    // move() places the frame: its title bar too stays clear of the board.
    QRect frame(QPoint(), frameSize);
    frame.moveTop(window->mapToGlobal(QPoint(0, board_.top() + board_.height())).y());
    frame.moveLeft(window->mapToGlobal(window->rect().center()).x() - frameSize.width() / 2);
    // Wholly on the screen, so that OK can always be reached, even at the cost
    // of covering some of the board.
    const QRect screen = window->screen()->availableGeometry();
    frame.moveRight(std::min(frame.right(), screen.right()));
    frame.moveLeft(std::max(frame.left(), screen.left()));
    frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
    frame.moveTop(std::max(frame.top(), screen.top()));
    move(frame.topLeft());
}

} // namespace trimora
