// The one table of the forms' numbers: every control of both windows in
// twips, as the windows' definitions give them, and in pixels at 96 dpi.
// Every other test reads the layout from the forms (the widget tests) or from
// the forms.json that the build writes from them (the programs', Wine's and
// the page's tests), so a wrong number here is caught here.

#include "fullform.h"
#include "plainform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using trimora::FormControl;
using trimora::FullForm;
using trimora::PixelRect;
using trimora::PlainForm;
using trimora::TwipsRect;

namespace {

// One row of the table. Twips and pixels are both written out as literals, so a wrong conversion
// shows up even when the form's twips are right.
struct PlaceCase
{
    const char *edition;
    const char *name;
    TwipsRect twips;
    PixelRect pixels;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside PlaceCase. The
// edition is printed too because both forms have a p11, and the name alone would not tell which
// row failed.
void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.edition << " " << c.name;
}

// Any text other than "full" selects the plain form, so a misspelt edition in a row is compared
// with the plain form's numbers. Taking a std::string makes == compare the characters; two const
// char pointers would be compared by address.
std::vector<FormControl> controlsOf(const std::string &edition)
{
    return edition == "full" ? FullForm::controls() : PlainForm::controls();
}

class FormPlaceTest : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(FormPlaceTest, StandsWhereTheWindowDefinitionPutsIt)
{
    const PlaceCase &c = GetParam();
    // Kept in a local because the iterator found below points into it. Calling controlsOf()
    // separately for begin and end would mix iterators of two different vectors.
    const std::vector<FormControl> controls = controlsOf(c.edition);
    const auto control = std::find_if(controls.begin(), controls.end(),
                                      [&](const FormControl &each) { return each.name == c.name; });
    // Has to be an ASSERT: a name the form lacks gives end(), which the lines below must not
    // dereference.
    ASSERT_NE(control, controls.end());
    EXPECT_EQ(control->rect.left, c.twips.left);
    EXPECT_EQ(control->rect.top, c.twips.top);
    EXPECT_EQ(control->rect.width, c.twips.width);
    EXPECT_EQ(control->rect.height, c.twips.height);
    // Converted from the form's own rectangle, not from the row's twips. At 96 dpi a pixel is 1440
    // / 96 = 15 twips, so a left edge of 3960 gives exactly 264, while a cell's 700 gives 46.67
    // and must round to 47. The cell sizes are the only values in the table that do not divide
    // evenly, so they alone would reveal truncation.
    const PixelRect pixels = trimora::pixelRect(control->rect);
    EXPECT_EQ(pixels.left, c.pixels.left);
    EXPECT_EQ(pixels.top, c.pixels.top);
    EXPECT_EQ(pixels.width, c.pixels.width);
    EXPECT_EQ(pixels.height, c.pixels.height);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Controls, FormPlaceTest,
    ::testing::Values(
        PlaceCase{"full", "p11", {3960, 960, 700, 700}, {264, 64, 47, 47}},
        PlaceCase{"full", "p12", {4680, 960, 700, 700}, {312, 64, 47, 47}},
        PlaceCase{"full", "p13", {5400, 960, 700, 700}, {360, 64, 47, 47}},
        PlaceCase{"full", "p21", {3960, 1680, 700, 700}, {264, 112, 47, 47}},
        PlaceCase{"full", "p22", {4680, 1680, 700, 700}, {312, 112, 47, 47}},
        PlaceCase{"full", "p23", {5400, 1680, 700, 700}, {360, 112, 47, 47}},
        PlaceCase{"full", "p31", {3960, 2400, 700, 700}, {264, 160, 47, 47}},
        PlaceCase{"full", "p32", {4680, 2400, 700, 700}, {312, 160, 47, 47}},
        PlaceCase{"full", "p33", {5400, 2400, 700, 700}, {360, 160, 47, 47}},
        PlaceCase{"full", "Picture1", {8760, 600, 375, 135}, {584, 40, 25, 9}},
        PlaceCase{"full", "Picture2", {2280, 4080, 6255, 3255}, {152, 272, 417, 217}},
        PlaceCase{"plain", "p11", {2760, 960, 700, 700}, {184, 64, 47, 47}},
        PlaceCase{"plain", "p12", {3480, 960, 700, 700}, {232, 64, 47, 47}},
        PlaceCase{"plain", "p13", {4200, 960, 700, 700}, {280, 64, 47, 47}},
        PlaceCase{"plain", "p21", {2760, 1680, 700, 700}, {184, 112, 47, 47}},
        PlaceCase{"plain", "p22", {3480, 1680, 700, 700}, {232, 112, 47, 47}},
        PlaceCase{"plain", "p23", {4200, 1680, 700, 700}, {280, 112, 47, 47}},
        PlaceCase{"plain", "p31", {2760, 2400, 700, 700}, {184, 160, 47, 47}},
        PlaceCase{"plain", "p32", {3480, 2400, 700, 700}, {232, 160, 47, 47}},
        PlaceCase{"plain", "p33", {4200, 2400, 700, 700}, {280, 160, 47, 47}},
        PlaceCase{"plain", "Picture1", {840, 1080, 1575, 1935}, {56, 72, 105, 129}},
        PlaceCase{"plain", "Shape1", {1440, 3000, 1335, 1215}, {96, 200, 89, 81}}));
// clang-format on

// Each form has those controls and no others.
TEST(FormControlsTest, NoControlBeyondTheTable)
{
    // The table has 11 differently named rows for each form, and each must be found, so a size of
    // 11 leaves no room for an extra or a repeated control. Adding a control means changing both
    // its row and this count.
    EXPECT_EQ(FullForm::controls().size(), 11U);
    EXPECT_EQ(PlainForm::controls().size(), 11U);
}

TEST(FormClientTest, ClientAreas)
{
    // Both client areas are whole numbers of pixels, for example 9990 / 15 = 666 and 7440 / 15 =
    // 496, so no rounding is involved here.
    EXPECT_EQ(FullForm::kLayout.client.width, 9990);
    EXPECT_EQ(FullForm::kLayout.client.height, 7440);
    EXPECT_EQ(trimora::pixelSize(FullForm::kLayout.client).width, 666);
    EXPECT_EQ(trimora::pixelSize(FullForm::kLayout.client).height, 496);
    EXPECT_EQ(PlainForm::kLayout.client.width, 6645);
    EXPECT_EQ(PlainForm::kLayout.client.height, 5355);
    EXPECT_EQ(trimora::pixelSize(PlainForm::kLayout.client).width, 443);
    EXPECT_EQ(trimora::pixelSize(PlainForm::kLayout.client).height, 357);
}

// By tab index: the cells row by row, then the edition's picture controls.
TEST(FormTabOrderTest, CellsRowByRowThenThePictures)
{
    const std::vector<std::string> cells = {"p11", "p12", "p13", "p21", "p22",
                                            "p23", "p31", "p32", "p33"};
    std::vector<std::string> full = cells;
    // Picture1 keeps its place before Picture2 although it is hidden in the full edition's window:
    // this is the order by index, and skipping hidden controls is left to the window.
    full.insert(full.end(), {"Picture1", "Picture2"});
    std::vector<std::string> plain = cells;
    // Shape1 is among the plain form's controls but takes no place in the tab order, so this list
    // has 10 names against 11 controls.
    plain.emplace_back("Picture1");
    EXPECT_EQ(FullForm::tabOrder(), full);
    EXPECT_EQ(PlainForm::tabOrder(), plain);
}

} // namespace
