#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QMessageBox;

namespace trimora {

// The game's message box drawn inside the game window, for window systems
// that place a program's dialogs themselves (Wayland): there a separate box
// may land anywhere, even far from the game. This one stands below the board
// and over the game area, under its own title strip. It lies on a layer that
// covers the whole window and takes every click, so the board behind it
// takes none while the box waits for OK.
class InWindowMessageBox : public QWidget
{
    Q_OBJECT

public:
    // board: the nine cells' rectangle in the window's coordinates
    InWindowMessageBox(const QString &title, const QString &text, const QRect &board,
                       QWidget *window);

    // Whether a program on this Qt platform cannot ask for its dialogs' place.
    static bool neededOn(const QString &platformName);

    // Shows the box and returns once it has been answered, with the keyboard
    // focus back where it was.
    void exec();

    // The box with its title strip, in the window's coordinates.
    QRect boxGeometry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void widen();
    void place();

    QRect board_;
    QFrame *frame_;
    QLabel *title_;
    QMessageBox *box_;
};

} // namespace trimora
