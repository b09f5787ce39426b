#include "consoleanswer.h"
#include "plainwindow.h"
#include "programoptions.h"
#include "randomgenerator.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

// The build fixes the folder; no setting, argument or variable can move it.
#ifndef TRIMORA_PICTURE_DIR
#error "define TRIMORA_PICTURE_DIR as the picture folder, a string literal"
#endif

int main(int argc, char *argv[])
{
    // Answered before QApplication exists, so that they need no display.
    const trimora::ProgramOptions options({argv, static_cast<std::size_t>(argc)});
    if (options.request() != trimora::ProgramOptions::Request::Play) {
        const trimora::ProgramInfo program{
            TRIMORA_PROGRAM, "Noughts and crosses against the computer, with a picture box.",
            TRIMORA_VERSION};
        return trimora::answerOnConsole(options, program);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(TRIMORA_PROGRAM));
    QApplication::setApplicationVersion(QStringLiteral(TRIMORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.trimora.Trimora"));

    const trimora::plain::PictureFolder pictures(QString::fromUtf8(TRIMORA_PICTURE_DIR));
    // The picture decodes on the other core while the window is being built.
    trimora::PictureFetch picture(pictures.startPicture());
    trimora::plain::PlainWindow window(trimora::modul, trimora::programRandom(), pictures);
    QString error;
    if (!window.formLoad(&error, std::move(picture))) {
        std::fprintf(stderr, "trimora: %s\n", qUtf8Printable(error));
        QMessageBox::critical(nullptr, QStringLiteral(TRIMORA_PROGRAM), error);
        return 1;
    }
    window.show();
    return app.exec();
}
