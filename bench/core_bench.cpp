// The game core's costs: one click with the computer's answer, and the random
// move on nearly empty and nearly full boards, each beside a baseline.
#include "game.h"
#include "randomgenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

class NullView : public trimora::BoardView
{
public:
    void setCaption(int, int, std::string_view caption) override
    {
        benchmark::DoNotOptimize(caption.data());
    }
    void showMessage(std::string_view, std::string_view) override {}
};

// A generator reseeded the classic way, by replacing its state with a
// millisecond clock reading: within one tick every reseed restores the same
// numbers, so a random move that misses spins until the clock moves on.
class TickReseededGenerator : public trimora::RandomSource
{
public:
    void reseedFromClock() override
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        state_ = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    double next() override
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t state_ = 1;
};

template <class Generator> class Counted : public Generator
{
public:
    void reseedFromClock() override
    {
        ++reseeds;
        Generator::reseedFromClock();
    }
    long reseeds = 0;
};

trimora::OccupiedMessages messages()
{
    trimora::OccupiedMessages table;
    table.fill(trimora::kOccupied);
    return table;
}

// The reset alone: the floor under every click that ends a game.
void BM_Reset(benchmark::State &st)
{
    trimora::Modul state;
    NullView view;
    trimora::RandomGenerator random;
    trimora::Game game(state, view, random, messages());
    for (auto _ : st)
        game.czysc();
}
BENCHMARK(BM_Reset);

// A reset, then the player's first move and the computer's random answer.
void BM_ResetAndClickWithAnswer(benchmark::State &st)
{
    trimora::Modul state;
    NullView view;
    trimora::RandomGenerator random;
    trimora::Game game(state, view, random, messages());
    for (auto _ : st) {
        game.czysc();
        game.click(2, 2);
    }
}
BENCHMARK(BM_ResetAndClickWithAnswer);

// The computer's random move with a given number of empty cells; the last
// empty cell is (3, 3) and no line rule applies on these boards.
template <class Generator> void randomMove(benchmark::State &st)
{
    const int empty = static_cast<int>(st.range(0));
    // Eight marks that complete no line and leave no pair beside the empty (3, 3).
    static constexpr int fill[8][3] = {{1, 1, 1}, {1, 2, 1}, {1, 3, 2}, {2, 1, 2},
                                       {2, 2, 2}, {2, 3, 1}, {3, 1, 1}, {3, 2, 2}};
    trimora::Modul state;
    NullView view;
    Counted<Generator> random;
    trimora::Game game(state, view, random, messages());
    long moves = 0;
    long tries = 0, mostTries = 0;
    for (auto _ : st) {
        state.plansza = {};
        for (int i = 0; i < 9 - empty; ++i)
            state.plansza[fill[i][0]][fill[i][1]] = static_cast<std::uint8_t>(fill[i][2]);
        state.ruchy = 1;
        const long before = random.reseeds;
        game.comp();
        tries += random.reseeds - before;
        mostTries = std::max(mostTries, random.reseeds - before);
        ++moves;
    }
    st.SetItemsProcessed(moves);
    // A move that waits for the clock shows as a run of fruitless tries.
    st.counters["tries_mean"] = static_cast<double>(tries) / static_cast<double>(moves);
    st.counters["tries_max"] = static_cast<double>(mostTries);
}

void BM_RandomMove(benchmark::State &st)
{
    randomMove<trimora::RandomGenerator>(st);
}
void BM_RandomMove_TickReseedBaseline(benchmark::State &st)
{
    randomMove<TickReseededGenerator>(st);
}
BENCHMARK(BM_RandomMove)->Arg(8)->Arg(1);
BENCHMARK(BM_RandomMove_TickReseedBaseline)->Arg(8)->Arg(1)->MinTime(0.2);

} // namespace

BENCHMARK_MAIN();
