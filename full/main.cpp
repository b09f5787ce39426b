#include "backgroundmusic.h"
#include "fullwindow.h"
#include "musicmoduleloader.h"
#include "programstart.h"
#include "randomgenerator.h"

int main(int argc, char *argv[])
{
    trimora::ProgramStart start(
        argc, argv,
        {TRIMORA_PROGRAM,
         "Noughts and crosses against the computer, with music and a picture panel.",
         TRIMORA_VERSION},
        "org.trimora.TrimoraPlus");
    if (start.answered())
        return start.exitStatus();

    // The picture decodes on the other core while the window is being built.
    const QString programFolder = QCoreApplication::applicationDirPath();
    trimora::PictureFetch picture(trimora::full::FullWindow::picturePath(programFolder));

    // Outlives the window, so closing the window ends the music with it.
    trimora::full::MusicModuleLoader music(
        programFolder + QStringLiteral("/trimoraplus-music" TRIMORA_MODULE_SUFFIX));
    trimora::full::FullWindow window(trimora::modul, trimora::programRandom());
    QString error;
    if (!window.formLoad(programFolder, music, &error, std::move(picture)))
        return start.refuse(error);
    QObject::connect(&window, &trimora::GameWindow::firstFrameShown, &window,
                     [&music] { music.start(); });
    return start.run(window);
}
