#pragma once

#include <QImage>
#include <QString>

#include <string>
#include <string_view>

namespace trimora {

// A picture file's picture, or why there is none.
struct LoadedPicture
{
    QImage picture;     // null when the file could not be loaded
    std::string reason; // then why, in the program's words; empty otherwise
};

// Reads a picture file, telling its format from its content. Qt's allocation
// limit stays on, so a header claiming a huge size is refused before any
// memory is taken for it. Rows that a cut file leaves out come out in one
// plain colour, never as whatever memory the picture was given.
LoadedPicture readPicture(const QString &path);

// The same, for a caller that wants the message: on failure a null image and,
// if error is given, the text that names the path (with the platform's
// separators), says why and, where
// whatToDo is given, what the player can do about it.
QImage loadPicture(const QString &path, QString *error = nullptr, std::string_view whatToDo = {});

// That message for a picture that readPicture refused.
QString pictureMessage(const QString &path, std::string_view reason, std::string_view whatToDo);

} // namespace trimora
