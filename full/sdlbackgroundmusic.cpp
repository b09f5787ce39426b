#include "sdlbackgroundmusic.h"

#include <QFile>

namespace trimora {

void SdlBackgroundMusic::setUrl(const QString &path)
{
    // The file system's own encoding of the name, as the C library will open it.
    player_.setUrl(QFile::encodeName(path).toStdString());
}

void SdlBackgroundMusic::setPlayCount(int count)
{
    player_.setPlayCount(count);
}

} // namespace trimora
