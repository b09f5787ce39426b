/*
 * Repacks the results of the plain twips conversions as Qt's types, adding no arithmetic or
 * rounding of its own.
 */
#include "twipsgeometry.h"

namespace trimora {

QPoint toPixels(TwipsPoint point)
{
    const PixelPoint pixels = pixelPoint(point);
    return {pixels.x, pixels.y};
}

QSize toPixels(TwipsSize size)
{
    const PixelSize pixels = pixelSize(size);
    return {pixels.width, pixels.height};
}

QRect toPixels(const TwipsRect &rect)
{
    const PixelRect pixels = pixelRect(rect);
    return {pixels.left, pixels.top, pixels.width, pixels.height};
}

} // namespace trimora
