/*
 * Builds the icon from embedded PNGs up to a limit: 48 gives 16, 32 and 48.
 */
#include "programresources.h"

namespace trimora {

QIcon programIcon(int largest)
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        if (size <= largest)
            icon.addFile(QStringLiteral(":/trimora/icon/trimora-%1.png").arg(size),
                         QSize(size, size));
    return icon;
}

} // namespace trimora
