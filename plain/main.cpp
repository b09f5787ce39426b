#include "plainwindow.h"
#include "programstart.h"
#include "randomgenerator.h"

// The build fixes the folder; no setting, argument or variable can move it.
#ifndef TRIMORA_PICTURE_DIR
#error "define TRIMORA_PICTURE_DIR as the picture folder, a string literal"
#endif

int main(int argc, char *argv[])
{
    trimora::ProgramStart start(argc, argv,
                                {TRIMORA_PROGRAM,
                                 "Noughts and crosses against the computer, with a picture box.",
                                 TRIMORA_VERSION},
                                "org.trimora.Trimora");
    if (start.answered())
        return start.exitStatus();

    const QString folder = QString::fromUtf8(TRIMORA_PICTURE_DIR);
#ifdef _WIN32
    const auto pictures = trimora::plain::PictureFolder::windowsRelease(folder);
#else
    QStringList samples{QString::fromUtf8(TRIMORA_SAMPLE_PICTURE_DIR)};
#ifdef TRIMORA_SOURCE_SAMPLE_PICTURE_DIR
    // Not installed, the samples are where the sources keep them.
    samples.append(QString::fromUtf8(TRIMORA_SOURCE_SAMPLE_PICTURE_DIR));
#endif
    const trimora::plain::PictureFolder pictures(folder, samples);
#endif
    // The picture decodes on the other core while the window is being built.
    trimora::PictureFetch picture(pictures.startPicture());
    trimora::plain::PlainWindow window(trimora::modul, trimora::programRandom(), pictures);
    QString error;
    if (!window.formLoad(&error, std::move(picture)))
        return start.refuse(error);
    return start.run(window);
}
