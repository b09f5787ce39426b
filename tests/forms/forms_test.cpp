#include "cells.h"
#include "fullform.h"
#include "picturefailure.h"
#include "plainform.h"
#include "scriptednumbers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using trimora::FormControl;
using trimora::FullForm;
using trimora::PlainForm;
using trimora::TwipsRect;
using trimora::WindowLayout;

namespace {

// Width and height of the overlap of a and b; zero or less where they do not meet.
std::pair<int, int> overlap(const TwipsRect &a, const TwipsRect &b)
{
    const int width = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const int height = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return {width, height};
}

void expectInsideClient(const WindowLayout &layout, const std::vector<FormControl> &controls)
{
    for (const FormControl &control : controls) {
        SCOPED_TRACE(control.name);
        EXPECT_GE(control.rect.left, 0);
        EXPECT_GE(control.rect.top, 0);
        EXPECT_LE(control.rect.left + control.rect.width, layout.client.width);
        EXPECT_LE(control.rect.top + control.rect.height, layout.client.height);
    }
}

TEST(FullFormTest, ControlsFitTheClientAreaAndNeverOverlap)
{
    const auto controls = FullForm::controls();
    expectInsideClient(FullForm::kLayout, controls);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const auto [width, height] = overlap(controls[i].rect, controls[j].rect);
            EXPECT_TRUE(width <= 0 || height <= 0)
                << controls[i].name << " and " << controls[j].name;
        }
    }
}

// Shape1 lies beneath the picture box and p31, and each hides one short piece
// of its outline: 15 twips, a pixel, of its top and of its right edge.
TEST(PlainFormTest, OnlyShape1TucksUnderThePictureBoxAndP31)
{
    auto controls = PlainForm::controls();
    expectInsideClient(PlainForm::kLayout, controls);
    // Shape1 comes last; the others are compared with it.
    ASSERT_EQ(controls.back().name, "Shape1");
    controls.pop_back();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const auto [width, height] = overlap(controls[i].rect, controls[j].rect);
            EXPECT_TRUE(width <= 0 || height <= 0)
                << controls[i].name << " and " << controls[j].name;
        }
        const auto [width, height] = overlap(controls[i].rect, PlainForm::kShape1);
        if (controls[i].name == "Picture1")
            EXPECT_EQ(height, 15);
        else if (controls[i].name == "p31")
            EXPECT_EQ(width, 15);
        else
            EXPECT_TRUE(width <= 0 || height <= 0) << controls[i].name;
    }
}

struct PanelCase
{
    const char *name;
    double r1;
    double r2;
    int x;
    int y;
};

void PrintTo(const PanelCase &c, std::ostream *os)
{
    *os << c.name;
}

class PanelSourceTest : public ::testing::TestWithParam<PanelCase>
{
};

// The first number gives the column, the second the row, each floored to
// whole twips before they become pixels.
TEST_P(PanelSourceTest, TwoDrawsMakeOnePoint)
{
    const PanelCase &c = GetParam();
    ScriptedNumbers random{c.r1, c.r2};
    const trimora::PixelPoint source = FullForm::panelSource(random);
    EXPECT_EQ(source.x, c.x);
    EXPECT_EQ(source.y, c.y);
    EXPECT_TRUE(random.allDrawn());
    EXPECT_EQ(random.reseeds, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, PanelSourceTest,
    ::testing::Values(PanelCase{"zero", 0.0, 0.0, 0, 0},
                      // 2500 and 1250 twips: 166.7 and 83.3 px
                      PanelCase{"half and quarter", 0.5, 0.25, 167, 83},
                      // 7.99 twips floors to 7, below half a pixel
                      PanelCase{"floored before rounding", 0.001598, 0.00162, 0, 1},
                      // the largest number below 1 still gives 4999 twips
                      PanelCase{"just below one", 0.99999999999999989, 0.9998, 333, 333}),
    [](const auto &info) {
        std::string name = info.param.name;
        for (char &c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

} // namespace

namespace {

struct AdviceCase
{
    const char *name;
    std::string advice;
    std::vector<std::string> holds;
};

void PrintTo(const AdviceCase &c, std::ostream *os)
{
    *os << c.name;
}

class PictureAdviceTest : public testing::TestWithParam<AdviceCase>
{
};

using Samples = PlainForm::Samples;

// Each says where the pictures belong and, where the build knows it, where
// samples of them are.
INSTANTIATE_TEST_SUITE_P(
    Editions, PictureAdviceTest,
    testing::Values(
        AdviceCase{"plain, Windows release",
                   PlainForm::pictureAdvice("C:\\pict", {Samples::Source::WindowsRelease}),
                   {"1.jpg, bmw.bmp i bmw2.bmp", "z folderu C:\\pict.", "pict\\ w archiwum zip",
                    "Instalator"}},
        AdviceCase{
            "plain, package's own folder",
            PlainForm::pictureAdvice("/usr/share/games/trimora/pict",
                                     {Samples::Source::Folder, "/usr/share/games/trimora/pict"}),
            {"z folderu /usr/share/games/trimora/pict.", "pakiet gry"}},
        AdviceCase{"plain, samples elsewhere",
                   PlainForm::pictureAdvice("/pict", {Samples::Source::Folder,
                                                      "/usr/local/share/trimora/pict"}),
                   {"z folderu /pict.", "w folderze /usr/local/share/trimora/pict",
                    "skopiuj je do /pict"}},
        AdviceCase{"plain, no samples", PlainForm::pictureAdvice("/tmp/x", {}), {"/tmp/x."}},
        AdviceCase{"plain, page",
                   PlainForm::pagePictureAdvice("pict"),
                   {"bmw2.bmp", "w folderze pict obok tej strony"}},
        AdviceCase{"full, desktop",
                   FullForm::pictureAdvice(),
                   {"Folder jpg z obrazkiem 1.jpg i muzyką cb.mp3", "w folderze programu"}},
        AdviceCase{"full, page",
                   FullForm::pagePictureAdvice(),
                   {"Folder jpg z obrazkiem 1.jpg", "obok tej strony"}}),
    [](const testing::TestParamInfo<AdviceCase> &info) {
        std::string name = info.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_P(PictureAdviceTest, SaysWhereThePicturesBelong)
{
    const AdviceCase &c = GetParam();
    for (const std::string &words : c.holds) {
        EXPECT_NE(c.advice.find(words), std::string::npos) << words << " in: " << c.advice;
    }
    // Without samples to point to, no sentence about them.
    if (c.holds.size() == 1) {
        EXPECT_EQ(c.advice.find("Przykładowe"), std::string::npos) << c.advice;
    }
}

TEST(PictureFailureTest, NamesTheFileSaysWhyThenWhatToDo)
{
    using trimora::PictureProblem;
    EXPECT_EQ(trimora::pictureFailure("C:\\pict\\1.jpg",
                                      trimora::pictureReason(PictureProblem::Missing),
                                      "Skopiuj go."),
              "Nie można wczytać obrazka „C:\\pict\\1.jpg”: nie ma takiego pliku.\nSkopiuj go.");
    // The system's words stand only where the program has none of its own,
    // and bring their own full stop.
    EXPECT_EQ(trimora::pictureReason(PictureProblem::Missing, "No such file"),
              trimora::pictureReason(PictureProblem::Missing));
    EXPECT_EQ(trimora::pictureFailure(
                  "a", trimora::pictureReason(PictureProblem::Other, "Nie znaleziono ścieżki.")),
              "Nie można wczytać obrazka „a”: Nie znaleziono ścieżki.");
}

} // namespace
