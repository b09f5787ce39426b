#pragma once

#include "picturefetch.h"

#include <QString>

namespace trimora {

class BackgroundMusic;
class FullWindow;

// The load event of the full edition's window: runs once, before the window
// is first shown. Its data files lie in the folder jpg beside the program.
class Startup
{
public:
    Startup(FullWindow &window, BackgroundMusic &music);

    // Loads jpg/1.jpg into the hidden Picture1, starts jpg/cb.mp3 looping and
    // clears the board. False when the picture cannot be loaded: then nothing
    // else has happened, and error() names the path that was tried. A fetch of
    // that same picture, started earlier, is used in place of loading it here.
    bool formLoad(const QString &programFolder, PictureFetch ahead = {});
    const QString &error() const { return error_; }

    // Where formLoad looks for the picture.
    static QString picturePath(const QString &programFolder);

    // The folder with one separator at its end. Qt reports folders with "/"
    // on every platform.
    static QString withSeparator(const QString &folder);

private:
    FullWindow &window_;
    BackgroundMusic &music_;
    QString error_;
};

} // namespace trimora
