/*
 * Builds picture paths by joining names to one folder, without checking that the file exists.
 */
#include "picturefolder.h"

#include <QDir>

namespace trimora::plain {

PictureFolder::PictureFolder(const QString &folder) : folder_(folder) {}

QString PictureFolder::path(const QString &name) const
{
    return QDir::toNativeSeparators(QDir(folder_).filePath(name));
}

} // namespace trimora::plain
