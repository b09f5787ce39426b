#pragma once

#include "fullform.h"
#include "gamewindow.h"

namespace trimora {

class PictureBox;
class PicturePanel;

// The full edition's window, laid out by FullForm: the game board over the
// photograph, the picture panel Picture2 below it, and the hidden Picture1
// that holds the picture the panel paints from.
class FullWindow : public GameWindow
{
    Q_OBJECT

public:
    FullWindow(Modul &state, RandomSource &random, QWidget *parent = nullptr);

    PictureBox *picture1() const { return picture1_; }
    PicturePanel *picture2() const { return picture2_; }

    // The click of Picture2: paints a random cut of Picture1's picture.
    void picture2Click();

private:
    RandomSource &random_;
    PictureBox *picture1_;
    PicturePanel *picture2_;
};

} // namespace trimora
