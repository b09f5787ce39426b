#pragma once

#include <QString>

namespace trimora::full {

// The folders a build fixed for its installed program: Debian keeps a game's
// data in /usr/share/games and its modules in /usr/lib/games, not beside the
// program in /usr/games. Empty when the build fixed none.
struct InstalledPlaces
{
    QString programFolder;
    QString dataFolder;
    QString moduleFolder;
};

// Where the program reads its jpg folder from (dataFolder holds jpg/) and
// loads its music module from.
struct DataPlaces
{
    QString dataFolder;
    QString moduleFolder;
};

// The installed program reads only what its package installed; a program
// anywhere else, such as in the build tree or a copied folder, reads the
// files beside itself and never those of an install.
DataPlaces dataPlaces(const QString &programFolder, const InstalledPlaces &installed);

} // namespace trimora::full
