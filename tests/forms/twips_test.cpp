/*
 * Checks the conversion from twips to whole pixels, at 15 twips to the pixel, in three layers that
 * build on each other: single lengths, then rectangles, then the cells of both grids. The first
 * two run from tables of literal inputs and expected results. The last takes a grid's origin and
 * checks how neighbouring cells lie relative to each other, so it needs no table of positions.
 */
#include "cells.h"
#include "twips.h"

#include <gtest/gtest.h>

#include <ostream>

using trimora::PixelRect;
using trimora::TwipsPoint;
using trimora::TwipsRect;

namespace trimora {

// Has to be in the namespace of PixelRect: EXPECT_EQ compares inside gtest's own templates, which
// find this operator only through the argument's type.
bool operator==(const PixelRect &a, const PixelRect &b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

void PrintTo(const PixelRect &r, std::ostream *os)
{
    *os << "(" << r.left << ", " << r.top << ") " << r.width << " x " << r.height;
}

} // namespace trimora

namespace {

struct PixelCase
{
    const char *name;
    int twips;
    int pixels;
};

// Without this, gtest would print a failing parameter as raw bytes, the pointer's among them.
void PrintTo(const PixelCase &c, std::ostream *os)
{
    *os << c.name;
}

class TwipsToPixelsTest : public ::testing::TestWithParam<PixelCase>
{
};

TEST_P(TwipsToPixelsTest, RoundsToTheNearestPixel)
{
    EXPECT_EQ(trimora::twipsToPixels(GetParam().twips), GetParam().pixels);
}

// Fifteen is odd, so no whole number of twips falls exactly on half a pixel and no tie needs a
// rule. The negative case does need one: -8 twips is -0.53 px and must give -1, where adding a
// half and truncating would give 0.
INSTANTIATE_TEST_SUITE_P(
    Values, TwipsToPixelsTest,
    ::testing::Values(PixelCase{"zero", 0, 0}, PixelCase{"below half a pixel", 7, 0},
                      PixelCase{"above half a pixel", 8, 1}, PixelCase{"one pixel", 15, 1},
                      PixelCase{"20 twips gap", 20, 1}, PixelCase{"rounds up past .5", 23, 2},
                      PixelCase{"button width", 700, 47}, PixelCase{"client width", 9990, 666},
                      PixelCase{"panel offset 4999", 4999, 333}, PixelCase{"negative", -8, -1}));

struct RectCase
{
    const char *name;
    TwipsRect twips;
    PixelRect pixels;
};

void PrintTo(const RectCase &c, std::ostream *os)
{
    *os << c.name;
}

class PixelRectTest : public ::testing::TestWithParam<RectCase>
{
};

TEST_P(PixelRectTest, RoundsEachEdge)
{
    EXPECT_EQ(trimora::pixelRect(GetParam().twips), GetParam().pixels);
}

// In the last case the left edge, 8 twips, rounds to 1 and the right edge, 22 twips or 1.47 px,
// also to 1, which leaves width 0. The bottom edge, 14 twips, rounds to 1, so the same 14 twips
// give height 1.
INSTANTIATE_TEST_SUITE_P(
    Rects, PixelRectTest,
    ::testing::Values(RectCase{"full p11", {3960, 960, 700, 700}, {264, 64, 47, 47}},
                      RectCase{"full p12", {4680, 960, 700, 700}, {312, 64, 47, 47}},
                      RectCase{"full p33", {5400, 2400, 700, 700}, {360, 160, 47, 47}},
                      RectCase{"Picture1", {8760, 600, 375, 135}, {584, 40, 25, 9}},
                      RectCase{"Picture2", {2280, 4080, 6255, 3255}, {152, 272, 417, 217}},
                      RectCase{"plain p11", {2760, 960, 700, 700}, {184, 64, 47, 47}},
                      RectCase{"plain Shape1", {1440, 3000, 1335, 1215}, {96, 200, 89, 81}},
                      // Edges round on their own, so a width can differ from the rounded width.
                      RectCase{"edges, not size", {8, 0, 14, 14}, {1, 0, 0, 1}}));

class CellGridTest : public ::testing::TestWithParam<TwipsPoint>
{
};

// Every cell is 47 px square and neighbours leave a 1 px gap, in both grids.
TEST_P(CellGridTest, CellsAreEvenInPixels)
{
    const TwipsPoint origin = GetParam();
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            SCOPED_TRACE(trimora::cellName(row, column));
            // For p11 at 3960 the right edge is 4660 twips, 310.67 px, so 311 - 264 = 47; p12
            // starts at 4680, pixel 312, one further on.
            const PixelRect cell = trimora::pixelRect(trimora::cellRect(origin, row, column));
            EXPECT_EQ(cell.width, 47);
            EXPECT_EQ(cell.height, 47);
            if (column > 1) {
                const PixelRect left =
                    trimora::pixelRect(trimora::cellRect(origin, row, column - 1));
                EXPECT_EQ(cell.left - (left.left + left.width), 1);
                EXPECT_EQ(cell.top, left.top);
            }
            if (row > 1) {
                const PixelRect above =
                    trimora::pixelRect(trimora::cellRect(origin, row - 1, column));
                EXPECT_EQ(cell.top - (above.top + above.height), 1);
                EXPECT_EQ(cell.left, above.left);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, CellGridTest,
                         ::testing::Values(TwipsPoint{3960, 960}, TwipsPoint{2760, 960}),
                         [](const auto &info) {
                             // Gtest requires unique names within a suite, and x alone tells the
                             // origins apart here, so a third origin would need a name of its own.
                             return info.param.x == 3960 ? "FullEdition" : "PlainEdition";
                         });

} // namespace
