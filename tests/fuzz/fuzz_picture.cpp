// The pictures, as both editions read them: the bytes are every picture file at once (the full
// edition's jpg/1.jpg, the plain edition's 1.jpg, bmw.bmp and bmw2.bmp). Each goes through
// loadPicture, and then through what each window does with a picture it loaded: the full
// edition's start-up and its panel painted from the picture, the plain edition's start-up and the
// click that swaps its pictures, each window drawn.

#include "fullwindow.h"
#include "modul.h"
#include "picturefolder.h"
#include "pictureloader.h"
#include "plainwindow.h"
#include "randomsource.h"
#include "recordingmusic.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// The corners of the picture and its middle as the panel's cuts, the same for every input, so
// that an input that fails does so again on its own.
class CornerNumbers : public trimora::RandomSource
{
public:
    void restart() { next_ = 0; }
    void reseedFromClock() override {}
    double next() override { return numbers_[next_++ % numbers_.size()]; }

private:
    static constexpr std::array numbers_{0.0, 0.0, 0.999, 0.999, 0.5, 0.5, 0.0, 0.999};
    std::size_t next_ = 0;
};

struct Windows
{
    Windows()
    {
        // Each picture name is a link to the one file that every input is written to.
        const QString input = folder.filePath(QStringLiteral("input"));
        QDir(folder.path()).mkpath(QStringLiteral("full/jpg"));
        QDir(folder.path()).mkpath(QStringLiteral("plain"));
        require(QFile::link(input, fullPicture()));
        for (const char *name : {trimora::PlainForm::kStartPicture, trimora::PlainForm::kP33Picture,
                                 trimora::PlainForm::kSwapPicture})
            require(QFile::link(input, plainFolder.path(QString::fromUtf8(name))));
    }

    QString inputPath() const { return folder.filePath(QStringLiteral("input")); }
    QString fullFolder() const { return folder.filePath(QStringLiteral("full")); }
    QString fullPicture() const { return trimora::full::FullWindow::picturePath(fullFolder()); }

    QTemporaryDir folder;
    trimora::plain::PictureFolder plainFolder{folder.filePath(QStringLiteral("plain"))};
    trimora::Modul fullState;
    trimora::Modul plainState;
    CornerNumbers random;
    RecordingMusic music;
    trimora::full::FullWindow full{fullState, random};
    trimora::plain::PlainWindow plain{plainState, random, plainFolder};
};

Windows *windows = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // No display: the windows are drawn into images.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    windows = new Windows;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Windows &w = *windows;
    QFile input(w.inputPath());
    require(input.open(QIODevice::WriteOnly | QIODevice::Truncate));
    require(input.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    input.close();

    QString error;
    const QImage picture = trimora::loadPicture(w.fullPicture(), &error);
    require(picture.isNull() != error.isEmpty());

    // The same bytes, so each window's start-up fares as the loader did.
    QString fullError;
    require(w.full.formLoad(w.fullFolder(), w.music, &fullError) == !picture.isNull());
    QString plainError;
    require(w.plain.formLoad(&plainError) == !picture.isNull());
    if (picture.isNull())
        return 0;
    w.random.restart();
    for (int click = 0; click < 3; ++click)
        w.full.picture2Click();
    // A picture that could not be loaded would stop the click with a message box; this one loads.
    w.plain.picture1Click();
    require(!w.plain.p33Picture().isNull());
    w.full.grab();
    w.plain.grab();
    return 0;
}
