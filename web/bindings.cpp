// The game core and both editions' forms as the web page's module offers
// them: the forms with their rectangles already in CSS pixels, and the game,
// whose every effect on the window comes back as a list for the page to
// replay in order.

#include "cells.h"
#include "fullform.h"
#include "game.h"
#include "gameform.h"
#include "plainform.h"
#include "randomgenerator.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <string>
#include <string_view>

namespace trimora {
namespace {

using emscripten::val;

val text(std::string_view s)
{
    return val(std::string(s));
}

val size(const TwipsSize &twips)
{
    const PixelSize pixels = pixelSize(twips);
    val result = val::object();
    result.set("width", pixels.width);
    result.set("height", pixels.height);
    return result;
}

val rect(const TwipsRect &twips)
{
    const PixelRect pixels = pixelRect(twips);
    val result = val::object();
    result.set("left", pixels.left);
    result.set("top", pixels.top);
    result.set("width", pixels.width);
    result.set("height", pixels.height);
    return result;
}

// What both editions' forms hold: the client area, the texts of the window,
// and the nine cells, row by row.
val formOf(const WindowLayout &layout)
{
    val form = val::object();
    form.set("name", text(kFormName));
    form.set("title", text(kWindowTitle));
    form.set("description", text(kWindowDescription));
    form.set("errorTitle", text(kErrorTitle));
    form.set("client", size(layout.client));

    val cells = val::array();
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            val cell = val::object();
            cell.set("name", text(cellName(row, column)));
            cell.set("row", row);
            cell.set("column", column);
            cell.set("rect", rect(cellRect(layout.grid, row, column)));
            cell.set("accessibleName", text(cellAccessibleName(row, column, "")));
            cells.call<void>("push", cell);
        }
    }
    form.set("cells", cells);

    val font = val::object();
    font.set("family", text(kCaptionFont.family));
    font.set("genericFamily", text(kCaptionFont.genericFamily));
    font.set("points", kCaptionFont.points);
    font.set("bold", kCaptionFont.bold);
    form.set("captionFont", font);
    return form;
}

val fullForm()
{
    val form = formOf(FullForm::kLayout);
    form.set("picture1", rect(FullForm::kPicture1));
    form.set("picture2", rect(FullForm::kPicture2));
    form.set("panelToolTip", text(FullForm::kPanelToolTip));
    form.set("panelName", text(FullForm::kPanelName));
    form.set("panelDescription", text(FullForm::kPanelDescription));
    form.set("pictureFile", text(FullForm::kPictureFile));
    form.set("musicFile", text(FullForm::kMusicFile));
    form.set("playCount", FullForm::kPlayCount);
    form.set("musicVolume", FullForm::kMusicVolume);
    return form;
}

val plainForm()
{
    val form = formOf(PlainForm::kLayout);
    form.set("picture1", rect(PlainForm::kPicture1));
    form.set("shape1", rect(PlainForm::kShape1));
    form.set("pictureName", text(PlainForm::kPictureName));
    form.set("pictureDescription", text(PlainForm::kPictureDescription));
    form.set("startPicture", text(PlainForm::kStartPicture));
    form.set("p33Picture", text(PlainForm::kP33Picture));
    form.set("swapPicture", text(PlainForm::kSwapPicture));
    return form;
}

// A page cannot wait inside a call for the player to close a message box, so
// the view records what the game does and the page replays it: captions at
// once, each message as a modal dialog that the rest waits for. The player
// sees the same effects in the same order as on the desktop.
class EffectLog final : public BoardView
{
public:
    void setCaption(int row, int column, std::string_view caption) override
    {
        val effect = val::object();
        effect.set("kind", text("caption"));
        effect.set("row", row);
        effect.set("column", column);
        effect.set("caption", text(caption));
        effect.set("accessibleName", text(cellAccessibleName(row, column, caption)));
        effects_.call<void>("push", effect);
    }

    void showMessage(std::string_view message, std::string_view title) override
    {
        val effect = val::object();
        effect.set("kind", text("message"));
        effect.set("text", text(message));
        effect.set("title", text(title));
        effects_.call<void>("push", effect);
    }

    // The effects recorded since the last call, oldest first.
    val take()
    {
        val taken = effects_;
        effects_ = val::array();
        return taken;
    }

private:
    val effects_ = val::array();
};

struct Page
{
    EffectLog view;
    std::unique_ptr<Game> game;
};

Page &page()
{
    static Page instance;
    return instance;
}

// The form load's part in the game: the edition's game on the program's one
// state, then a clear board.
val start(const std::string &edition)
{
    Page &p = page();
    p.game = std::make_unique<Game>(modul, p.view, programRandom(),
                                    edition == "plain" ? PlainForm::occupiedMessages()
                                                       : FullForm::occupiedMessages());
    p.game->czysc();
    return p.view.take();
}

val click(int row, int column)
{
    Page &p = page();
    // The page only ever names its own nine cells; anything else is no cell.
    if (p.game && row >= 1 && row <= 3 && column >= 1 && column <= 3)
        p.game->click(row, column);
    return p.view.take();
}

val panelSource()
{
    const PixelPoint source = FullForm::panelSource(programRandom());
    val result = val::object();
    result.set("x", source.x);
    result.set("y", source.y);
    return result;
}

std::string plainPictureFailure(const std::string &path)
{
    return PlainForm::pictureFailure(path);
}

std::string pictureLoadError(const std::string &path, const std::string &reason)
{
    return pictureError(path, reason);
}

} // namespace
} // namespace trimora

EMSCRIPTEN_BINDINGS(trimora)
{
    emscripten::function("fullForm", &trimora::fullForm);
    emscripten::function("plainForm", &trimora::plainForm);
    emscripten::function("start", &trimora::start);
    emscripten::function("click", &trimora::click);
    emscripten::function("panelSource", &trimora::panelSource);
    emscripten::function("plainPictureFailure", &trimora::plainPictureFailure);
    emscripten::function("pictureError", &trimora::pictureLoadError);
}
