#pragma once

#include "effectlog.h"
#include "game.h"

#include <memory>
#include <string>
#include <string_view>

namespace trimora {

// What the module keeps between the page's calls: the game and its view, and
// the two buffers through which text crosses to and from the page.
struct Page
{
    EffectLog view;
    std::unique_ptr<Game> game;
    // What the page last wrote for the module to read.
    std::string input;
    // What the module last handed back, until the next call.
    std::string output;
};

Page &page();

// Room for `length` bytes that the page writes before its next call.
char *inputRoom(int length);

// The first `length` bytes of the page's input, from `at` on, as far as the
// page wrote.
std::string_view input(int at, int length);

// Text for the page, kept until the next call.
const char *handBack(std::string text);

} // namespace trimora
