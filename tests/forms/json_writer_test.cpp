/*
 * Builds JSON through JsonWriter's chained calls and compares what take() hands back with exact
 * text, so a stray comma or another spelling of an escape fails even where a JSON parser would
 * accept both. The first two tests cover nesting and the reuse of one writer, and the
 * parameterised one writes a single bare string per case.
 */
#include "json.h"

#include <gtest/gtest.h>

#include <string>

using trimora::JsonWriter;

namespace {

TEST(JsonWriterTest, SeparatesMembersAndElementsAtEveryDepth)
{
    JsonWriter json;
    json.beginObject().name("a").value(1).name("b").beginArray().value(true).value("x");
    // The array under "b" is still open here and is closed by the last endArray(). The empty pair
    // inside it needs a comma before each, but none within.
    json.beginObject().endObject().beginArray().endArray().endArray();
    json.name("c").beginObject().name("d").value(-2).endObject().name("e").value(false);
    json.endObject();
    EXPECT_EQ(json.take(), R"({"a":1,"b":[true,"x",{},[]],"c":{"d":-2},"e":false})");
}

// The module's effect log takes its text after every click and goes on
// writing: what it writes next must not carry on the last text's commas.
TEST(JsonWriterTest, StartsAfreshAfterTake)
{
    JsonWriter json;
    json.beginArray().value(1).value(2).endArray();
    EXPECT_EQ(json.take(), "[1,2]");
    json.beginArray().value(3).endArray();
    EXPECT_EQ(json.take(), "[3]");
}

struct EscapeCase
{
    const char *name;
    std::string text;
    std::string json;
};

void PrintTo(const EscapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class JsonEscapeTest : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(JsonEscapeTest, WritesAStringThatJsonReadsBackUnchanged)
{
    JsonWriter json;
    json.value(GetParam().text);
    EXPECT_EQ(json.take(), GetParam().json);
}

// Explicit lengths keep control bytes whole: std::string("a\0b", 3) holds three bytes, where the
// literal alone would stop at "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonEscapeTest,
    ::testing::Values(EscapeCase{"Polish", "Pole  zajęte, Błąd", "\"Pole  zajęte, Błąd\""},
                      EscapeCase{"Quotes", "nie \"1.jpg\"", R"("nie \"1.jpg\"")"},
                      EscapeCase{"Backslash", R"(C:\pict\1.jpg)", R"("C:\\pict\\1.jpg")"},
                      EscapeCase{"Controls", std::string("a\nb\tc\x01\x1f", 7),
                                 R"("a\u000ab\u0009c\u0001\u001f")"},
                      EscapeCase{"Zero", std::string("a\0b", 3), R"("a\u0000b")"},
                      EscapeCase{"Empty", "", R"("")"}),
    [](const ::testing::TestParamInfo<EscapeCase> &info) { return std::string(info.param.name); });

} // namespace
