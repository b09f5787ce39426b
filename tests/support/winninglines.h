#pragma once

#include "modul.h"

#include <array>

// The eight lines of three, written here apart from the game's own scan so that
// a test checking a board does not share a mistake with the code it checks.
struct BoardCell
{
    int row;
    int column;
};
using BoardLine = std::array<BoardCell, 3>;

inline constexpr std::array<BoardLine, 8> kWinningLines{{
    {{{1, 1}, {1, 2}, {1, 3}}},
    {{{2, 1}, {2, 2}, {2, 3}}},
    {{{3, 1}, {3, 2}, {3, 3}}},
    {{{1, 1}, {2, 1}, {3, 1}}},
    {{{1, 2}, {2, 2}, {3, 2}}},
    {{{1, 3}, {2, 3}, {3, 3}}},
    {{{1, 1}, {2, 2}, {3, 3}}},
    {{{1, 3}, {2, 2}, {3, 1}}},
}};

// The first line whose three cells hold the same mark, or nullptr.
inline const BoardLine *completedLine(const trimora::Modul &state)
{
    for (const BoardLine &line : kWinningLines) {
        const auto code = state.plansza[line[0].row][line[0].column];
        if (code != trimora::kEmpty && state.plansza[line[1].row][line[1].column] == code &&
            state.plansza[line[2].row][line[2].column] == code)
            return &line;
    }
    return nullptr;
}
