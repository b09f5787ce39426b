#pragma once

#include "gamewindow.h"

namespace trimora {

class PictureBox;
class PicturePanel;

// The full edition's window: the game board over the photograph, the picture
// panel Picture2 below it, and the hidden Picture1 that holds the picture the
// panel paints from.
class FullWindow : public GameWindow
{
    Q_OBJECT

public:
    static const WindowLayout kLayout;
    static const TwipsRect kPicture1;
    static const TwipsRect kPicture2;
    // Twips the panel's offsets are drawn from: 0 to 4999.
    static constexpr int kOffsetRange = 5000;

    FullWindow(Modul &state, RandomSource &random, QWidget *parent = nullptr);

    static OccupiedMessages occupiedMessages();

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
