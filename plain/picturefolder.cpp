/*
 * Turns the fixed picture folder into file paths, and into the advice a message gives when a
 * picture cannot be loaded. Paths are joined without looking at the disk; it is read only for the
 * advice, each time that is asked for, to find a sample folder worth naming. A Windows release
 * skips that search.
 */
#include "picturefolder.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace trimora::plain {

namespace {

std::string native(const QString &folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder)).toStdString();
}

bool holdsSamples(const QString &folder)
{
    const QDir dir(folder);
    for (const char *name :
         {PlainForm::kStartPicture, PlainForm::kP33Picture, PlainForm::kSwapPicture}) {
        const QFileInfo file(dir.filePath(QString::fromUtf8(name)));
        if (!file.isFile() || !file.isReadable())
            return false;
    }
    return true;
}

} // namespace

PictureFolder::PictureFolder(QString folder, QStringList samplesFolders)
    : folder_(std::move(folder)), samplesFolders_(std::move(samplesFolders))
{
}

PictureFolder PictureFolder::windowsRelease(const QString &folder)
{
    PictureFolder pictures(folder);
    pictures.windowsRelease_ = true;
    return pictures;
}

QString PictureFolder::samplesFolder() const
{
    for (const QString &candidate : samplesFolders_) {
        // Compared after cleanPath, so "a/pict/" and "a/./pict" count as the same folder; a match
        // returns without looking for files.
        if (QDir::cleanPath(candidate) == QDir::cleanPath(folder_) || holdsSamples(candidate))
            return candidate;
    }
    return {};
}

// Looked at when a picture fails, so that it names what is there by then.
std::string PictureFolder::whatToDo() const
{
    using Source = PlainForm::Samples::Source;
    if (windowsRelease_)
        return PlainForm::pictureAdvice(native(folder_), {Source::WindowsRelease});
    const QString samples = samplesFolder();
    // An empty result passes no source at all, rather than one with an empty folder name.
    if (samples.isEmpty())
        return PlainForm::pictureAdvice(native(folder_), {});
    const std::string samplesFolder = native(samples);
    return PlainForm::pictureAdvice(native(folder_), {Source::Folder, samplesFolder});
}

QString PictureFolder::path(const QString &name) const
{
    return QDir::toNativeSeparators(QDir(folder_).filePath(name));
}

} // namespace trimora::plain
