#pragma once

#include <string_view>

namespace trimora {

// What the game needs from a window. Texts are UTF-8.
class BoardView
{
public:
    virtual ~BoardView() = default;

    // Caption of the cell button at (row, column), both 1 to 3.
    virtual void setCaption(int row, int column, std::string_view caption) = 0;

    // A modal box with one OK button and no icon; returns once the player closed it.
    virtual void showMessage(std::string_view text, std::string_view title) = 0;
};

} // namespace trimora
