#pragma once

#include <array>
#include <cstdint>

namespace trimora {

// The game's own Polish names, kept as the original program had them:
//   modul    the one shared game state (a module of globals, once)
//   plansza  the board: what each cell holds
//   kolej    whose turn it is
//   ruchy    the moves counted in the current game
//   czysc    clears the board for a new game ("clear")
//   wygrana  looks for a completed line ("a win")
//   comp     the computer's answer
//   p11..p33 the cell buttons, row then column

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
