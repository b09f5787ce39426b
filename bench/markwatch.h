#pragma once

#include "screenlayout.h"

#include <array>

class XScreen;

// Counts the dark caption pixels in the middle of each cell button, where an
// "X" or an "O" is drawn, with one read of the grid per look.
class MarkWatch
{
public:
    using Counts = std::array<int, 9>; // p11, p12, .. p33

    MarkWatch(const XScreen &screen, const ScreenLayout &layout, QPoint origin);

    Counts look() const;

private:
    const XScreen &screen_;
    ScreenLayout layout_;
    QPoint origin_;
};

// A caption in 12-point bold Times covers far more dark pixels than this; an
// empty button's gradient and focus frame cover none in the cell's middle.
inline bool marked(int darkPixels)
{
    return darkPixels >= 12;
}
