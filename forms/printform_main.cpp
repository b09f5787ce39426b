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

// The names are the forms' own identifiers, letters and digits: none needs
// escaping in a JSON string.
std::string jsonString(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

std::string json(const Edition &edition)
{
    const trimora::PixelSize client = trimora::pixelSize(edition.layout.client);
    std::string out = "  " + jsonString(edition.name) +
                      ": {\n    \"client\": {\"width\": " + std::to_string(client.width) +
                      ", \"height\": " + std::to_string(client.height) + "},\n";
    out += "    \"controls\": {\n";
    for (std::size_t i = 0; i < edition.controls.size(); ++i) {
        const trimora::PixelRect r = trimora::pixelRect(edition.controls[i].rect);
        out += "      " + jsonString(edition.controls[i].name) +
               ": {\"left\": " + std::to_string(r.left) + ", \"top\": " + std::to_string(r.top) +
               ", \"width\": " + std::to_string(r.width) +
               ", \"height\": " + std::to_string(r.height) + "}";
        out += i + 1 < edition.controls.size() ? ",\n" : "\n";
    }
    out += "    },\n    \"tabOrder\": [";
    for (std::size_t i = 0; i < edition.tabOrder.size(); ++i)
        out += (i > 0 ? ", " : "") + jsonString(edition.tabOrder[i]);
    return out + "]\n  }";
}

int writeJson(const char *path)
{
    std::string text = "{\n";
    const std::vector<Edition> all = editions();
    for (std::size_t i = 0; i < all.size(); ++i)
        text += json(all[i]) + (i + 1 < all.size() ? ",\n" : "\n");
    text += "}\n";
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
