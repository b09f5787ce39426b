/*
 * Starts the full edition: finds the folders, begins decoding the picture, builds the window and
 * loads the form into it. The music settings made by formLoad wait in the loader until the
 * window's first frame has been shown; then the module loads on its own thread.
 */
#include "backgroundmusic.h"
#include "dataplaces.h"
#include "fullwindow.h"
#include "musicmoduleloader.h"
#include "programstart.h"
#include "randomgenerator.h"

namespace {

QString musicModulePath(const QString &folder)
{
    return trimora::full::FullWindow::withSeparator(folder) +
           QStringLiteral("trimoraplus-music" TRIMORA_MODULE_SUFFIX);
}

} // namespace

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

    // If the build fixed /usr/games, a program run from there gets the fixed data and module
    // folders; one run from /tmp/copy gets /tmp/copy for both.
    const trimora::full::DataPlaces places = trimora::full::dataPlaces(
        QCoreApplication::applicationDirPath(), {QString::fromUtf8(TRIMORA_INSTALLED_PROGRAM_DIR),
                                                 QString::fromUtf8(TRIMORA_INSTALLED_DATA_DIR),
                                                 QString::fromUtf8(TRIMORA_INSTALLED_MODULE_DIR)});
    // The picture decodes on the other core while the window is being built.
    trimora::PictureFetch picture(trimora::full::FullWindow::picturePath(places.dataFolder));

    // Outlives the window, so closing the window ends the music with it.
    trimora::full::MusicModuleLoader music(musicModulePath(places.moduleFolder));
    trimora::full::FullWindow window(trimora::modul, trimora::programRandom());
    QString error;
    // On failure the loader has no settings and no thread yet, so its destructor has nothing to
    // join.
    if (!window.formLoad(places.dataFolder, music, &error, std::move(picture)))
        return start.refuse(error);
    // A repeated signal changes nothing: the thread stays joinable until the loader's destructor,
    // and start() returns while it is.
    QObject::connect(&window, &trimora::GameWindow::firstFrameShown, &window,
                     [&music] { music.start(); });
    return start.run(window);
}
