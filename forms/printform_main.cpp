// Both editions' forms in logical pixels, for what checks a real window or
// page against them rather than keeping its own copy of the layout.
//
//   trimora_print_form full|plain   one edition, a control a line:
//       "<name> <left> <top> <width> <height>", the client area first as
//       "client" (the README's screenshots click from this)
//   trimora_print_form --json FILE  both editions as JSON, which the build
//       writes for the tests: {"full": {"client": {"width", "height"},
//       "controls": {name: {"left", "top", "width", "height"}},
//       "tabOrder": [name, ...]}, "plain": ...}

#include "fullform.h"
#include "json.h"
#include "plainform.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Edition
{
    const char *name;
    trimora::WindowLayout layout;
    std::vector<trimora::FormControl> controls;
    std::vector<std::string> tabOrder;
};

std::vector<Edition> editions()
{
    using namespace trimora;
    return {{"full", FullForm::kLayout, FullForm::controls(), FullForm::tabOrder()},
            {"plain", PlainForm::kLayout, PlainForm::controls(), PlainForm::tabOrder()}};
}

void printLine(const char *name, const trimora::PixelRect &r)
{
    std::printf("%s %d %d %d %d\n", name, r.left, r.top, r.width, r.height);
}

void printText(const Edition &edition)
{
    const trimora::PixelSize client = trimora::pixelSize(edition.layout.client);
    printLine("client", {0, 0, client.width, client.height});
    for (const trimora::FormControl &control : edition.controls)
        printLine(control.name.c_str(), trimora::pixelRect(control.rect));
}

void writeRect(trimora::JsonWriter &json, const trimora::PixelRect &r)
{
    json.beginObject().name("left").value(r.left).name("top").value(r.top);
    json.name("width").value(r.width).name("height").value(r.height).endObject();
}

void writeEdition(trimora::JsonWriter &json, const Edition &edition)
{
    const trimora::PixelSize client = trimora::pixelSize(edition.layout.client);
    json.name(edition.name).beginObject().name("client").beginObject();
    json.name("width").value(client.width).name("height").value(client.height).endObject();
    json.name("controls").beginObject();
    for (const trimora::FormControl &control : edition.controls)
        writeRect(json.name(control.name), trimora::pixelRect(control.rect));
    json.endObject().name("tabOrder").beginArray();
    for (const std::string &name : edition.tabOrder)
        json.value(name);
    json.endArray().endObject();
}

int writeJson(const char *path)
{
    trimora::JsonWriter json;
    json.beginObject();
    for (const Edition &edition : editions())
        writeEdition(json, edition);
    const std::string text = json.endObject().take() + "\n";
    // Binary: the same bytes where the tool runs under Wine.
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "trimora_print_form: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string_view first = argc >= 2 ? argv[1] : "";
    if (argc == 3 && first == "--json")
        return writeJson(argv[2]);
    if (argc == 2)
        for (const Edition &edition : editions())
            if (first == edition.name) {
                printText(edition);
                return 0;
            }
    std::fputs("usage: trimora_print_form full|plain\n"
               "       trimora_print_form --json FILE\n",
               stderr);
    return 2;
}
