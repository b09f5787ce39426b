#pragma once

#include <QImage>
#include <QRect>

// How far a first frame is from the window it settles into.
struct FrameComparison
{
    int samePixels = 0;
    QRect differing; // the smallest rectangle holding every pixel that differs
};

FrameComparison compareFrames(const QImage &first, const QImage &settled);
