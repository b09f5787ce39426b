#pragma once

#include "programoptions.h"

#include <QApplication>

#include <optional>

namespace trimora {

// The start-up both programs share around their window. Made first in main(): the command line
// is answered before Qt exists, so that --help, --version and a refusal need no display; a
// command line to play makes the application, named for Qt and the desktop, which then outlives
// whatever main() makes after this object.
//
//     ProgramStart start(argc, argv, program, "org.example.Game");
//     if (start.answered())
//         return start.exitStatus();
//     ... make the window, fetching its pictures meanwhile
//     if (!window.formLoad(&error, ...))
//         return start.refuse(error);
//     return start.run(window);
class ProgramStart
{
public:
    // The exit status of a start refused for want of a window.
    static constexpr int refusedStatus = 1;

    // argc and argv as main() has them; QApplication keeps both for as long as it lives.
    ProgramStart(int &argc, char **argv, const ProgramInfo &program, const char *desktopFileName);

    // The command line asked for no game, and its answer has been printed.
    bool answered() const { return !app_; }
    int exitStatus() const { return answerStatus_; }

    // Ends a start whose window could not be made: error on standard error after the program's
    // name, its lines joined into one, and in a box titled with that name. Returns the exit
    // status.
    int refuse(const QString &error) const;

    // Shows the window and runs until the application quits; returns its exit status.
    int run(QWidget &window);

private:
    ProgramInfo program_;
    int answerStatus_ = 0;
    std::optional<QApplication> app_;
};

} // namespace trimora
