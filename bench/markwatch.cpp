/*
 * Grabs the whole grid once and counts, for each cell, the pixels darker than grey 96 in a centred
 * 21 by 21 square.
 */
#include "markwatch.h"

#include "xscreen.h"

MarkWatch::MarkWatch(const XScreen &screen, const ScreenLayout &layout, QPoint origin)
    : screen_(screen), layout_(layout), origin_(origin)
{
}

MarkWatch::Counts MarkWatch::look() const
{
    const QRect grid = layout_.grid();
    const QImage image = screen_.grab(grid.translated(origin_));
    Counts counts{};
    for (int i = 0; i < 9; ++i) {
        // The image starts at the grid's corner, so its offset is taken off.
        const QRect cell = layout_.cell(i / 3 + 1, i % 3 + 1).translated(-grid.topLeft());
        const QRect middle(cell.center() - QPoint(10, 10), QSize(21, 21));
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                counts[i] += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    }
    return counts;
}
