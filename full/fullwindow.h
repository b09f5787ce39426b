#pragma once

#include "fullform.h"
#include "gamewindow.h"
#include "picturefetch.h"

namespace trimora {
class PictureBox;
}

namespace trimora::full {

class BackgroundMusic;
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

    // The load event: jpg/1.jpg from dataFolder into the hidden Picture1,
    // jpg/cb.mp3 to the music, looping at the form's volume, then a clear
    // board. When the picture cannot be loaded nothing else has happened, and
    // error names the path that was tried. A fetch of that same picture,
    // started earlier, is used in place of loading it here.
    bool formLoad(const QString &dataFolder, BackgroundMusic &music, QString *error = nullptr,
                  PictureFetch ahead = {});

    // Where formLoad looks for the picture.
    static QString picturePath(const QString &dataFolder);

    // The folder with one separator at its end. Qt reports folders with "/"
    // on every platform.
    static QString withSeparator(const QString &folder);

    // The click of Picture2: paints a random cut of Picture1's picture.
    void picture2Click();

private:
    RandomSource &random_;
    PictureBox *picture1_;
    PicturePanel *picture2_;
};

} // namespace trimora::full
