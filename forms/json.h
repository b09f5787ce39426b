#pragma once

#include <string>
#include <string_view>

namespace trimora {

// Writes JSON text, the one form in which the page's module hands the page
// anything bigger than a number, and in which the forms tool writes the forms
// for the tests: objects and arrays opened and closed in order, each
// member's name before its value. Strings, whole numbers and booleans only.
class JsonWriter
{
public:
    JsonWriter &beginObject() { return open('{'); }
    JsonWriter &endObject() { return close('}'); }
    JsonWriter &beginArray() { return open('['); }
    JsonWriter &endArray() { return close(']'); }
    // The name of the object member whose value comes next.
    JsonWriter &name(std::string_view name);
    JsonWriter &value(std::string_view text);
    JsonWriter &value(const char *text) { return value(std::string_view(text)); }
    JsonWriter &value(int number);
    JsonWriter &value(bool truth);

    // The text written so far, the writer left empty.
    std::string take();

private:
    JsonWriter &open(char bracket);
    JsonWriter &close(char bracket);
    void beforeValue();
    void quoted(std::string_view text);

    std::string text_;
    bool first_ = true; // nothing yet in the object or array just opened
};

} // namespace trimora
