/*
 * Builds the two lists a form starts from, controls and tab order, each with the nine cells first
 * and the edition's own entries after them.
 */
#include "formcontrols.h"
#include "cells.h"

namespace trimora {

std::vector<FormControl> controlsOf(const WindowLayout &layout,
                                    std::initializer_list<FormControl> own)
{
    std::vector<FormControl> controls;
    // With the grid at (3960, 960), p23 lands at x 3960 + 2 * 720 = 5400 and y 960 + 720 = 1680.
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
            controls.push_back({cellName(row, column), cellRect(layout.grid, row, column)});
    controls.insert(controls.end(), own);
    return controls;
}

std::vector<std::string> tabOrderOf(std::initializer_list<const char *> afterCells)
{
    std::vector<std::string> order;
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
            order.push_back(cellName(row, column));
    order.insert(order.end(), afterCells.begin(), afterCells.end());
    return order;
}

} // namespace trimora
