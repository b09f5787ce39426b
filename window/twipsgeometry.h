#pragma once

#include "twips.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace trimora {

// The forms' twips as Qt's logical pixels; Qt's high-DPI scaling takes them
// on to the screen.
QPoint toPixels(TwipsPoint point);
QSize toPixels(TwipsSize size);
QRect toPixels(const TwipsRect &rect);

} // namespace trimora
