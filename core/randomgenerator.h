#pragma once

#include "randomsource.h"

#include <cstdint>
#include <functional>

namespace trimora {

// The program's one source of chance: the computer's random move and the
// picture panel draw from the same state.
class RandomGenerator : public RandomSource
{
public:
    using Clock = std::function<std::uint64_t()>;

    static constexpr std::uint64_t kStartState = 0x5452494D4F524121ull;

    // The clock returns any high-resolution reading; by default, steady-clock nanoseconds.
    explicit RandomGenerator(Clock clock = {});

    // Mixes a clock reading into the current state. Two reseeds within one tick
    // still lead to different numbers, because the state moves on between them.
    void reseedFromClock() override;

    // Uniform in [0, 1).
    double next() override;

    std::uint64_t state() const { return state_; }

private:
    Clock clock_;
    std::uint64_t state_ = kStartState;
};

// The instance shared by the whole program.
RandomGenerator &programRandom();

} // namespace trimora
