/*
 * Drives the game's reset, win check, computer move and player click, and checks what each leaves
 * behind. A test usually sets a board, the move count `ruchy` and the turn `kolej`, queues the
 * cells the random source will propose, makes one call, and compares the state with the calls the
 * fake view recorded. Boards are three rows split by spaces: X for the player, O for the computer,
 * a dot for an empty cell.
 */
#include "gamefixture.h"

#include <algorithm>

using trimora::kComputersTurn;
using trimora::kComputerWon;
using trimora::kNobodysTurn;
using trimora::kPlayerWon;
using trimora::kWinTitle;
using Call = FakeBoardView::Call;

// --- Board reset -----------------------------------------------------------

using ResetTest = GameFixture;

// Each recorded call keeps a copy of the state at that moment, so the order can be checked
// afterwards: if cells and captions were cleared in turn, the first call would still show marks in
// later cells such as (2, 2).
TEST_F(ResetTest, ClearsCellsBeforeCaptionsAndCaptionsInButtonOrder)
{
    setBoard("XOX .O. X..", 5, kComputersTurn);
    game.czysc();

    expectFreshGame();
    ASSERT_EQ(view.calls.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const Call &call = view.calls[i];
        EXPECT_EQ(call.kind, Call::Caption);
        EXPECT_EQ(FakeBoardView::index(call.row, call.column), i);
        EXPECT_EQ(call.text, "");
        // Every cell was already empty when the first caption changed.
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 3; ++column)
                EXPECT_EQ(call.stateThen.plansza[row][column], 0);
    }
}

TEST_F(ResetTest, FromTheProgramsStartStateGivesTheTurnToThePlayer)
{
    EXPECT_EQ(state.kolej, trimora::kNobodysTurn);
    game.czysc();
    expectFreshGame();
}

// --- Win detection ---------------------------------------------------------

struct WinCase
{
    const char *name;
    const char *board;
    const char *message; // nullptr: no win
};

void PrintTo(const WinCase &c, std::ostream *os)
{
    *os << c.board;
}

class WinDetectionTest : public GameFixture, public ::testing::WithParamInterface<WinCase>
{
};

TEST_P(WinDetectionTest, AnnouncesAtMostOneWinThenClears)
{
    const WinCase &c = GetParam();
    setBoard(c.board, 6);
    const std::string before = board();
    game.wygrana();

    const auto messages = view.messages();
    if (!c.message) {
        EXPECT_TRUE(view.calls.empty());
        EXPECT_EQ(board(), before);
        EXPECT_EQ(state.ruchy, 6);
        return;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(messages[0].title, kWinTitle);
    // The completed line is still on screen while the box is open.
    std::string marks = before;
    // Without the spaces, position i in the marks is caption i: (2, 3) is character 6 of the board
    // text and 5 here.
    std::erase(marks, ' ');
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(messages[0].captionsThen[i], marks[i] == '.' ? "" : std::string(1, marks[i]));
    EXPECT_EQ(view.calls.front().kind, Call::Message);
    expectFreshGame();
}

// "XXX X.. X.." completes row 1 and column 1 and still gets one message. "X.O X.O X.O" holds a
// line for each side, and the player's is the one announced.
INSTANTIATE_TEST_SUITE_P(
    Lines, WinDetectionTest,
    ::testing::Values(WinCase{"CornersOnly", "X.X ... X..", nullptr},
                      WinCase{"EmptyBoard", "... ... ...", nullptr},
                      WinCase{"PlayerRow2", "... XXX ...", kPlayerWon},
                      WinCase{"ComputerAntiDiagonal", "..O .O. O..", kComputerWon},
                      WinCase{"PlayerRowAndColumnAtOnce", "XXX X.. X..", kPlayerWon},
                      WinCase{"PlayerColumn1BeforeComputerColumn3", "X.O X.O X.O", kPlayerWon},
                      WinCase{"ComputerDiagonal", "O.X .OX ..O", kComputerWon}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Computer move ---------------------------------------------------------

struct RuleCase
{
    const char *name;
    const char *board;
    int row;
    int column;
    // True when the O completes a line, after which the board is cleared and the mark survives
    // only in the recorded calls.
    bool computerWins;
};

void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.board;
}

class LineRuleTest : public GameFixture, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(LineRuleTest, PlaysTheFirstRuleThatApplies)
{
    const RuleCase &c = GetParam();
    setBoard(c.board, 5, kComputersTurn);
    game.comp();

    EXPECT_EQ(random.draws, 0) << "a line rule applied, so nothing is drawn";
    const Call &mark = view.calls.front();
    EXPECT_EQ(mark.kind, Call::Caption);
    EXPECT_EQ(mark.text, "O");
    EXPECT_EQ(mark.row, c.row);
    EXPECT_EQ(mark.column, c.column);
    EXPECT_EQ(mark.stateThen.plansza[c.row][c.column], 0) << "caption goes before the cell code";
    if (c.computerWins) {
        ASSERT_EQ(view.messages().size(), 1u);
        EXPECT_EQ(view.messages()[0].text, kComputerWon);
        expectFreshGame();
    } else {
        EXPECT_TRUE(view.messages().empty());
        EXPECT_EQ(state.plansza[c.row][c.column], trimora::kComputer);
        EXPECT_EQ(state.ruchy, 6);
        EXPECT_EQ(state.kolej, trimora::kPlayersTurn);
        expectCaptionsMatchBoard();
    }
}

// The first three boards offer two targets, and the expected cell shows which rule goes first: in
// "XX. OO. ..." the O could block at (1, 3) but wins at (2, 3); in ".XO OX. ..X" column 2 needs
// (3, 2) while the diagonal needs (1, 1). The last two put the gap at the start and in the middle
// of a line.
INSTANTIATE_TEST_SUITE_P(
    Priorities, LineRuleTest,
    ::testing::Values(RuleCase{"Row1BeforeColumn1", "OO. O.. ...", 1, 3, true},
                      RuleCase{"CompletingBeforeBlocking", "XX. OO. ...", 2, 3, true},
                      RuleCase{"Column2BlockedBeforeDiagonal", ".XO OX. ..X", 3, 2, false},
                      RuleCase{"TargetIsFirstCellOfLine", ".XX ... O..", 1, 1, false},
                      RuleCase{"TargetIsMiddleOfAntiDiagonal", "..X ... X.O", 2, 2, false}),
    [](const auto &info) { return std::string(info.param.name); });

using ComputerMoveTest = GameFixture;

TEST_F(ComputerMoveTest, PairHeldButTargetTakenFallsToRandomMove)
{
    // Row 1 holds two X, but its third cell is an O, so there is nothing to block. The draws (1,
    // 1) and (1, 3) are taken and (3, 2) is free: three tries, one mark, count 3 to 4.
    setBoard("XXO ... ...", 3, kComputersTurn);
    random.propose({{1, 1}, {1, 3}, {3, 2}});
    game.comp();

    EXPECT_EQ(board(), "XXO ... .O."); // occupied draws are rejected
    EXPECT_EQ(random.reseeds, 3) << "every try reseeds first";
    EXPECT_EQ(state.ruchy, 4);
    EXPECT_EQ(state.kolej, trimora::kPlayersTurn);
    expectCaptionsMatchBoard();
}

TEST_F(ComputerMoveTest, RandomMoveKeepsTryingUntilItHitsOneOfTheLastEmptyCells)
{
    // A count of 7 leaves room for the O: it makes 8, and the board stays to be read. From 8 the
    // move would be the ninth and clear it.
    setBoard("XXO OOX X.O", 7, kComputersTurn); // (3, 2) is the only empty cell, no rule applies
    std::vector<ScriptedCells::Cell> tries;
    // 24 steps less i = 7 and i = 16, which are (3, 2), give 22 refused cells; with the free one
    // added last, that is 23 tries and as many reseeds.
    for (int i = 0; i < 24; ++i)
        if (i % 9 != 7) // every occupied cell, some of them twice
            tries.push_back({1 + (i % 9) / 3, 1 + i % 3});
    tries.push_back({3, 2});
    random.propose(tries);
    game.comp();

    EXPECT_EQ(state.plansza[3][2], trimora::kComputer);
    EXPECT_EQ(random.reseeds, static_cast<int>(tries.size()));
}

TEST_F(ComputerMoveTest, EmptyBoardAfterPlayersWinGetsOneRandomO)
{
    // The count of 1 is what a player's win leaves on the cleared board. At 0 the computer would
    // only clear the board and not open.
    setBoard("... ... ...", 1, kComputersTurn);
    random.propose({{2, 3}});
    game.comp();

    EXPECT_EQ(board(), "... ..O ...");
    EXPECT_EQ(state.ruchy, 2);
    EXPECT_EQ(state.kolej, trimora::kPlayersTurn);
}

class GuardTest : public GameFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(GuardTest, OnlyClearsTheBoard)
{
    // O could win at (3, 2) here, so the missing win message shows that the count is checked
    // before the line rules.
    setBoard("XOX XO. ...", GetParam(), kComputersTurn);
    game.comp();

    expectFreshGame();
    EXPECT_EQ(random.draws, 0);
    EXPECT_TRUE(view.messages().empty());
    EXPECT_EQ(view.calls.size(), 9u) << "nothing but the nine cleared captions";
}

INSTANTIATE_TEST_SUITE_P(RuchyZeroOrNine, GuardTest, ::testing::Values(0, 9));

TEST_F(ComputerMoveTest, NinthCountAfterItsOwnMoveClearsWithoutMessage)
{
    setBoard("XOX XOO OX.", 8, kComputersTurn);
    random.propose({{3, 3}});
    game.comp();

    EXPECT_TRUE(view.messages().empty());
    expectFreshGame();
}

TEST_F(ComputerMoveTest, LeavesTheTurnWithThePlayerWhateverItWas)
{
    // The computer's move does not depend on whose turn it is, unlike a click.
    setBoard("X.. ... ...", 1, kNobodysTurn);
    random.propose({{2, 2}});
    game.comp();
    EXPECT_EQ(state.kolej, trimora::kPlayersTurn);
}

// --- Player move -----------------------------------------------------------

using PlayerMoveTest = GameFixture;

TEST_F(PlayerMoveTest, EmptyCellOfFreshBoardIsAnsweredByOneO)
{
    game.czysc();
    view.calls.clear();
    random.propose({{2, 2}});
    game.click(1, 1);

    EXPECT_EQ(board(), "X.. .O. ...");
    EXPECT_EQ(state.ruchy, 2);
    EXPECT_EQ(state.kolej, trimora::kPlayersTurn);
    const Call &first = view.calls.front();
    EXPECT_EQ(first.text, "X");
    EXPECT_EQ(first.stateThen.plansza[1][1], 0) << "caption goes before the cell code";
    expectCaptionsMatchBoard();
}

TEST_F(PlayerMoveTest, PlayersWinIsCountedAndTheComputerOpensTheNextGame)
{
    // The win leaves a count of 1 on the cleared board, and the O drawn at (3, 1) makes it 2; an
    // ordinary answer would have ended at 6.
    setBoard("XX. OO. ...", 4);
    random.propose({{3, 1}});
    game.click(1, 3);

    const auto messages = view.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kPlayerWon);
    EXPECT_EQ(messages[0].title, kWinTitle);
    EXPECT_EQ(messages[0].captionsThen[0] + messages[0].captionsThen[1] +
                  messages[0].captionsThen[2],
              "XXX");
    EXPECT_EQ(board(), "... ... O..");
    EXPECT_EQ(state.ruchy, 2);
    EXPECT_EQ(state.kolej, trimora::kPlayersTurn);
    expectCaptionsMatchBoard();
}

TEST_F(PlayerMoveTest, DoubleLineGivesOneMessage)
{
    setBoard("XX. OXO XOO", 8); // (1, 3) completes row 1 and the anti-diagonal
    random.propose({{1, 1}});
    game.click(1, 3);

    ASSERT_EQ(view.messages().size(), 1u);
    EXPECT_EQ(view.messages()[0].text, kPlayerWon);
    EXPECT_EQ(count('O'), 1);
    EXPECT_EQ(state.ruchy, 2);
}

TEST_F(PlayerMoveTest, UnwonGameThePlayerOpenedIsClearedAtTheNinthCount)
{
    setBoard("XOX XOO OX.", 8);
    game.click(3, 3);

    EXPECT_TRUE(view.messages().empty());
    EXPECT_EQ(random.draws, 0);
    expectFreshGame();
}

TEST_F(PlayerMoveTest, UnwonGameTheComputerOpenedIsClearedWithOneCellNeverPlayed)
{
    // The count runs one ahead of the seven marks, as it does when the computer opens from a count
    // of 1. The click makes it 9, so (3, 3) stays empty although an O there would complete column
    // 3.
    setBoard("OXO XXO .O.", 8); // three X, four O: the computer opened
    game.click(3, 1);

    EXPECT_TRUE(view.messages().empty());
    EXPECT_EQ(random.draws, 0);
    expectFreshGame();
}

TEST_F(PlayerMoveTest, FifthXCompletingALineOnTheLastCellIsAWinNotADraw)
{
    // The win has to be settled before the ninth count, or the board would be cleared with no
    // message.
    setBoard("XOX OOX OX.", 8); // (3, 3) completes column 3
    random.propose({{2, 2}});
    game.click(3, 3);

    ASSERT_EQ(view.messages().size(), 1u);
    EXPECT_EQ(view.messages()[0].text, kPlayerWon);
    EXPECT_EQ(board(), "... .O. ...");
    EXPECT_EQ(state.ruchy, 2);
}

TEST_F(PlayerMoveTest, ClickWhileItIsNotThePlayersTurnChangesNothing)
{
    // (3, 3) is empty, so only the turn can stop the click, and it does so without a message.
    setBoard("X.. .O. ...", 2, kComputersTurn);
    game.click(3, 3);

    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(board(), "X.. .O. ...");
    EXPECT_EQ(state.ruchy, 2);
    EXPECT_EQ(state.kolej, trimora::kComputersTurn);
}

struct OccupiedCase
{
    bool fullEdition;
    int row;
    int column;
    char mark;
    const char *text;
};

// The Editions list gives its tests no names, only numbers, so this text tells which case failed,
// for example "plain p23 O".
void PrintTo(const OccupiedCase &c, std::ostream *os)
{
    *os << (c.fullEdition ? "full p" : "plain p") << c.row << c.column << " " << c.mark;
}

class OccupiedCellTest : public GameFixture, public ::testing::WithParamInterface<OccupiedCase>
{
};

TEST_P(OccupiedCellTest, RefusesWithTheEditionsTextAndChangesNothing)
{
    const OccupiedCase &c = GetParam();
    trimora::Game edition(state, view, random,
                          c.fullEdition ? fullEditionMessages() : plainEditionMessages());
    std::string marks = "... ... ...";
    marks[(c.row - 1) * 4 + (c.column - 1)] = c.mark;
    // The other mark goes to the centre, character 5, or to (1, 1) when the centre is under test.
    // That makes two marks for the count of 2 and leaves the tested cell alone.
    marks[c.row == 2 && c.column == 2 ? 0 : 5] = c.mark == 'X' ? 'O' : 'X';
    setBoard(marks, 2);
    const std::string before = board();
    edition.click(c.row, c.column);

    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].kind, Call::Message);
    EXPECT_EQ(view.calls[0].text, c.text);
    EXPECT_EQ(view.calls[0].title, "Błąd");
    EXPECT_EQ(board(), before);
    EXPECT_EQ(state.ruchy, 2);
    EXPECT_EQ(state.kolej, trimora::kPlayersTurn);
}

// The full edition has its own text for (1, 1), the same for either mark, with two spaces between
// the words. The double space is part of what is compared.
INSTANTIATE_TEST_SUITE_P(Editions, OccupiedCellTest,
                         ::testing::Values(OccupiedCase{true, 1, 1, 'X', "Pole  zajęte"},
                                           OccupiedCase{true, 1, 1, 'O', "Pole  zajęte"},
                                           OccupiedCase{true, 1, 2, 'X', "Pole jest już zajęte"},
                                           OccupiedCase{true, 2, 2, 'O', "Pole jest już zajęte"},
                                           OccupiedCase{true, 3, 3, 'X', "Pole jest już zajęte"},
                                           OccupiedCase{false, 1, 1, 'X', "Pole jest już zajęte"},
                                           OccupiedCase{false, 2, 3, 'O', "Pole jest już zajęte"},
                                           OccupiedCase{false, 3, 3, 'O', "Pole jest już zajęte"}));
