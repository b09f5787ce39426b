// Prints one edition's form in logical pixels, a control a line:
// "<name> <left> <top> <width> <height>", the client area first as "client".
// Scripts that click a real window (the README's screenshots) read their
// places from here rather than keeping their own copy of the layout.

#include "cells.h"
#include "fullform.h"
#include "gameform.h"
#include "plainform.h"

#include <cstdio>
#include <string_view>

namespace {

void print(const char *name, const trimora::TwipsRect &twips)
{
    const trimora::PixelRect r = trimora::pixelRect(twips);
    std::printf("%s %d %d %d %d\n", name, r.left, r.top, r.width, r.height);
}

void printCommon(const trimora::WindowLayout &layout)
{
    print("client", {0, 0, layout.client.width, layout.client.height});
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
            print(trimora::cellName(row, column).c_str(),
                  trimora::cellRect(layout.grid, row, column));
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace trimora;
    const std::string_view edition = argc == 2 ? argv[1] : "";
    if (edition == "full") {
        printCommon(FullForm::kLayout);
        print(kPicture1Name, FullForm::kPicture1);
        print(kPicture2Name, FullForm::kPicture2);
    } else if (edition == "plain") {
        printCommon(PlainForm::kLayout);
        print(kPicture1Name, PlainForm::kPicture1);
        print(kShape1Name, PlainForm::kShape1);
    } else {
        std::fputs("usage: trimora_print_form full|plain\n", stderr);
        return 2;
    }
    return 0;
}
