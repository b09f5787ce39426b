#include "boardtext.h"
#include "fakeboardview.h"
#include "game.h"
#include "scriptedcells.h"
#include "winninglines.h"

#include <gtest/gtest.h>

#include <deque>
#include <iostream>
#include <set>
#include <tuple>

namespace {

// What the window shows while it waits for a click.
struct Snapshot
{
    trimora::Modul state;

    auto key() const { return std::tie(state.plansza, state.kolej, state.ruchy); }
    bool operator<(const Snapshot &other) const { return key() < other.key(); }
};

// Records where a mark went and whether that cell was empty when it did.
class CheckingView : public FakeBoardView
{
public:
    using FakeBoardView::FakeBoardView;

    void setCaption(int row, int column, std::string_view caption) override
    {
        if (!caption.empty() && state().plansza[row][column] != trimora::kEmpty)
            ++marksOnTakenCells;
        FakeBoardView::setCaption(row, column, caption);
    }

    const trimora::Modul &state() const { return calls.empty() ? start : calls.back().stateThen; }

    trimora::Modul start;
    int marksOnTakenCells = 0;
};

} // namespace

// Walks every state a player can reach, over every click and every cell the
// random move can pick, and checks what must hold whenever the window waits.
TEST(ReachableStatesTest, EveryWaitingStateKeepsTheGamesInvariants)
{
    trimora::Modul start;
    {
        FakeBoardView view(start);
        ScriptedCells random;
        trimora::Game(start, view, random, {}).czysc();
    }

    std::set<Snapshot> seen{{start}};
    std::deque<Snapshot> queue{{start}};
    long clicks = 0;

    while (!queue.empty()) {
        const Snapshot from = queue.front();
        queue.pop_front();
        for (int cell = 0; cell < 9; ++cell) {
            // Each starting point of the scripted proposals reaches a different
            // empty cell, so together they cover every outcome of the random move.
            for (int firstProposal = 0; firstProposal < 9; ++firstProposal) {
                Snapshot next = from;
                CheckingView view(next.state);
                view.start = next.state;
                for (int i = 0; i < 9; ++i)
                    view.captions[i] = cellCaption(next.state.plansza[i / 3 + 1][i % 3 + 1]);
                ScriptedCells random;
                std::vector<ScriptedCells::Cell> proposals;
                for (int i = 0; i < 9; ++i) {
                    const int p = (firstProposal + i) % 9;
                    proposals.push_back({p / 3 + 1, p % 3 + 1});
                }
                random.propose(proposals);
                trimora::Game game(next.state, view, random, {});
                game.click(cell / 3 + 1, cell % 3 + 1);
                ++clicks;

                const trimora::Modul &s = next.state;
                ASSERT_EQ(s.kolej, trimora::kPlayersTurn);
                ASSERT_TRUE(s.ruchy >= 0 && s.ruchy <= 8 && s.ruchy % 2 == 0) << s.ruchy;
                ASSERT_EQ(completedLine(s), nullptr);
                ASSERT_EQ(view.marksOnTakenCells, 0);
                for (int i = 0; i < 9; ++i)
                    ASSERT_EQ(view.captions[i], cellCaption(s.plansza[i / 3 + 1][i % 3 + 1]));
                for (int i = 0; i < 5; ++i)
                    for (int border : {0, 4})
                        ASSERT_TRUE(s.plansza[i][border] == 0 && s.plansza[border][i] == 0);

                if (seen.insert(next).second)
                    queue.push_back(next);
                if (random.draws == 0)
                    break; // no random move: the other proposals change nothing
            }
        }
    }

    std::cout << "[ reachable ] " << seen.size() << " waiting states, " << clicks
              << " clicks checked\n";
    EXPECT_GT(seen.size(), 100u);
}
