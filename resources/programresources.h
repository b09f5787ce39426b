#pragma once

#include <QIcon>
#include <QString>

namespace trimora {

// The background photograph of both windows, 790 x 547 pixels.
inline const QString kBackgroundPhoto = QStringLiteral(":/trimora/photo.jpg");

// The program's icon with every drawn size up to `largest` pixels, so the desktop picks a sharp
// one.
QIcon programIcon(int largest = 256);

} // namespace trimora
