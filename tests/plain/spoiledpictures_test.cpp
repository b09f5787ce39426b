#include "badfiles.h"
#include "messageboxanswerer.h"
#include "picturebox.h"
#include "plainwindow.h"
#include "randomgenerator.h"
#include "residentmemory.h"
#include "unprivileged.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using badfiles::Spoil;
using trimora::plain::PictureFolder;
using trimora::plain::PlainWindow;

// Each of the plain edition's pictures spoiled in every way a user's folder
// can spoil it: the start-up picture either shows as far as it decodes or
// stops the program before the window, naming the path; a picture of the
// click either shows or is reported in a box while the game goes on. Never a
// crash, a hang, or the memory a forged header asks for.
class SpoiledPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void startPicture_data();
    void startPicture();
    void clickPicture_data();
    void clickPicture();
};

namespace {

const QString kSamples = QStringLiteral(TRIMORA_SAMPLE_PICT_DIR);

const Spoil kSpoils[] = {Spoil::Missing,     Spoil::Empty,     Spoil::TruncatedHalfway,
                         Spoil::OtherFormat, Spoil::Directory, Spoil::Unreadable,
                         Spoil::HugeJpeg,    Spoil::HugePng,   Spoil::HugeBmp,
                         Spoil::RandomBytes};

// The sample pictures in a folder that nobody may list but anyone may enter,
// so that only a file's own permission bits keep the user nobody out.
struct Folder
{
    Folder()
    {
        for (const char *name : {"1.jpg", "bmw.bmp", "bmw2.bmp"})
            QFile::copy(kSamples + '/' + name, dir.filePath(name));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
    }
    QByteArray sample(const QString &name) const
    {
        QFile file(kSamples + '/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool spoil(const QString &name, Spoil spoil) const
    {
        return badfiles::plant(dir.filePath(name), spoil, sample(name));
    }

    QTemporaryDir dir;
};

struct Fixture
{
    Fixture() : random([] { return std::uint64_t{42}; }), window(state, random, pictures()) {}
    PictureFolder pictures() const { return PictureFolder(folder.dir.path()); }
    QStringList captions() const
    {
        QStringList result;
        for (QWidget *cell : window.cells())
            result << static_cast<QPushButton *>(cell)->text();
        return result;
    }
    void clickFirstEmptyCell()
    {
        for (int i = 0; i < 9; ++i) {
            if (state.plansza[i / 3 + 1][i % 3 + 1] == trimora::kEmpty) {
                QTest::mouseClick(window.cell(i / 3 + 1, i % 3 + 1), Qt::LeftButton);
                return;
            }
        }
    }

    Folder folder;
    trimora::Modul state;
    trimora::RandomGenerator random;
    PlainWindow window;
};

// What a load did, and what it cost.
struct Measured
{
    bool done;
    long peakGrowthKiB; // -1 where the kernel does not let the peak be reset
};

// Runs `load` as the user nobody (see Unprivileged), and measures it.
template <typename Load> Measured measured(Spoil spoil, const char *what, Load load)
{
    const bool peakReset = residentmemory::resetPeak();
    const long peakBefore = residentmemory::peakKiB();
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    {
        Unprivileged asNobody;
        done = load();
    }
    const long grown = residentmemory::peakKiB() - peakBefore;
    qInfo("%s %s: %s in %lld ms, peak memory +%ld KiB", what, badfiles::name(spoil),
          done ? "shown" : "refused", clock.elapsed(), grown);
    return {done, peakReset ? grown : -1};
}

// Far below the 3.4 GB that a forged header of 30000 x 30000 asks for.
constexpr long kMostPeakGrowthKiB = 64L * 1024;

QImage decoded(const QByteArray &data)
{
    return QImage::fromData(data).convertToFormat(QImage::Format_RGB32);
}

// The picture as far as it decoded: its size, and where a cut file still holds
// them, the rows that come first in the file: the top ones of a JPEG, the
// bottom ones of a BMP, which stores its rows bottom up.
bool sameAsFarAsDecoded(const QImage &shown, const QByteArray &goodFile, Spoil spoil)
{
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage good = decoded(goodFile);
    if (a.size() != good.size())
        return false;
    if (spoil != Spoil::TruncatedHalfway)
        return a == good;
    const int first = goodFile.startsWith("BM") ? good.height() - 4 : 0;
    const QRect rows(0, first, good.width(), 4);
    return a.copy(rows) == good.copy(rows);
}

} // namespace

void SpoiledPicturesTest::startPicture_data()
{
    QTest::addColumn<Spoil>("spoil");
    for (const Spoil spoil : kSpoils)
        QTest::newRow(badfiles::name(spoil)) << spoil;
}

void SpoiledPicturesTest::startPicture()
{
    QFETCH(Spoil, spoil);
    Fixture f;
    if (spoil == Spoil::Unreadable && !Unprivileged::available())
        QSKIP("no permission bits that keep a file from being read here");
    QVERIFY(f.folder.spoil("1.jpg", spoil));
    MessageBoxAnswerer answerer;
    QString error;

    const Measured load = measured(spoil, "1.jpg", [&] { return f.window.formLoad(&error); });
    const bool loaded = load.done;
    QVERIFY(load.peakGrowthKiB < kMostPeakGrowthKiB);

    QVERIFY(answerer.seen().isEmpty());
    if (badfiles::stillAPicture(spoil)) {
        QVERIFY2(loaded, qPrintable(error));
        QVERIFY(
            sameAsFarAsDecoded(f.window.picture1()->picture(), f.folder.sample("1.jpg"), spoil));
        QCOMPARE(f.state.kolej, trimora::kPlayersTurn);
    } else {
        QVERIFY(!loaded);
        const QString path = f.pictures().startPicture();
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(f.window.picture1()->picture().isNull());
        QCOMPARE(f.state.kolej, trimora::kNobodysTurn);
    }
}

void SpoiledPicturesTest::clickPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Spoil>("spoil");
    for (const char *name : {"bmw.bmp", "bmw2.bmp"})
        for (const Spoil spoil : kSpoils)
            QTest::addRow("%s %s", name, badfiles::name(spoil)) << QString(name) << spoil;
}

void SpoiledPicturesTest::clickPicture()
{
    QFETCH(QString, name);
    QFETCH(Spoil, spoil);
    Fixture f;
    QVERIFY(f.window.formLoad());
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.clickFirstEmptyCell();
    const trimora::Modul before = f.state;
    const QStringList captions = f.captions();
    const QImage startPicture = f.window.picture1()->picture();
    if (spoil == Spoil::Unreadable && !Unprivileged::available())
        QSKIP("no permission bits that keep a file from being read here");
    QVERIFY(f.folder.spoil(name, spoil));
    MessageBoxAnswerer answerer;

    const Measured click = measured(spoil, qPrintable(name), [&] {
        QTest::mouseClick(f.window.picture1(), Qt::LeftButton, {}, {30, 40});
        return answerer.seen().isEmpty();
    });
    const bool shown = click.done;
    QVERIFY(click.peakGrowthKiB < kMostPeakGrowthKiB);

    const bool forP33 = name == "bmw.bmp";
    if (badfiles::stillAPicture(spoil)) {
        QVERIFY2(shown, qPrintable(answerer.texts().join('\n')));
        const QImage picture = forP33 ? f.window.p33Picture() : f.window.picture1()->picture();
        QVERIFY(sameAsFarAsDecoded(picture, f.folder.sample(name), spoil));
    } else {
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen()[0].title, QString::fromUtf8("Błąd"));
        const QString path = forP33 ? f.pictures().p33Picture() : f.pictures().swapPicture();
        QVERIFY2(answerer.seen()[0].text.contains(path), qPrintable(answerer.seen()[0].text));
        // Picture1 keeps what it showed; p33 has a picture only if bmw.bmp loaded.
        QCOMPARE(f.window.picture1()->picture(), startPicture);
        QCOMPARE(f.window.p33Picture().isNull(), forP33);
    }
    // The game goes on as it stood.
    QVERIFY(f.state.plansza == before.plansza && f.state.ruchy == before.ruchy &&
            f.state.kolej == before.kolej);
    QCOMPARE(f.captions(), captions);
    answerer.clear();
    f.clickFirstEmptyCell();
    QCOMPARE(f.state.ruchy, before.ruchy + 2);
    QCOMPARE(f.state.kolej, trimora::kPlayersTurn);
}

QTEST_MAIN(SpoiledPicturesTest)
#include "spoiledpictures_test.moc"
