/*
 * Reads the command line first and creates the QApplication only for a request to play; refuse()
 * and run() need that application, so they are for when answered() is false.
 */
#include "programstart.h"
#include "consoleanswer.h"

#include <QMessageBox>

#include <cstdio>
#include <string>

namespace trimora {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ProgramStart::ProgramStart(int &argc, char **argv, const ProgramInfo &program,
                           const char *desktopFileName)
    : program_(program)
{
    const ProgramOptions options({argv, static_cast<std::size_t>(argc)});
    if (options.request() != ProgramOptions::Request::Play) {
        // app_ stays empty on this path, which is what answered() reports.
        answerStatus_ = answerOnConsole(options, program);
        return;
    }
    app_.emplace(argc, argv);
    QApplication::setApplicationName(fromView(program.name));
    QApplication::setApplicationVersion(fromView(program.version));
    QApplication::setDesktopFileName(QString::fromUtf8(desktopFileName));
}

int ProgramStart::refuse(const QString &error) const
{
    // A string_view need not end in a null character, which %s relies on, hence the copy.
    const std::string name(program_.name);
    // One line for the log, where the box breaks it.
    const QString line = QString(error).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Written first, because the box below blocks until it is closed.
    std::fprintf(stderr, "%s: %s\n", name.c_str(), qUtf8Printable(line));
    QMessageBox::critical(nullptr, fromView(program_.name), error);
    return refusedStatus;
}

int ProgramStart::run(QWidget &window)
{
    window.show();
    return QApplication::exec();
}

} // namespace trimora
