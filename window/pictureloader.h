#pragma once

#include <QImage>
#include <QString>

namespace trimora {

// Loads a picture file, detecting its format from its content. On failure
// returns a null image and, if error is given, a message naming the path.
// Qt's allocation limit stays on, so a header claiming a huge size is refused
// before any memory is taken for it.
QImage loadPicture(const QString &path, QString *error = nullptr);

} // namespace trimora
