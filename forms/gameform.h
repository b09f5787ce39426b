#pragma once

#include <string>
#include <string_view>

namespace trimora {

// What both editions' windows share besides the cells.
inline constexpr const char *kFormName = "Ekran1";
inline constexpr const char *kWindowTitle = "Trimora";
inline constexpr const char *kWindowDescription =
    "Kółko i krzyżyk z komputerem: gracz stawia X, komputer O";

// Why a picture file could not be loaded, naming the file as it was asked for.
std::string pictureError(std::string_view path, std::string_view reason);

} // namespace trimora
