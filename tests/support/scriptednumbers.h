#pragma once

#include "randomsource.h"

#include <deque>

// Hands out the numbers a test lines up, and counts what the code asked for.
class ScriptedNumbers : public trimora::RandomSource
{
public:
    ScriptedNumbers(std::initializer_list<double> numbers = {}) : numbers_(numbers) {}

    // One more number at the end of the script.
    void lineUp(double number) { numbers_.push_back(number); }

    void reseedFromClock() override { ++reseeds; }
    double next() override
    {
        ++draws;
        // Past the script: row and column numbers that walk all nine cells, so a
        // random move still ends, and a count the test can check.
        if (numbers_.empty()) {
            const int pair = overdrawn / 2;
            const int index = overdrawn % 2 == 0 ? pair % 3 : (pair / 3) % 3;
            ++overdrawn;
            return (index + 0.5) / 3;
        }
        const double number = numbers_.front();
        numbers_.pop_front();
        return number;
    }

    bool allDrawn() const { return numbers_.empty() && overdrawn == 0; }

    int reseeds = 0;
    int draws = 0;
    int overdrawn = 0;

private:
    std::deque<double> numbers_;
};
