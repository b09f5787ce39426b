#pragma once

#include "randomsource.h"

#include <stdexcept>
#include <vector>

// Proposes cells in a set order, so a test decides where a random move lands.
// Each try asks for a reseed and then two numbers, row before column.
class ScriptedCells : public trimora::RandomSource
{
public:
    struct Cell
    {
        int row;
        int column;
    };

    void propose(std::vector<Cell> cells)
    {
        script_ = std::move(cells);
        next_ = 0;
    }

    void reseedFromClock() override
    {
        if (drawsSinceReseed_ % 2 != 0)
            throw std::logic_error("reseeded between a row and its column");
        ++reseeds;
        drawsSinceReseed_ = 0;
    }

    double next() override
    {
        if (drawsSinceReseed_ >= 2)
            throw std::logic_error("more than two draws after one reseed");
        if (next_ >= script_.size())
            throw std::logic_error("random move ran past its script");
        const Cell cell = script_[next_];
        const int index = drawsSinceReseed_++ == 0 ? cell.row : cell.column;
        if (drawsSinceReseed_ == 2)
            ++next_;
        ++draws;
        // The middle of the third of [0, 1) that maps to this index.
        return (index - 1) / 3.0 + 1.0 / 6.0;
    }

    int reseeds = 0;
    int draws = 0;

private:
    std::vector<Cell> script_;
    std::size_t next_ = 0;
    int drawsSinceReseed_ = 0;
};
