#pragma once

#include "boardview.h"
#include "modul.h"
#include "randomsource.h"

#include <array>
#include <string>

namespace trimora {

// Texts of the occupied-cell message, one per cell, row by row (p11 first).
using OccupiedMessages = std::array<std::string, 9>;

inline constexpr const char *kOccupied = "Pole jest już zajęte";
inline constexpr const char *kErrorTitle = "Błąd";
// Spelt so in the game's own box title; not a typo to mend.
inline constexpr const char *kWinTitle = "Winer";
inline constexpr const char *kPlayerWon = "Wygrał gracz";
inline constexpr const char *kComputerWon = "Wygrał komputer";

// The rules of the game on a shared state. Every effect on the window goes
// through the view, in the order the player sees it happen.
class Game
{
public:
    Game(Modul &state, BoardView &view, RandomSource &random, OccupiedMessages occupied);

    // A click on the cell button at (row, column), both 1 to 3.
    void click(int row, int column);

    // Clears the board and its captions and gives the turn to the player.
    void czysc();
    // Announces the first completed line, if any, then clears the board.
    void wygrana();
    // The computer's answer to a counted move of the player.
    void comp();

    const Modul &state() const { return state_; }

private:
    void mark(int row, int column, std::uint8_t code);
    bool playLineRule();
    void playRandom();

    Modul &state_;
    BoardView &view_;
    RandomSource &random_;
    OccupiedMessages occupied_;
};

} // namespace trimora
