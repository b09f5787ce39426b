// The game core and both editions' forms as the web page's module offers
// them: a few plain functions, each handing back JSON text, which the page's
// own trimora.js reads. The forms come with their rectangles already in CSS
// pixels; the game's every effect on the window comes back as a list for the
// page to replay in order.

#include "bindings.h"
#include "cells.h"
#include "fullform.h"
#include "game.h"
#include "gameform.h"
#include "json.h"
#include "picturefailure.h"
#include "plainform.h"
#include "randomgenerator.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
// Built natively only to be called from a test, which needs nothing kept.
#define EMSCRIPTEN_KEEPALIVE
#endif

#include <memory>
#include <string>
#include <string_view>

namespace trimora {
namespace {

// The site's folder that stands for the plain edition's picture folder.
constexpr const char *kSitePictureFolder = "pict";

void size(JsonWriter &json, const TwipsSize &twips)
{
    const PixelSize pixels = pixelSize(twips);
    json.beginObject().name("width").value(pixels.width).name("height").value(pixels.height);
    json.endObject();
}

void rect(JsonWriter &json, const TwipsRect &twips)
{
    const PixelRect pixels = pixelRect(twips);
    json.beginObject().name("left").value(pixels.left).name("top").value(pixels.top);
    json.name("width").value(pixels.width).name("height").value(pixels.height).endObject();
}

// An edition's own control: its name, which the page takes for its id, and
// its place.
void control(JsonWriter &json, const char *name, const TwipsRect &twips)
{
    json.beginObject().name("name").value(name);
    rect(json.name("rect"), twips);
    json.endObject();
}

// What both editions' forms hold: the client area, the texts of the window,
// and the nine cells, row by row. The object is left open for the edition's
// own members.
void beginForm(JsonWriter &json, const WindowLayout &layout)
{
    json.beginObject().name("name").value(kFormName).name("title").value(kWindowTitle);
    json.name("description").value(kWindowDescription).name("errorTitle").value(kErrorTitle);
    size(json.name("client"), layout.client);

    json.name("cells").beginArray();
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            json.beginObject().name("name").value(cellName(row, column));
            json.name("row").value(row).name("column").value(column);
            rect(json.name("rect"), cellRect(layout.grid, row, column));
            json.name("accessibleName").value(cellAccessibleName(row, column, "")).endObject();
        }
    }
    json.endArray();

    json.name("captionFont").beginObject().name("family").value(kCaptionFont.family);
    json.name("genericFamily").value(kCaptionFont.genericFamily);
    json.name("points").value(kCaptionFont.points).name("bold").value(kCaptionFont.bold);
    json.endObject();
}

// A page cannot wait inside a call for the player to close a message box, so
// the view records what the game does and the page replays it: captions at
// once, each message as a modal dialog that the rest waits for. The player
// sees the same effects in the same order as on the desktop.
class EffectLog final : public BoardView
{
public:
    EffectLog() { json_.beginArray(); }

    void setCaption(int row, int column, std::string_view caption) override
    {
        json_.beginObject().name("kind").value("caption");
        json_.name("row").value(row).name("column").value(column).name("caption").value(caption);
        json_.name("accessibleName").value(cellAccessibleName(row, column, caption)).endObject();
    }

    void showMessage(std::string_view message, std::string_view title) override
    {
        json_.beginObject().name("kind").value("message");
        json_.name("text").value(message).name("title").value(title).endObject();
    }

    // The effects recorded since the last call, oldest first.
    std::string take()
    {
        std::string taken = json_.endArray().take();
        json_.beginArray();
        return taken;
    }

private:
    JsonWriter json_;
};

struct Page
{
    EffectLog view;
    std::unique_ptr<Game> game;
    // What the page last wrote for the module to read.
    std::string input;
    // What the module last handed back, until the next call.
    std::string output;
};

Page &page()
{
    static Page instance;
    return instance;
}

const char *handBack(std::string text)
{
    Page &p = page();
    p.output = std::move(text);
    return p.output.c_str();
}

const char *handBack(JsonWriter &json)
{
    return handBack(json.take());
}

// The first `length` bytes of the page's input, from `at` on, as far as the
// page wrote.
std::string_view input(int at, int length)
{
    const std::string_view written = page().input;
    if (at < 0 || length < 0 || static_cast<std::size_t>(at) > written.size())
        return {};
    return written.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
}

} // namespace
} // namespace trimora

using namespace trimora;

extern "C" {

EMSCRIPTEN_KEEPALIVE char *trimora_input(int length)
{
    page().input.assign(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    return page().input.data();
}

EMSCRIPTEN_KEEPALIVE const char *trimora_full_form()
{
    JsonWriter json;
    beginForm(json, FullForm::kLayout);
    control(json.name("picture1"), kPicture1Name, FullForm::kPicture1);
    control(json.name("picture2"), kPicture2Name, FullForm::kPicture2);
    json.name("panelToolTip").value(FullForm::kPanelToolTip);
    json.name("panelName").value(FullForm::kPanelName);
    json.name("panelDescription").value(FullForm::kPanelDescription);
    json.name("pictureFile").value(FullForm::kPictureFile);
    json.name("musicFile").value(FullForm::kMusicFile);
    json.name("playCount").value(FullForm::kPlayCount);
    json.name("musicVolume").value(FullForm::kMusicVolume);
    return handBack(json.endObject());
}

EMSCRIPTEN_KEEPALIVE const char *trimora_plain_form()
{
    JsonWriter json;
    beginForm(json, PlainForm::kLayout);
    control(json.name("picture1"), kPicture1Name, PlainForm::kPicture1);
    control(json.name("shape1"), kShape1Name, PlainForm::kShape1);
    json.name("pictureName").value(PlainForm::kPictureName);
    json.name("pictureDescription").value(PlainForm::kPictureDescription);
    json.name("startPicture").value(PlainForm::kStartPicture);
    json.name("p33Picture").value(PlainForm::kP33Picture);
    json.name("swapPicture").value(PlainForm::kSwapPicture);
    json.name("pictureFolder").value(std::string(kSitePictureFolder) + "/");
    return handBack(json.endObject());
}

// The form load's part in the game: the edition's game on the program's one
// state, then a clear board.
EMSCRIPTEN_KEEPALIVE const char *trimora_start(int plain)
{
    Page &p = page();
    p.game = std::make_unique<Game>(modul, p.view, programRandom(),
                                    plain ? PlainForm::occupiedMessages()
                                          : FullForm::occupiedMessages());
    p.game->czysc();
    return handBack(p.view.take());
}

EMSCRIPTEN_KEEPALIVE const char *trimora_click(int row, int column)
{
    Page &p = page();
    // The page only ever names its own nine cells; anything else is no cell.
    if (p.game && row >= 1 && row <= 3 && column >= 1 && column <= 3)
        p.game->click(row, column);
    return handBack(p.view.take());
}

EMSCRIPTEN_KEEPALIVE const char *trimora_panel_source()
{
    const PixelPoint source = FullForm::panelSource(programRandom());
    JsonWriter json;
    json.beginObject().name("x").value(source.x).name("y").value(source.y).endObject();
    return handBack(json);
}

// The text for a picture the page cannot load. The problem is the page's
// number for it (trimora.ts: 0 missing; anything else only the words say
// why); the input holds the path, then those words.
EMSCRIPTEN_KEEPALIVE const char *trimora_picture_failure(int plain, int problem, int pathLength,
                                                         int wordsLength)
{
    const PictureProblem known = problem == 0 ? PictureProblem::Missing : PictureProblem::Other;
    const std::string_view path = input(0, pathLength);
    const std::string_view words = input(pathLength, wordsLength);
    const std::string advice =
        plain ? PlainForm::pagePictureAdvice(kSitePictureFolder) : FullForm::pagePictureAdvice();
    JsonWriter json;
    json.value(pictureFailure(path, pictureReason(known, words), advice));
    return handBack(json);
}

} // extern "C"
