#include "consoleanswer.h"
#include "fullwindow.h"
#include "musicmoduleloader.h"
#include "programoptions.h"
#include "randomgenerator.h"
#include "startup.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Answered before QApplication exists, so that they need no display.
    const trimora::ProgramOptions options({argv, static_cast<std::size_t>(argc)});
    if (options.request() != trimora::ProgramOptions::Request::Play) {
        const trimora::ProgramInfo program{
            TRIMORA_PROGRAM,
            "Noughts and crosses against the computer, with music and a picture panel.",
            TRIMORA_VERSION};
        return trimora::answerOnConsole(options, program);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(TRIMORA_PROGRAM));
    QApplication::setApplicationVersion(QStringLiteral(TRIMORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.trimora.TrimoraPlus"));

    // The picture decodes on the other core while the window is being built.
    const QString programFolder = QCoreApplication::applicationDirPath();
    trimora::PictureFetch picture(trimora::Startup::picturePath(programFolder));

    // Outlives the window, so closing the window ends the music with it.
    trimora::MusicModuleLoader music(programFolder +
                                     QStringLiteral("/trimoraplus-music" TRIMORA_MODULE_SUFFIX));
    trimora::FullWindow window(trimora::modul, trimora::programRandom());
    trimora::Startup startup(window, music);
    if (!startup.formLoad(programFolder, std::move(picture))) {
        std::fprintf(stderr, "trimoraplus: %s\n", qUtf8Printable(startup.error()));
        QMessageBox::critical(nullptr, QStringLiteral(TRIMORA_PROGRAM), startup.error());
        return 1;
    }
    QObject::connect(&window, &trimora::GameWindow::firstFrameShown, &window,
                     [&music] { music.start(); });
    window.show();
    return app.exec();
}
