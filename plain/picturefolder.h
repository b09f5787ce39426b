#pragma once

#include <QString>

namespace trimora::plain {

// The one folder the plain edition reads its pictures from. The program is
// built with it; nothing at run time can move it.
class PictureFolder
{
public:
    explicit PictureFolder(const QString &folder);

    // A file in the folder, with the platform's own separators, so that a
    // message names it the way the user would type it.
    QString path(const QString &name) const;

    // Shown in Picture1 from start-up.
    QString startPicture() const { return path(QStringLiteral("1.jpg")); }
    // Handed to p33 at each click of Picture1.
    QString p33Picture() const { return path(QStringLiteral("bmw.bmp")); }
    // Shown in Picture1 after a click on it.
    QString swapPicture() const { return path(QStringLiteral("bmw2.bmp")); }

private:
    QString folder_;
};

} // namespace trimora::plain
