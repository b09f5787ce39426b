#pragma once

#include "modul.h"

#include <cstdint>
#include <string>
#include <string_view>

// The board as tests write it: a mark a cell, 'X' for the player, 'O' for the
// computer, '.' for an empty cell, row by row.

// The caption a cell's code shows: "X", "O", or "" for an empty cell; "?"
// for a code the game never writes, so that it never passes for a caption.
inline std::string cellCaption(std::uint8_t code)
{
    switch (code) {
    case trimora::kEmpty:
        return "";
    case trimora::kPlayer:
        return "X";
    case trimora::kComputer:
        return "O";
    default:
        return "?";
    }
}

// A caption's mark: '.' for an empty caption.
inline char captionMark(std::string_view caption)
{
    if (caption.empty())
        return '.';
    return caption.size() == 1 ? caption[0] : '?';
}

// The code of a mark: 'X', 'O', anything else an empty cell.
inline std::uint8_t markCode(char mark)
{
    return mark == 'X' ? trimora::kPlayer : mark == 'O' ? trimora::kComputer : trimora::kEmpty;
}

// The nine cells' marks row by row, the rows apart by `rowSeparator`:
// "X.O ... ..." with " ".
inline std::string boardText(const trimora::Modul &state, std::string_view rowSeparator = "")
{
    std::string text;
    for (int row = 1; row <= 3; ++row) {
        if (row > 1)
            text += rowSeparator;
        for (int column = 1; column <= 3; ++column)
            text += captionMark(cellCaption(state.plansza[row][column]));
    }
    return text;
}
