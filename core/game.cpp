#include "game.h"

#include <cmath>
#include <utility>

namespace trimora {
namespace {

struct Cell
{
    int row;
    int column;
};

using Line = std::array<Cell, 3>;

// The order in which a win is looked for: the player's column 1 is announced
// before a line of the computer's, and so on down this list.
constexpr std::array<Line, 8> kWinScanOrder{{
    {{{1, 1}, {2, 1}, {3, 1}}},
    {{{1, 1}, {1, 2}, {1, 3}}},
    {{{1, 2}, {2, 2}, {3, 2}}},
    {{{2, 1}, {2, 2}, {2, 3}}},
    {{{1, 3}, {2, 3}, {3, 3}}},
    {{{3, 1}, {3, 2}, {3, 3}}},
    {{{2, 2}, {1, 1}, {3, 3}}},
    {{{2, 2}, {3, 1}, {1, 3}}},
}};

// The order in which the computer looks for a line to complete or block.
constexpr std::array<Line, 8> kRuleOrder{{
    {{{1, 1}, {1, 2}, {1, 3}}},
    {{{2, 1}, {2, 2}, {2, 3}}},
    {{{3, 1}, {3, 2}, {3, 3}}},
    {{{1, 1}, {2, 1}, {3, 1}}},
    {{{1, 2}, {2, 2}, {3, 2}}},
    {{{1, 3}, {2, 3}, {3, 3}}},
    {{{1, 1}, {2, 2}, {3, 3}}},
    {{{1, 3}, {2, 2}, {3, 1}}},
}};

const char *captionOf(std::uint8_t code)
{
    return code == kPlayer ? "X" : code == kComputer ? "O" : "";
}

int drawIndex(RandomSource &random)
{
    return static_cast<int>(std::floor(random.next() * 3 + 1));
}

} // namespace

Game::Game(Modul &state, BoardView &view, RandomSource &random, OccupiedMessages occupied)
    : state_(state), view_(view), random_(random), occupied_(std::move(occupied))
{
}

void Game::mark(int row, int column, std::uint8_t code)
{
    view_.setCaption(row, column, captionOf(code));
    state_.plansza[row][column] = code;
}

void Game::click(int row, int column)
{
    if (state_.plansza[row][column] != kEmpty) {
        view_.showMessage(occupied_[cellIndex(row, column)], kErrorTitle);
    } else if (state_.kolej == kPlayersTurn) {
        mark(row, column, kPlayer);
        state_.kolej = kComputersTurn;
        wygrana();
        // Counted and answered even after a win: the computer then opens the next game.
        ++state_.ruchy;
        comp();
    }
    if (state_.ruchy > 8)
        czysc();
}

void Game::czysc()
{
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
            state_.plansza[row][column] = kEmpty;
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
            view_.setCaption(row, column, "");
    state_.ruchy = 0;
    state_.kolej = kPlayersTurn;
}

void Game::wygrana()
{
    // The scan deliberately goes on after a hit, over the board czysc left empty.
    for (const std::uint8_t code : {kPlayer, kComputer}) {
        for (const Line &line : kWinScanOrder) {
            const bool complete = state_.plansza[line[0].row][line[0].column] == code &&
                                  state_.plansza[line[1].row][line[1].column] == code &&
                                  state_.plansza[line[2].row][line[2].column] == code;
            if (complete) {
                view_.showMessage(code == kPlayer ? kPlayerWon : kComputerWon, kWinTitle);
                czysc();
            }
        }
    }
}

bool Game::playLineRule()
{
    for (const std::uint8_t code : {kComputer, kPlayer}) {
        for (const Line &line : kRuleOrder) {
            // Target the third cell, then the second, then the first.
            for (int target = 2; target >= 0; --target) {
                const Cell &t = line[target];
                const Cell &a = line[target == 0 ? 1 : 0];
                const Cell &b = line[target == 2 ? 1 : 2];
                if (state_.plansza[a.row][a.column] == code &&
                    state_.plansza[b.row][b.column] == code &&
                    state_.plansza[t.row][t.column] == kEmpty) {
                    mark(t.row, t.column, kComputer);
                    return true;
                }
            }
        }
    }
    return false;
}

void Game::playRandom()
{
    for (;;) {
        random_.reseedFromClock();
        const int row = drawIndex(random_);
        const int column = drawIndex(random_);
        if (state_.plansza[row][column] == kEmpty) {
            mark(row, column, kComputer);
            return;
        }
    }
}

void Game::comp()
{
    if (state_.ruchy == 0 || state_.ruchy >= 9) {
        czysc();
        return;
    }
    if (!playLineRule())
        playRandom();
    ++state_.ruchy;
    wygrana();
    if (state_.ruchy > 8)
        czysc();
    state_.kolej = kPlayersTurn;
}

} // namespace trimora
