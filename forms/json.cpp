/*
 * Builds JSON in one string, with first_ telling whether a comma is due. Values, names and opening
 * brackets all pass through beforeValue, which writes the comma and clears the flag. Nesting is
 * not checked, so callers must pair brackets and names themselves.
 */
#include "json.h"

#include <utility>

namespace trimora {

JsonWriter &JsonWriter::open(char bracket)
{
    beforeValue();
    text_ += bracket;
    first_ = true;
    return *this;
}

JsonWriter &JsonWriter::close(char bracket)
{
    text_ += bracket;
    // The closed container is itself an item of the one around it, so a comma is due next even if
    // it was empty, as in [[],1].
    first_ = false;
    return *this;
}

JsonWriter &JsonWriter::name(std::string_view name)
{
    beforeValue();
    quoted(name);
    text_ += ':';
    // The value that follows belongs to this name: no comma before it.
    first_ = true;
    return *this;
}

JsonWriter &JsonWriter::value(std::string_view text)
{
    beforeValue();
    quoted(text);
    return *this;
}

JsonWriter &JsonWriter::value(int number)
{
    beforeValue();
    text_ += std::to_string(number);
    return *this;
}

JsonWriter &JsonWriter::value(bool truth)
{
    beforeValue();
    text_ += truth ? "true" : "false";
    return *this;
}

std::string JsonWriter::take()
{
    // Without this the next text would begin with a comma.
    first_ = true;
    return std::exchange(text_, {});
}

void JsonWriter::beforeValue()
{
    if (!first_)
        text_ += ',';
    first_ = false;
}

// UTF-8 passes through as it is; JSON wants only quotes, backslashes and
// control characters escaped.
void JsonWriter::quoted(std::string_view text)
{
    text_ += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr std::string_view hex = "0123456789abcdef";
            text_ += "\\u00";
            text_ += hex[(c >> 4) & 0xf];
            text_ += hex[c & 0xf];
        } else {
            text_ += c;
        }
    }
    text_ += '"';
}

} // namespace trimora
