#include "cells.h"

namespace trimora {

TwipsRect cellRect(TwipsPoint origin, int row, int column)
{
    return {origin.x + kCellPitch * (column - 1), origin.y + kCellPitch * (row - 1), kCellSize,
            kCellSize};
}

std::string cellName(int row, int column)
{
    // Appended in place: GCC 12 gives a false -Wrestrict warning for "p" + std::to_string(...)
    // in optimised builds, and a first build should be quiet.
    std::string name = "p";
    name += std::to_string(row);
    name += std::to_string(column);
    return name;
}

std::string cellAccessibleName(int row, int column, std::string_view caption)
{
    const std::string_view content = caption.empty() ? std::string_view("puste") : caption;
    return "Pole " + std::to_string(row) + ", " + std::to_string(column) + ": " +
           std::string(content);
}

} // namespace trimora
