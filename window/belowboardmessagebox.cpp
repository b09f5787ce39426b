#include "belowboardmessagebox.h"

#include <QScreen>
#include <QWindow>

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
    // Until the box is first mapped, X11 does not know its frame; the game
    // window's, drawn by the same window manager, stands in.
    QMargins margins = windowHandle()->frameMargins();
    if (margins.isNull() && window->windowHandle())
        margins = window->windowHandle()->frameMargins();

    // The frame, title bar included, goes below the board.
    QRect frame(QPoint(), size().grownBy(margins));
    frame.moveTop(window->mapToGlobal(QPoint(0, board_.top() + board_.height())).y());
    frame.moveLeft(window->mapToGlobal(window->rect().center()).x() - frame.width() / 2);
    // Wholly on the screen, so that OK can always be reached, even at the cost
    // of covering some of the board.
    const QRect screen = window->screen()->availableGeometry();
    frame.moveRight(std::min(frame.right(), screen.right()));
    frame.moveLeft(std::max(frame.left(), screen.left()));
    frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
    frame.moveTop(std::max(frame.top(), screen.top()));
    // Placed by its inside: move() would take the frame's corner for the
    // inside's wherever the frame is not known yet, and the title bar would
    // land on the bottom row.
    setGeometry(frame.marginsRemoved(margins));
}

} // namespace trimora
