// The page's side of its module: any sequence of the module's calls, with any numbers (clicks off
// the board, lengths below zero or past what was written) and any bytes for the path the page
// writes. After each call the game's state is still one the game can be in.

#include "bindings.h"
#include "modul.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

class Script
{
public:
    Script(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return at_ == size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Rows and columns about the board: 0 and 4 are off it, as is -1.
    int near() { return int(byte() % 6) - 1; }
    int number()
    {
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n = (n << 8) | byte();
        return int(n);
    }
    // Up to `count` of the bytes left, written to `out`; how many.
    std::size_t take(char *out, std::size_t count)
    {
        const std::size_t taken = std::min(count, size_ - at_);
        std::memcpy(out, data_ + at_, taken);
        at_ += taken;
        return taken;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void requireAnswer(const char *json)
{
    require(json != nullptr);
    require(json[0] == '{' || json[0] == '[' || json[0] == '"');
}

void requireGameState(bool started)
{
    const trimora::Modul &state = trimora::modul;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const std::uint8_t cell = state.plansza[std::size_t(row)][std::size_t(column)];
            const bool onBoard = row >= 1 && row <= 3 && column >= 1 && column <= 3;
            require(onBoard ? cell <= trimora::kComputer : cell == trimora::kEmpty);
        }
    }
    require(state.ruchy >= 0 && state.ruchy <= 9);
    // Between calls the page always has the player to move.
    require(!started || state.kolej == trimora::kPlayersTurn);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Script script(data, size);
    bool started = trimora::modul.kolej != trimora::kNobodysTurn;
    while (!script.done()) {
        switch (script.byte() % 8) {
        case 0:
            requireAnswer(trimora_full_form());
            break;
        case 1:
            requireAnswer(trimora_plain_form());
            break;
        case 2:
            requireAnswer(trimora_start(script.byte() & 1));
            started = true;
            break;
        case 3: {
            const int row = script.near();
            requireAnswer(trimora_click(row, script.near()));
            break;
        }
        case 4: {
            const int row = script.number();
            requireAnswer(trimora_click(row, script.number()));
            break;
        }
        case 5:
            requireAnswer(trimora_panel_source());
            break;
        case 6: {
            // A length as the page may give one: below zero too, and longer than what it writes.
            const int length = std::int16_t(script.number());
            char *room = trimora_input(length);
            require(room != nullptr);
            script.take(room, std::size_t(std::max(length, 0)));
            break;
        }
        case 7: {
            const int plain = script.number();
            const int problem = script.number();
            const int pathLength = script.number();
            requireAnswer(trimora_picture_failure(plain, problem, pathLength, script.number()));
            break;
        }
        default: // the eight cases above are all a byte modulo 8 can be
            break;
        }
        requireGameState(started);
    }
    return 0;
}
