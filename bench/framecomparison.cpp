/*
 * Compares two images pixel by pixel, counting equal ones and growing a rectangle around the
 * others; settled must be at least as large as first.
 */
#include "framecomparison.h"

FrameComparison compareFrames(const QImage &first, const QImage &settled)
{
    FrameComparison compared;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) == settled.pixel(x, y))
                ++compared.samePixels;
            else
                compared.differing |= QRect(x, y, 1, 1);
        }
    return compared;
}
