/*
 * Converts twips to whole pixels, with every conversion going through twipsToPixels().
 */
#include "twips.h"

namespace trimora {

int twipsToPixels(int twips)
{
    // Round half away from zero in integers; exact for any int.
    const int doubled = 2 * twips;
    // Division truncates toward zero, so negatives are rounded as positives and negated: 700 gives
    // 1415 / 30 = 47, and -700 gives -47.
    return doubled >= 0 ? (doubled + kTwipsPerPixel) / (2 * kTwipsPerPixel)
                        : -((-doubled + kTwipsPerPixel) / (2 * kTwipsPerPixel));
}

PixelPoint pixelPoint(TwipsPoint point)
{
    return {twipsToPixels(point.x), twipsToPixels(point.y)};
}

PixelSize pixelSize(TwipsSize size)
{
    return {twipsToPixels(size.width), twipsToPixels(size.height)};
}

PixelRect pixelRect(const TwipsRect &rect)
{
    const int left = twipsToPixels(rect.left);
    const int top = twipsToPixels(rect.top);
    // Width depends on position: left 7 and width 16 give edges 0 and 2, though 16 twips alone
    // round to 1.
    const int right = twipsToPixels(rect.left + rect.width);
    const int bottom = twipsToPixels(rect.top + rect.height);
    return {left, top, right - left, bottom - top};
}

} // namespace trimora
