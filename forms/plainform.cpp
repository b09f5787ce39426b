/*
 * Gives all nine cells the same occupied text and puts a failed picture's path on its own line.
 */
#include "plainform.h"

namespace trimora {

OccupiedMessages PlainForm::occupiedMessages()
{
    OccupiedMessages messages;
    messages.fill(kOccupied);
    return messages;
}

std::string PlainForm::pictureFailure(std::string_view path)
{
    return "Nie można wczytać obrazu:\n" + std::string(path);
}

} // namespace trimora
