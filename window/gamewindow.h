#pragma once

#include "boardview.h"
#include "cellgrid.h"
#include "game.h"
#include "windowlayout.h"

#include <QPixmap>
#include <QWidget>

#include <string>
#include <vector>

class QPushButton;

namespace trimora {

// The window both editions share: the photograph with the button face beyond
// it, the nine cell buttons handing their clicks to the game, and the two
// things the game asks of a window. An edition adds its own controls with
// place() and finishes the Tab order with setTabChain().
class GameWindow : public QWidget, public BoardView
{
    Q_OBJECT

public:
    GameWindow(const WindowLayout &layout, Modul &state, RandomSource &random,
               OccupiedMessages occupied, QWidget *parent = nullptr);

    Game &game() { return game_; }
    // row and column 1 to 3
    QPushButton *cell(int row, int column) const { return grid_.button(row, column); }
    QList<QWidget *> cells() const { return grid_.buttons(); }

    void setCaption(int row, int column, std::string_view caption) override;
    void showMessage(std::string_view text, std::string_view title) override;

    // Whether the message boxes are drawn inside this window rather than as
    // windows of their own; by default where the window system places
    // dialogs itself.
    bool messagesInWindow() const { return messagesInWindow_; }
    void setMessagesInWindow(bool inWindow) { messagesInWindow_ = inWindow; }

signals:
    // Once, after the window's first frame has been painted and handed to the
    // screen: the moment for work that must not delay that frame.
    void firstFrameShown();

protected:
    static void place(QWidget *control, const TwipsRect &rect);
    // Makes Tab visit the window's controls in the form's order, by name.
    void followTabOrder(const std::vector<std::string> &order);
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap photo_;
    CellGrid grid_;
    // p11 to p33, which a message box must leave in view
    QRect board_;
    Game game_;
    bool messagesInWindow_;
    // A message box waits for OK: the board takes no click, not even one
    // that a screen reader presses on a cell behind an in-window box.
    bool messageOpen_ = false;
    bool painted_ = false;
};

} // namespace trimora
