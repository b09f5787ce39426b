/*
 * Keeps one JSON array open between calls: each effect is appended as an object marked by its
 * kind, and take() closes the array and hands it over.
 */
#include "effectlog.h"
#include "cells.h"

namespace trimora {

EffectLog::EffectLog()
{
    json_.beginArray();
}

void EffectLog::setCaption(int row, int column, std::string_view caption)
{
    json_.beginObject().name("kind").value("caption");
    json_.name("row").value(row).name("column").value(column).name("caption").value(caption);
    json_.name("accessibleName").value(cellAccessibleName(row, column, caption)).endObject();
}

void EffectLog::showMessage(std::string_view message, std::string_view title)
{
    json_.beginObject().name("kind").value("message");
    json_.name("text").value(message).name("title").value(title).endObject();
}

std::string EffectLog::take()
{
    std::string taken = json_.endArray().take();
    // Opened again at once, since the next effect is written straight into an array it expects to
    // be open.
    json_.beginArray();
    return taken;
}

} // namespace trimora
