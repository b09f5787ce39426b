/*
 * Builds the load error by quoting the path before the reason.
 */
#include "gameform.h"

namespace trimora {

std::string pictureError(std::string_view path, std::string_view reason)
{
    return "Cannot load the picture \"" + std::string(path) + "\": " + std::string(reason);
}

} // namespace trimora
