#pragma once

#include "twips.h"

#include <string>
#include <string_view>

namespace trimora {

// The nine cell buttons p11 ... p33 that both editions lay over the photograph.
inline constexpr int kCellSize = 700;  // twips, each side
inline constexpr int kCellPitch = 720; // twips from one cell to the next

// row and column 1 to 3; origin is the top-left corner of p11
TwipsRect cellRect(TwipsPoint origin, int row, int column);

// "p11" ... "p33": the row, then the column.
std::string cellName(int row, int column);

// What a screen reader says for a cell: where it is and what it holds,
// e.g. "Pole 2, 3: O", or "Pole 1, 1: puste" for an empty cell.
std::string cellAccessibleName(int row, int column, std::string_view caption);

struct CaptionFont
{
    const char *family;
    const char *genericFamily; // what stands in where the family is not installed
    int points;
    bool bold;
};

// The captions' font. Where Times New Roman is missing, fontconfig maps it to
// a metric-compatible serif (Liberation Serif).
inline constexpr CaptionFont kCaptionFont{"Times New Roman", "serif", 12, true};

} // namespace trimora
