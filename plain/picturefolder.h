#pragma once

#include "plainform.h"

#include <QString>
#include <QStringList>

#include <string>

namespace trimora::plain {

// The one folder the plain edition reads its pictures from. The program is
// built with it; nothing at run time can move it.
class PictureFolder
{
public:
    // samplesFolders: where the player may find sample pictures to copy in,
    // best first; a message names the first that holds all three. The folder
    // itself, where a package puts them, is named even when they are gone.
    explicit PictureFolder(QString folder, QStringList samplesFolders = {});
    // The Windows release's: its zip's pict folder, or the installer's option.
    static PictureFolder windowsRelease(const QString &folder);

    // A file in the folder, with the platform's own separators, so that a
    // message names it the way the user would type it.
    QString path(const QString &name) const;

    // Shown in Picture1 from start-up.
    QString startPicture() const { return path(QString::fromUtf8(PlainForm::kStartPicture)); }
    // Handed to p33 at each click of Picture1.
    QString p33Picture() const { return path(QString::fromUtf8(PlainForm::kP33Picture)); }
    // Shown in Picture1 after a click on it.
    QString swapPicture() const { return path(QString::fromUtf8(PlainForm::kSwapPicture)); }

    // What a message about a picture that cannot be loaded tells the player
    // to do.
    std::string whatToDo() const;

private:
    // The sample folder to name, or empty when none holds the samples.
    QString samplesFolder() const;

    QString folder_;
    bool windowsRelease_ = false;
    QStringList samplesFolders_;
};

} // namespace trimora::plain
