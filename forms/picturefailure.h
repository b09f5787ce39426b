#pragma once

#include <string>
#include <string_view>

namespace trimora {

// What kept a picture file from loading, as far as the program can tell.
enum class PictureProblem {
    Missing,     // no file of that name
    Folder,      // a folder where the file should be
    Unreadable,  // there, but it may not or cannot be read
    Empty,       // a file of no bytes
    NotAPicture, // in no picture format the program knows
    TooLarge,    // more pixels than the program takes memory for
    Damaged,     // a picture whose data do not decode
    Other,       // only the system's words say why
};

// Why, in the program's own words; the system's words stand only for Other.
std::string pictureReason(PictureProblem problem, std::string_view systemWords = {});

// The one text for a picture that cannot be loaded, whether at start-up or
// at a click: the file as it was asked for, why, and what the player can do
// about it (empty where there is no advice to give).
std::string pictureFailure(std::string_view path, std::string_view reason,
                           std::string_view whatToDo = {});

} // namespace trimora
