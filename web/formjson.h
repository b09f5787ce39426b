#pragma once

#include <string>

namespace trimora {

// The site's folder that stands for the plain edition's picture folder.
inline constexpr const char *kSitePictureFolder = "pict";

// Each edition's form as the page builds it: the client area, the window's
// texts, the nine cells and the edition's own controls, their rectangles
// already in CSS pixels.
std::string fullFormJson();
std::string plainFormJson();

} // namespace trimora
