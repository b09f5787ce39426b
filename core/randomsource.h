#pragma once

namespace trimora {

// What the game draws its chance from.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    virtual void reseedFromClock() = 0;
    // Uniform in [0, 1).
    virtual double next() = 0;
};

} // namespace trimora
