#include "cells.h"

namespace trimora {

TwipsRect cellRect(TwipsPoint origin, int row, int column)
{
    return {origin.x + kCellPitch * (column - 1), origin.y + kCellPitch * (row - 1), kCellSize,
            kCellSize};
}

std::string cellName(int row, int column)
{
    return "p" + std::to_string(row) + std::to_string(column);
}

std::string cellAccessibleName(int row, int column, std::string_view caption)
{
    const std::string_view content = caption.empty() ? std::string_view("puste") : caption;
    return "Pole " + std::to_string(row) + ", " + std::to_string(column) + ": " +
           std::string(content);
}

} // namespace trimora
