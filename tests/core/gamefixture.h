/*
 * Joins a Game to a plain state, a recording view and a scripted random source, and offers helpers
 * that write, read and check positions as short strings. Tests set a position, call the game, and
 * compare through board() or the expect helpers. The game and the helpers work on the same state
 * and view, so a change made by one is seen by the other.
 */
#pragma once

#include "fakeboardview.h"
#include "game.h"
#include "scriptedcells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

inline trimora::OccupiedMessages fullEditionMessages()
{
    trimora::OccupiedMessages messages;
    messages.fill(trimora::kOccupied);
    // Index 0 is cell (1, 1), the one cell whose text differs.
    messages[0] = "Pole  zajęte";
    return messages;
}

inline trimora::OccupiedMessages plainEditionMessages()
{
    trimora::OccupiedMessages messages;
    messages.fill(trimora::kOccupied);
    return messages;
}

// A game with a recording window and a scripted random move.
class GameFixture : public ::testing::Test
{
protected:
    // The board row by row: 'X', 'O' or '.'; blanks are ignored.
    void setBoard(std::string board, int ruchy, std::uint8_t kolej = trimora::kPlayersTurn)
    {
        std::erase(board, ' ');
        // A failed ASSERT returns from setBoard alone, with the state still untouched.
        ASSERT_EQ(board.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const char mark = board[i];
            // The board uses rows and columns 1 to 3, so i = 5 becomes row 2, column 3.
            const int row = i / 3 + 1, column = i % 3 + 1;
            state.plansza[row][column] = mark == 'X'   ? trimora::kPlayer
                                         : mark == 'O' ? trimora::kComputer
                                                       : trimora::kEmpty;
            // Written straight into the array, since setCaption would add to the recorded calls.
            view.captions[i] = mark == '.' ? "" : std::string(1, mark);
        }
        // The count is taken as given and not worked out from the marks, so tests can set up
        // counts that differ from them.
        state.ruchy = static_cast<std::int16_t>(ruchy);
        state.kolej = kolej;
    }

    // In the form setBoard takes, with a blank between rows.
    std::string board() const
    {
        std::string result;
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 3; ++column) {
                if (row > 1 && column == 1)
                    result += ' ';
                const auto code = state.plansza[row][column];
                result += code == trimora::kPlayer ? 'X' : code == trimora::kComputer ? 'O' : '.';
            }
        return result;
    }

    // Not std::ranges::count: the WebAssembly build's standard library lacks it.
    int count(char mark) const
    {
        const std::string marks = board();
        return static_cast<int>(std::count(marks.begin(), marks.end(), mark));
    }

    // Compares all nine cells, so a caption left behind or a mark without a caption is reported
    // with its row and column.
    void expectCaptionsMatchBoard() const
    {
        std::string marks = board();
        std::erase(marks, ' ');
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(view.captions[i], marks[i] == '.' ? "" : std::string(1, marks[i]))
                << "cell " << i / 3 + 1 << ", " << i % 3 + 1;
    }

    void expectFreshGame() const
    {
        EXPECT_EQ(board(), "... ... ...");
        EXPECT_EQ(state.ruchy, 0);
        EXPECT_EQ(state.kolej, trimora::kPlayersTurn);
        expectCaptionsMatchBoard();
    }

    // Members are built in this order, and view and game are given the ones above them, so state
    // must stay first.
    trimora::Modul state;
    FakeBoardView view{state};
    ScriptedCells random;
    trimora::Game game{state, view, random, fullEditionMessages()};
};
