/*
 * Writes each edition's form as one JSON object. beginForm() opens the object and writes what both
 * editions share; the edition's function then adds its own controls and texts, closes the object
 * and takes the string. The small helpers write only a value, so their caller must have written
 * the member's name just before. Nothing is kept between calls, as each builds its own JsonWriter.
 */
#include "formjson.h"
#include "cells.h"
#include "fullform.h"
#include "gameform.h"
#include "json.h"
#include "plainform.h"

namespace trimora {
namespace {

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
    // The argument is evaluated first, so the name is already written when rect() adds its object
    // as the value.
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
    // Rows and columns count from 1, as in trimora_click(), so the array runs 1,1, 1,2, 1,3, then
    // 2,1.
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            json.beginObject().name("name").value(cellName(row, column));
            json.name("row").value(row).name("column").value(column);
            rect(json.name("rect"), cellRect(layout.grid, row, column));
            // The empty caption gives the name of a cell nobody has taken. Later captions bring a
            // new name from the same function through EffectLog.
            json.name("accessibleName").value(cellAccessibleName(row, column, "")).endObject();
        }
    }
    json.endArray();

    json.name("captionFont").beginObject().name("family").value(kCaptionFont.family);
    json.name("genericFamily").value(kCaptionFont.genericFamily);
    // The size goes out in points as it stands, unlike the rectangles, which are converted to
    // pixels.
    json.name("points").value(kCaptionFont.points).name("bold").value(kCaptionFont.bold);
    json.endObject();
}

} // namespace

std::string fullFormJson()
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
    return json.endObject().take();
}

std::string plainFormJson()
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
    // The folder goes out with a closing slash, "pict/", whereas trimora_picture_failure() uses
    // the bare constant. The std::string is needed because + cannot join two C strings.
    json.name("pictureFolder").value(std::string(kSitePictureFolder) + "/");
    return json.endObject().take();
}

} // namespace trimora
