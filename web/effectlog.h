#pragma once

#include "boardview.h"
#include "json.h"

#include <string>
#include <string_view>

namespace trimora {

// A page cannot wait inside a call for the player to close a message box, so
// the view records what the game does and the page replays it: captions at
// once, each message as a modal dialog that the rest waits for. The player
// sees the same effects in the same order as on the desktop.
class EffectLog final : public BoardView
{
public:
    EffectLog();

    void setCaption(int row, int column, std::string_view caption) override;
    void showMessage(std::string_view message, std::string_view title) override;

    // The effects recorded since the last call, oldest first.
    std::string take();

private:
    JsonWriter json_;
};

} // namespace trimora
