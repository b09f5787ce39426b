#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// Where a Trimora window's client area shows the photograph and its cell
// buttons, in pixels from the client area's top-left corner.
struct WindowLayout
{
    QSize client;
    int gridLeft = 0;

    static WindowLayout full() { return {{666, 496}, 264}; }
    static WindowLayout plain() { return {{443, 357}, 184}; }

    // Row and column from 1 to 3, as in the cell names p11 .. p33.
    QRect cell(int row, int column) const
    {
        return {gridLeft + 48 * (column - 1), 64 + 48 * (row - 1), 47, 47};
    }
    QRect grid() const { return cell(1, 1).united(cell(3, 3)); }

    // Points where the photograph shows through in both editions: clear of the
    // grid, the full edition's panel and the plain edition's picture box and
    // rectangle.
    std::vector<QPoint> photoPoints() const
    {
        return {{4, 4}, {200, 30}, {430, 20}, {20, 340}, {client.width() - 6, client.height() - 6}};
    }
};
