#pragma once

namespace trimora {

// What both editions' windows share besides the cells.
inline constexpr const char *kFormName = "Ekran1";
inline constexpr const char *kWindowTitle = "Trimora";
inline constexpr const char *kWindowDescription =
    "Kółko i krzyżyk z komputerem: gracz stawia X, komputer O";

// The names of the editions' own controls, each the Qt window's object name
// and the page's id. Both editions name their picture control Picture1.
inline constexpr const char *kPicture1Name = "Picture1";
inline constexpr const char *kPicture2Name = "Picture2"; // the full edition's panel
inline constexpr const char *kShape1Name = "Shape1";     // the plain edition's outline

} // namespace trimora
