#include "picturefolder.h"

#include <QDir>

#include <utility>

namespace trimora::plain {

namespace {

std::string native(const QString &folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder)).toStdString();
}

} // namespace

PictureFolder::PictureFolder(QString folder, const QString &samplesFolder)
    : folder_(std::move(folder)),
      samples_(samplesFolder.isEmpty() ? PlainForm::Samples::Source::None
                                       : PlainForm::Samples::Source::Folder),
      samplesFolder_(samplesFolder)
{
}

PictureFolder PictureFolder::windowsRelease(const QString &folder)
{
    PictureFolder pictures(folder);
    pictures.samples_ = PlainForm::Samples::Source::WindowsRelease;
    return pictures;
}

std::string PictureFolder::whatToDo() const
{
    const std::string samplesFolder = native(samplesFolder_);
    return PlainForm::pictureAdvice(native(folder_), {samples_, samplesFolder});
}

QString PictureFolder::path(const QString &name) const
{
    return QDir::toNativeSeparators(QDir(folder_).filePath(name));
}

} // namespace trimora::plain
