#include "badfiles.h"
#include "fullwindow.h"
#include "picturebox.h"
#include "recordingmusic.h"
#include "residentmemory.h"
#include "scriptednumbers.h"
#include "unprivileged.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using trimora::PictureFetch;
using trimora::full::FullWindow;

class FormLoadTest : public QObject
{
    Q_OBJECT

private slots:
    void withSeparator_data();
    void withSeparator();
    void loads_data();
    void loads();
    void refuses_data();
    void refuses();
    void spoiledPicture_data();
    void spoiledPicture();
};

namespace {

QImage samplePicture()
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    return image;
}

// A program folder laid out as the build leaves it, with what each case needs.
struct ProgramFolder
{
    explicit ProgramFolder(const QStringList &files)
    {
        QDir(dir.path()).mkdir("jpg");
        for (const QString &file : files) {
            const QString path = dir.filePath(file);
            if (file.endsWith(".jpg"))
                samplePicture().save(path, "JPG");
            else if (QFile out(path); out.open(QIODevice::WriteOnly))
                out.write(file.endsWith(".mp3") ? QByteArray("ID3\3\0\0\0\0\0\0", 10)
                                                : QByteArray("no picture\n"));
        }
    }
    QString path() const { return dir.path(); }

    QTemporaryDir dir;
};

// The state start-up finds: whatever the program's start left, on purpose not
// the cleared board, so that the clearing shows.
struct Window
{
    Window() : window(state, random)
    {
        state.plansza[2][2] = trimora::kPlayer;
        state.ruchy = 3;
        window.setCaption(2, 2, "X");
    }

    trimora::Modul state;
    ScriptedNumbers random;
    FullWindow window;
};

} // namespace

void FormLoadTest::withSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no separator") << "/opt/trimora"
                                  << "/opt/trimora/";
    QTest::newRow("already one") << "/opt/trimora/"
                                 << "/opt/trimora/";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("drive root") << "C:/"
                                << "C:/";
    QTest::newRow("drive folder") << "C:/Gry"
                                  << "C:/Gry/";
}

void FormLoadTest::withSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(FullWindow::withSeparator(folder), expected);
}

void FormLoadTest::loads_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("trailingSeparator");
    QTest::addColumn<bool>("decodedAhead");
    // The program decodes the picture while it builds the window; the outcome
    // must be the same as loading it in place.
    for (const bool ahead : {false, true}) {
        const char *how = ahead ? ", decoded ahead" : "";
        const QStringList both{"jpg/1.jpg", "jpg/cb.mp3"};
        QTest::addRow("both files%s", how) << both << false << ahead;
        QTest::addRow("folder ends in a separator%s", how) << both << true << ahead;
        // The music gets its path whether or not there is anything to play.
        QTest::addRow("no music file%s", how) << QStringList({"jpg/1.jpg"}) << false << ahead;
    }
}

void FormLoadTest::loads()
{
    QFETCH(QStringList, files);
    QFETCH(bool, trailingSeparator);
    QFETCH(bool, decodedAhead);
    ProgramFolder folder(files);
    Window w;
    RecordingMusic music;
    QVERIFY(!w.window.picture1()->isHidden());

    const QString given = folder.path() + (trailingSeparator ? "/" : "");
    PictureFetch ahead;
    if (decodedAhead)
        ahead = PictureFetch(FullWindow::picturePath(given));
    QString error;
    QVERIFY2(w.window.formLoad(given, music, &error, std::move(ahead)), qPrintable(error));

    // The volume first, so that not a moment of the music is louder.
    QCOMPARE(music.calls, QStringList({"setVolume 50", "setUrl " + folder.path() + "/jpg/cb.mp3",
                                       "setPlayCount 10000"}));
    QCOMPARE(w.window.picture1()->picture().size(), samplePicture().size());
    QVERIFY(w.window.picture1()->isHidden());
    QCOMPARE(w.state.plansza[2][2], trimora::kEmpty);
    QCOMPARE(w.state.ruchy, 0);
    QCOMPARE(w.state.kolej, trimora::kPlayersTurn);
    QCOMPARE(w.window.cell(2, 2)->text(), QString());
    QVERIFY(error.isEmpty());
    QCOMPARE(w.random.draws, 0);
}

void FormLoadTest::refuses_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("pictureInWorkingFolder");
    QTest::addColumn<bool>("decodedAhead");
    for (const bool ahead : {false, true}) {
        const char *how = ahead ? ", decoded ahead" : "";
        QTest::addRow("no picture%s", how) << QStringList({"jpg/cb.mp3"}) << false << ahead;
        QTest::addRow("no files at all%s", how) << QStringList() << false << ahead;
        QTest::addRow("not a picture%s", how)
            << QStringList({"jpg/1.jpg.txt", "jpg/cb.mp3"}) << false << ahead;
        // Beside the program only: a jpg folder in the working folder does not count.
        QTest::addRow("picture only in the working folder%s", how)
            << QStringList({"jpg/cb.mp3"}) << true << ahead;
    }
}

void FormLoadTest::refuses()
{
    QFETCH(QStringList, files);
    QFETCH(bool, pictureInWorkingFolder);
    QFETCH(bool, decodedAhead);
    ProgramFolder folder(files);
    if (files.contains("jpg/1.jpg.txt"))
        QVERIFY(
            QFile::rename(folder.dir.filePath("jpg/1.jpg.txt"), folder.dir.filePath("jpg/1.jpg")));
    ProgramFolder working({"jpg/1.jpg", "jpg/cb.mp3"});
    const QString previous = QDir::currentPath();
    if (pictureInWorkingFolder)
        QVERIFY(QDir::setCurrent(working.path()));

    Window w;
    RecordingMusic music;
    PictureFetch ahead;
    if (decodedAhead)
        ahead = PictureFetch(FullWindow::picturePath(folder.path()));
    QString error;
    const bool loaded = w.window.formLoad(folder.path(), music, &error, std::move(ahead));
    QDir::setCurrent(previous);

    QVERIFY(!loaded);
    QVERIFY2(error.contains(QDir::toNativeSeparators(folder.path() + "/jpg/1.jpg")),
             qPrintable(error));
    QVERIFY(music.calls.isEmpty());
    // Nothing after the failed load has run.
    QVERIFY(!w.window.picture1()->isHidden());
    QVERIFY(w.window.picture1()->picture().isNull());
    QCOMPARE(w.state.plansza[2][2], trimora::kPlayer);
    QCOMPARE(w.state.ruchy, 3);
}

void FormLoadTest::spoiledPicture_data()
{
    QTest::addColumn<badfiles::Spoil>("spoil");
    using badfiles::Spoil;
    for (const Spoil spoil : {Spoil::Missing, Spoil::Empty, Spoil::TruncatedHalfway,
                              Spoil::OtherFormat, Spoil::Directory, Spoil::Unreadable,
                              Spoil::HugeJpeg, Spoil::HugePng, Spoil::HugeBmp, Spoil::RandomBytes})
        QTest::newRow(badfiles::name(spoil)) << spoil;
}

// Whatever a user leaves as jpg/1.jpg, start-up either shows the picture as far
// as it decodes, or refuses with the path and runs nothing else: it never
// crashes, hangs or takes the memory a forged header asks for.
void FormLoadTest::spoiledPicture()
{
    QFETCH(badfiles::Spoil, spoil);
    ProgramFolder folder({"jpg/cb.mp3"});
    // Searchable by anyone, so that only the file's own bits keep nobody out.
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther));
    // The picture that ships, so that a cut falls among picture data, not headers.
    QFile shipped(TRIMORA_DEFAULT_JPG_DIR "/1.jpg");
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray goodFile = shipped.readAll();
    const QImage good = QImage::fromData(goodFile);
    QVERIFY(!good.isNull());
    const QString path = folder.path() + "/jpg/1.jpg";
    if (spoil == badfiles::Spoil::Unreadable && !Unprivileged::available())
        QSKIP("no permission bits that keep a file from being read here");
    QVERIFY(badfiles::plant(path, spoil, goodFile));

    Window w;
    RecordingMusic music;
    QString error;
    const bool measured = residentmemory::resetPeak();
    const long peakBefore = residentmemory::peakKiB();
    QElapsedTimer clock;
    clock.start();
    bool loaded = false;
    {
        Unprivileged asNobody;
        if (!Unprivileged::bitsApply() && spoil == badfiles::Spoil::Unreadable)
            QSKIP("running as root and cannot become nobody: permission bits do not apply");
        loaded = w.window.formLoad(folder.path(), music, &error);
    }
    const qint64 elapsed = clock.elapsed();
    const long grown = residentmemory::peakKiB() - peakBefore;
    qInfo("%s: %s in %lld ms, peak memory +%ld KiB", badfiles::name(spoil),
          loaded ? "shown" : "refused", elapsed, grown);

    if (measured)
        QVERIFY2(grown < 64L * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grown)));
    if (badfiles::stillAPicture(spoil)) {
        QVERIFY2(loaded, qPrintable(error));
        const QImage shown = w.window.picture1()->picture();
        QCOMPARE(shown.size(), good.size());
        // The top rows come from the part that decodes.
        for (const QPoint at : {QPoint(0, 0), QPoint(400, 10), QPoint(799, 20)})
            QCOMPARE(shown.pixel(at), good.pixel(at));
        QCOMPARE(music.calls.size(), 3);
        QCOMPARE(w.state.kolej, trimora::kPlayersTurn);
    } else {
        QVERIFY(!loaded);
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY(music.calls.isEmpty());
        QVERIFY(w.window.picture1()->picture().isNull());
        QCOMPARE(w.state.ruchy, 3);
    }
}

QTEST_MAIN(FormLoadTest)
#include "formload_test.moc"
