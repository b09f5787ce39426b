#pragma once

#include "windowlayout.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace trimora {

// A control of a form, by the name that the Qt window gives its widget and
// the page its element.
struct FormControl
{
    std::string name;
    TwipsRect rect;
};

// A form's controls: the nine cells row by row, then the edition's own.
std::vector<FormControl> controlsOf(const WindowLayout &layout,
                                    std::initializer_list<FormControl> own);

// The Tab key's order of a form: the nine cells row by row, then the named
// controls. Tab passes over those that are hidden.
std::vector<std::string> tabOrderOf(std::initializer_list<const char *> afterCells);

} // namespace trimora
