#pragma once

#include "twips.h"

namespace trimora {

// What sets one edition's game window apart from the other's: the size of the
// client area and where the cell grid starts. Each edition adds its own
// controls on top.
struct WindowLayout
{
    TwipsSize client;
    TwipsPoint grid; // top-left corner of p11
};

} // namespace trimora
