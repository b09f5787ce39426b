#include "dataplaces.h"

#include <QFileInfo>

namespace trimora::full {

namespace {

// Links and "." or ".." resolved, so that however the folder was reached it
// compares equal; empty for a folder that does not exist.
QString realFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

} // namespace

DataPlaces dataPlaces(const QString &programFolder, const InstalledPlaces &installed)
{
    const QString real = realFolder(programFolder);
    if (!real.isEmpty() && real == realFolder(installed.programFolder))
        return {installed.dataFolder, installed.moduleFolder};
    return {programFolder, programFolder};
}

} // namespace trimora::full
