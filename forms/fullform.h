#pragma once

#include "formcontrols.h"
#include "game.h"
#include "gameform.h"
#include "randomsource.h"
#include "windowlayout.h"

#include <string>
#include <vector>

namespace trimora {

// The full edition's form: where its window puts each control, and the words
// and files that go with them. The Qt window and the web page both lay
// themselves out from here.
struct FullForm
{
    static constexpr WindowLayout kLayout{{9990, 7440}, {3960, 960}};
    // The controls' names are in gameform.h.
    // Hidden: it only holds the picture that the panel paints from.
    static constexpr TwipsRect kPicture1{8760, 600, 375, 135};
    // The picture panel.
    static constexpr TwipsRect kPicture2{2280, 4080, 6255, 3255};

    static constexpr const char *kPanelToolTip = "  K L I  K !!!";
    // The tooltip is all a sighted user gets; a screen reader gets words.
    static constexpr const char *kPanelName = "Panel obrazków";
    static constexpr const char *kPanelDescription =
        "Kliknij lub naciśnij spację, aby zobaczyć losowy fragment obrazka";

    // Twips the panel's offsets are drawn from: 0 to 4999.
    static constexpr int kOffsetRange = 5000;

    // The data files, relative to the program's folder (on the web, the site's).
    static constexpr const char *kPictureFile = "jpg/1.jpg";
    static constexpr const char *kMusicFile = "jpg/cb.mp3";
    // Plays of the music in a row, and their volume, 0 to 100.
    static constexpr int kPlayCount = 10000;
    static constexpr int kMusicVolume = 50;

    // The cells and Picture1 and Picture2, and the Tab key's order of them:
    // hidden, Picture1 is passed over.
    static std::vector<FormControl> controls();
    static std::vector<std::string> tabOrder();

    static OccupiedMessages occupiedMessages();

    // What to do about a picture that cannot be loaded: on the desktop, where
    // the data folder lies beside the program, and on the page, beside it.
    static std::string pictureAdvice();
    static std::string pagePictureAdvice();

    // The point of Picture1's picture that a click on the panel puts in the
    // panel's top-left corner, in pixels. Draws two numbers from random.
    static PixelPoint panelSource(RandomSource &random);
};

} // namespace trimora
