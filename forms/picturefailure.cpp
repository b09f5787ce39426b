/*
 * Words a picture's loading failure in two steps: pictureReason turns the problem into a phrase,
 * and pictureFailure sets a reason between the path and the optional advice.
 */
#include "picturefailure.h"

namespace trimora {

std::string pictureReason(PictureProblem problem, std::string_view systemWords)
{
    switch (problem) {
    case PictureProblem::Missing:
        return "nie ma takiego pliku";
    case PictureProblem::Folder:
        return "pod tą nazwą jest folder, a nie plik";
    case PictureProblem::Unreadable:
        return "nie można odczytać tego pliku";
    case PictureProblem::Empty:
        return "plik jest pusty";
    case PictureProblem::NotAPicture:
        return "plik nie jest obrazkiem w żadnym znanym formacie";
    case PictureProblem::TooLarge:
        return "obrazek jest za duży";
    case PictureProblem::Damaged:
        return "obrazek jest uszkodzony";
    case PictureProblem::Other:
        // Leaves the switch for the system's words below, which every other listed problem
        // ignores.
        break;
    }
    // Empty system words still give a reason, so the message never ends at its colon.
    return systemWords.empty() ? std::string("nieznany błąd") : std::string(systemWords);
}

std::string pictureFailure(std::string_view path, std::string_view reason,
                           std::string_view whatToDo)
{
    std::string text = "Nie można wczytać obrazka „";
    text.append(path).append("”: ").append(reason);
    // The system's words may bring their own full stop.
    if (!text.ends_with('.'))
        text.append(".");
    // Advice goes on a line of its own, after the full stop; without it the text has no trailing
    // line break.
    if (!whatToDo.empty())
        text.append("\n").append(whatToDo);
    return text;
}

} // namespace trimora
