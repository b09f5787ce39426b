#include "backgroundmusic.h"
#include "fullwindow.h"
#include "musicmoduleloader.h"
#include "programstart.h"
#include "randomgenerator.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The module beside the program, as in the build tree and a copied folder;
// failing that, in the folder the installed layout keeps it in.
QString musicModulePath(const QString &programFolder)
{
    const QString name = QStringLiteral("trimoraplus-music" TRIMORA_MODULE_SUFFIX);
    QString beside = programFolder + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(programFolder + QStringLiteral("/" TRIMORA_MUSIC_MODULE_DIR "/") + name);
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

    // The picture decodes on the other core while the window is being built.
    const QString programFolder = QCoreApplication::applicationDirPath();
    trimora::PictureFetch picture(trimora::full::FullWindow::picturePath(programFolder));

    // Outlives the window, so closing the window ends the music with it.
    trimora::full::MusicModuleLoader music(musicModulePath(programFolder));
    trimora::full::FullWindow window(trimora::modul, trimora::programRandom());
    QString error;
    if (!window.formLoad(programFolder, music, &error, std::move(picture)))
        return start.refuse(error);
    QObject::connect(&window, &trimora::GameWindow::firstFrameShown, &window,
                     [&music] { music.start(); });
    return start.run(window);
}
