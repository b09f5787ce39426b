#pragma once

namespace trimora {

// The layout of both windows is given in twips, 1/1440 inch. At 96 dpi that is
// 15 twips to one logical pixel (one CSS pixel on the web page); the toolkit's
// scaling then maps logical pixels to the screen, so the layout keeps its
// proportions on any display.
inline constexpr int kTwipsPerPixel = 15;

struct TwipsPoint
{
    int x = 0;
    int y = 0;
};

struct TwipsSize
{
    int width = 0;
    int height = 0;
};

struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The same, in whole logical pixels.
struct PixelPoint
{
    int x = 0;
    int y = 0;
};

struct PixelSize
{
    int width = 0;
    int height = 0;
};

struct PixelRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The nearest whole logical pixel. No integer number of twips lies halfway
// between two pixels, so there is no tie to break.
int twipsToPixels(int twips);

PixelPoint pixelPoint(TwipsPoint point);
PixelSize pixelSize(TwipsSize size);

// Rounds each edge, not the size: 700-twip buttons 720 twips apart come out
// 47 px wide with a 1 px gap (20 twips = 1.33 px) between neighbours, and
// controls that touch in twips still touch in pixels.
PixelRect pixelRect(const TwipsRect &rect);

} // namespace trimora
