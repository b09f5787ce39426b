// The game core and both editions' forms as the web page's module offers
// them: a few plain functions, each handing back JSON text, which the page's
// own trimora.js reads. The forms come with their rectangles already in CSS
// pixels; the game's every effect on the window comes back as a list for the
// page to replay in order.

#include "bindings.h"
#include "formjson.h"
#include "fullform.h"
#include "game.h"
#include "handover.h"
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

using namespace trimora;

extern "C" {

EMSCRIPTEN_KEEPALIVE char *trimora_input(int length)
{
    return inputRoom(length);
}

EMSCRIPTEN_KEEPALIVE const char *trimora_full_form()
{
    return handBack(fullFormJson());
}

EMSCRIPTEN_KEEPALIVE const char *trimora_plain_form()
{
    return handBack(plainFormJson());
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
    return handBack(json.take());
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
    return handBack(json.take());
}

} // extern "C"
