#pragma once

#include <QMessageBox>

namespace trimora {

// The game's message box. Qt would centre it on the window, over the board;
// this one opens below the board, so that the player still sees the line that
// ended the game, or the cell that was refused, while the box waits for OK.
class BelowBoardMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    // board: the nine cells' rectangle in the parent window's coordinates
    BelowBoardMessageBox(const QString &title, const QString &text, const QRect &board,
                         QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QRect board_;
};

} // namespace trimora
