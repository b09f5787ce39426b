#pragma once

#include "formcontrols.h"
#include "game.h"
#include "gameform.h"
#include "windowlayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace trimora {

// The plain edition's form: where its window puts each control, and the words
// and files that go with them. The Qt window and the web page both lay
// themselves out from here.
struct PlainForm
{
    static constexpr WindowLayout kLayout{{6645, 5355}, {2760, 960}};
    // The controls' names are in gameform.h.
    // The picture box.
    static constexpr TwipsRect kPicture1{840, 1080, 1575, 1935};
    // The rectangle outline beneath every control.
    static constexpr TwipsRect kShape1{1440, 3000, 1335, 1215};

    static constexpr const char *kPictureName = "Obrazek";
    static constexpr const char *kPictureDescription =
        "Kliknij lub naciśnij spację, aby zamienić obrazek na inny";

    // The files of the picture folder: shown in Picture1 from start-up; handed
    // to p33 at each click of Picture1; shown in Picture1 after that click.
    static constexpr const char *kStartPicture = "1.jpg";
    static constexpr const char *kP33Picture = "bmw.bmp";
    static constexpr const char *kSwapPicture = "bmw2.bmp";

    // The cells, Picture1 and Shape1, and the Tab key's order: Shape1 takes
    // no focus.
    static std::vector<FormControl> controls();
    static std::vector<std::string> tabOrder();

    static OccupiedMessages occupiedMessages();

    // Where a player finds sample pictures to put in the picture folder, on
    // the system the program was built for.
    struct Samples
    {
        enum class Source {
            None,
            WindowsRelease, // the zip's pict folder, or the installer's option
            Folder,         // a folder of their own; the picture folder itself
                            // where the package puts them straight there
        };
        Source source = Source::None;
        std::string_view folder = {};
    };

    // What to do about a picture that cannot be loaded: the desktop's words,
    // naming its picture folder, and the page's, naming the site's folder.
    static std::string pictureAdvice(std::string_view pictureFolder, const Samples &samples);
    static std::string pagePictureAdvice(std::string_view siteFolder);
};

} // namespace trimora
