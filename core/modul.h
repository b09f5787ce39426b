#pragma once

#include <array>
#include <cstdint>

namespace trimora {

// The game's own Polish names (modul, plansza, kolej, ruchy, czysc, wygrana,
// comp, p11..p33) are kept as the game was written; docs/architecture.md
// explains each.

// Cell codes held in plansza.
inline constexpr std::uint8_t kEmpty = 0;
inline constexpr std::uint8_t kPlayer = 1;
inline constexpr std::uint8_t kComputer = 2;

// Values of kolej. Before the first czysc nobody may move.
inline constexpr std::uint8_t kNobodysTurn = 0;
inline constexpr std::uint8_t kPlayersTurn = 1;   // the player may mark a cell
inline constexpr std::uint8_t kComputersTurn = 2; // the computer's answer is due

// Where cell (row, column), both 1 to 3, comes in a row-by-row list of nine.
constexpr int cellIndex(int row, int column)
{
    return (row - 1) * 3 + (column - 1);
}

// The whole game state. Rows and columns 1 to 3 are the cells; index 0 and 4
// form a border that always holds 0, so neighbour lookups never leave the array.
struct Modul
{
    std::array<std::array<std::uint8_t, 5>, 5> plansza{};
    std::uint8_t kolej = kNobodysTurn;
    std::int16_t ruchy = 0; // marks counted in the current game
};

// The one state of the running program.
extern Modul modul;

} // namespace trimora
