/*
 * Keeps the one Page for the whole run and lends out pointers into its two buffers, each good only
 * until that buffer is next filled.
 */
#include "handover.h"

#include <utility>

namespace trimora {

Page &page()
{
    static Page instance;
    return instance;
}

char *inputRoom(int length)
{
    page().input.assign(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    return page().input.data();
}

std::string_view input(int at, int length)
{
    const std::string_view written = page().input;
    // substr() throws when the start lies past the end but shortens an overlong length: with 10
    // bytes, at 8 and length 5 give 2.
    if (at < 0 || length < 0 || static_cast<std::size_t>(at) > written.size())
        return {};
    return written.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
}

const char *handBack(std::string text)
{
    Page &p = page();
    p.output = std::move(text);
    return p.output.c_str();
}

} // namespace trimora
