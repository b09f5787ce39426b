#include "randomgenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

using trimora::RandomGenerator;

namespace {

// The lambda copies the reading, so it stays valid after this function returns.
RandomGenerator pinnedAt(std::uint64_t reading)
{
    return RandomGenerator([reading] { return reading; });
}

} // namespace

TEST(RandomGeneratorTest, StartsFromTheSameSequenceInEveryRun)
{
    RandomGenerator first, second;
    EXPECT_EQ(first.state(), RandomGenerator::kStartState);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(first.next(), second.next());
}

TEST(RandomGeneratorTest, NumbersStayInTheHalfOpenUnitInterval)
{
    RandomGenerator generator;
    for (int i = 0; i < 100000; ++i) {
        const double u = generator.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        // This is the step from a number to a cell index: 0.0 gives 1 and 0.99 gives 3, while 1.0
        // would give 4, off the board.
        ASSERT_LE(std::floor(u * 3 + 1), 3.0);
    }
}

TEST(RandomGeneratorTest, CellIndicesAreEvenlySpread)
{
    // Readings as a busy clock gives them, a few hundred nanoseconds apart and
    // now and then the same tick twice; scripted, so that every run draws the
    // same numbers and the verdict never depends on the run.
    std::uint64_t now = 1'000'000'000;
    std::uint64_t step = 12345;
    RandomGenerator generator([&] {
        step = step * 6364136223846793005ull + 1442695040888963407ull;
        now += (step >> 60) * 100;
        return now;
    });
    std::array<int, 3> counts{};
    const int draws = 90000;
    for (int i = 0; i < draws; ++i) {
        generator.reseedFromClock();
        ++counts[static_cast<int>(generator.next() * 3)];
    }
    // Chi-square with two degrees of freedom; 13.8 is the 0.1 % tail.
    double chiSquare = 0;
    for (int count : counts)
        chiSquare += std::pow(count - draws / 3.0, 2) / (draws / 3.0);
    EXPECT_LT(chiSquare, 13.8);
}

TEST(RandomGeneratorTest, ReseedsWithinOneClockTickStillMoveOn)
{
    // The clock never moves here, so any change must come from the generator's own state.
    RandomGenerator generator = pinnedAt(42);
    generator.reseedFromClock();
    const double first = generator.next();
    generator.reseedFromClock();
    const double second = generator.next();
    EXPECT_NE(first, second);

    // Even with no draw in between.
    const auto before = generator.state();
    generator.reseedFromClock();
    EXPECT_NE(generator.state(), before);
}

TEST(RandomGeneratorTest, ReseedTakesTheClockIntoAccount)
{
    // Both start from the same state and differ by a single clock step.
    RandomGenerator early = pinnedAt(1000), late = pinnedAt(1001);
    early.reseedFromClock();
    late.reseedFromClock();
    EXPECT_NE(early.next(), late.next());
}

TEST(RandomGeneratorTest, ReseedKeepsWhatTheStateHadSeen)
{
    RandomGenerator fresh = pinnedAt(7), used = pinnedAt(7);
    // One draw moves this state on. If a reseed replaced the state with the clock reading alone,
    // the two would end up equal.
    used.next();
    fresh.reseedFromClock();
    used.reseedFromClock();
    EXPECT_NE(fresh.state(), used.state());
}

TEST(RandomGeneratorTest, TheProgramHasOneSharedGenerator)
{
    // Comparing addresses shows that both calls return the same object, not equal copies.
    EXPECT_EQ(&trimora::programRandom(), &trimora::programRandom());
}
