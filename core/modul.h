#pragma once

#include <array>
#include <cstdint>

namespace trimora {

// Cell codes held in plansza.
inline constexpr std::uint8_t kEmpty = 0;
inline constexpr std::uint8_t kPlayer = 1;
inline constexpr std::uint8_t kComputer = 2;

// The whole game state. Rows and columns 1 to 3 are the cells; index 0 and 4
// form a border that always holds 0, so neighbour lookups never leave the array.
struct Modul
{
    std::array<std::array<std::uint8_t, 5>, 5> plansza{};
    std::uint8_t kolej = 0; // 1: the player may mark a cell; 2: the computer's answer is due
    std::int16_t ruchy = 0; // marks counted in the current game
};

// The one state of the running program.
extern Modul modul;

} // namespace trimora
