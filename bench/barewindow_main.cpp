// A bare Trimora-sized window for the start-up benchmark: "--plain" gives the
// plain edition's size and grid, no argument the full edition's.
#include "barewindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool plain = app.arguments().contains(QStringLiteral("--plain"));
    BareWindow window(plain ? BareWindow::Layout::Plain : BareWindow::Layout::Full);
    window.show();
    return app.exec();
}
