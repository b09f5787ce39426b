#pragma once

#include "boardtext.h"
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
        ASSERT_EQ(board.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const char mark = board[i];
            const int row = i / 3 + 1, column = i % 3 + 1;
            state.plansza[row][column] = markCode(mark);
            view.captions[i] = cellCaption(markCode(mark));
        }
        state.ruchy = static_cast<std::int16_t>(ruchy);
        state.kolej = kolej;
    }

    // In the form setBoard takes, with a blank between rows.
    std::string board() const { return boardText(state, " "); }

    // Not std::ranges::count: the WebAssembly build's standard library lacks it.
    int count(char mark) const
    {
        const std::string marks = board();
        return static_cast<int>(std::count(marks.begin(), marks.end(), mark));
    }

    void expectCaptionsMatchBoard() const
    {
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(view.captions[i], cellCaption(state.plansza[i / 3 + 1][i % 3 + 1]))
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
