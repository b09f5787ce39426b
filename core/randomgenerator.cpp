#include "randomgenerator.h"

#include <chrono>

namespace trimora {
namespace {

std::uint64_t steadyNanoseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// SplitMix64's output function: a full-avalanche bijection on 64 bits.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

} // namespace

RandomGenerator::RandomGenerator(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(steadyNanoseconds))
{
}

void RandomGenerator::reseedFromClock()
{
    state_ = mix(state_ ^ mix(clock_() + kGolden));
}

double RandomGenerator::next()
{
    state_ += kGolden;
    // The top 53 bits fill a double's mantissa exactly, so the result stays below 1.
    return static_cast<double>(mix(state_) >> 11) * 0x1.0p-53;
}

RandomGenerator &programRandom()
{
    static RandomGenerator generator;
    return generator;
}

} // namespace trimora
