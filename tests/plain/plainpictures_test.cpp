/*
 * Checks how the window loads its pictures at start-up and swaps them when Picture1 is clicked,
 * and that neither success nor failure of a swap disturbs the game. Each test builds a Fixture,
 * which joins a temporary picture folder, the game state and a window working on both. The test
 * may then damage or replace files, drives the window through formLoad and mouse clicks, and
 * compares the pictures shown with those on disk. A MessageBoxAnswerer created before the action
 * records the message boxes, and a GameSnapshot taken before and after a swap shows whether the
 * game changed.
 */
#include "messageboxanswerer.h"
#include "picturebox.h"
#include "plainwindow.h"
#include "randomgenerator.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using trimora::plain::PictureFolder;
using trimora::plain::PlainWindow;

namespace {

const QString kSamples = QStringLiteral(TRIMORA_SAMPLE_PICT_DIR);

// A picture folder of the test's own, filled with the sample pictures.
class PictureDir
{
public:
    PictureDir()
    {
        // The result of the copy is not looked at here; samplesDiffer finds a sample that did not
        // arrive, as a null picture.
        for (const char *name : {"1.jpg", "bmw.bmp", "bmw2.bmp"})
            QFile::copy(kSamples + '/' + name, dir_.filePath(name));
    }

    QString folder() const { return dir_.path(); }
    // As the program names it in its messages.
    QString path(const QString &name) const
    {
        return QDir::toNativeSeparators(dir_.filePath(name));
    }
    // Converted to one pixel format, as are the window's pictures in Fixture, because QImage's
    // comparison also takes the format into account.
    QImage picture(const QString &name) const
    {
        return QImage(dir_.filePath(name)).convertToFormat(QImage::Format_RGB32);
    }

    bool remove(const QString &name) { return QFile::remove(dir_.filePath(name)); }
    // Leaves the file in place but with text for content, so that it can be opened and only
    // decoding fails. That is a different failure from remove, where there is no file at all.
    bool spoil(const QString &name)
    {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write("not a picture\n") > 0;
    }
    // BMP keeps each pixel of an RGB32 picture, so what is read back can be compared exactly with
    // what was saved.
    bool replace(const QString &name, const QImage &picture)
    {
        return picture.save(dir_.filePath(name), "BMP");
    }

private:
    QTemporaryDir dir_;
};

// Everything of the game a picture event must leave alone.
struct GameSnapshot
{
    // The type follows the game's own board, so the snapshot is a full copy that later moves do
    // not touch.
    decltype(trimora::Modul::plansza) plansza;
    std::uint8_t kolej;
    std::int16_t ruchy;
    QStringList captions;

    // Compares member by member, so one changed cell, caption, turn or move count makes two
    // snapshots differ.
    bool operator==(const GameSnapshot &) const = default;
};

// The order of the members matters: the window is built from the three before it, so it must be
// declared last, and it is then also destroyed first, while the folder and the state still exist.
struct Fixture
{
    Fixture()
        : random([] { return std::uint64_t{42}; }),
          window(state, random, PictureFolder(pictures.folder()))
    {
    }

    GameSnapshot snapshot() const
    {
        GameSnapshot shot{state.plansza, state.kolej, state.ruchy, {}};
        // Board and cells are both counted from 1, so the captions come row by row, nine in all.
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 3; ++column)
                shot.captions << window.cell(row, column)->text();
        return shot;
    }
    QImage picture1() const
    {
        return window.picture1()->picture().convertToFormat(QImage::Format_RGB32);
    }
    QImage p33Picture() const { return window.p33Picture().convertToFormat(QImage::Format_RGB32); }
    void clickPicture1() { QTest::mouseClick(window.picture1(), Qt::LeftButton, {}, {30, 40}); }
    // One move of the player, always answered: two "X" can win nothing.
    void clickEmptyCell()
    {
        for (int row = 1; row <= 3; ++row) {
            for (int column = 1; column <= 3; ++column) {
                if (state.plansza[row][column] == trimora::kEmpty) {
                    QTest::mouseClick(window.cell(row, column), Qt::LeftButton);
                    return;
                }
            }
        }
    }

    PictureDir pictures;
    trimora::Modul state;
    trimora::RandomGenerator random;
    PlainWindow window;
};

// What the window shows inside Picture1's border.
QImage shownInPicture1(const PlainWindow &window)
{
    const QImage box = window.picture1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grab includes the frame; cutting out the contents leaves just the pixels of the picture,
    // which can be compared with a crop of the loaded one.
    return box.copy(window.picture1()->contentsRect());
}

} // namespace

// Qt Test runs the private slots in order, and a slot with a partner ending in _data once for each
// row of it. The Fixture is local to the test function, so no row sees the files or the game of
// another.
class PlainPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void samplesDiffer();
    void startUp_data();
    void startUp();
    void startUpFails_data();
    void startUpFails();
    void swap();
    void swapLoadsAfreshEachClick();
    void swapMidGame();
    void swapFails_data();
    void swapFails();
};

// The checks below tell the pictures apart only if they differ.
void PlainPicturesTest::samplesDiffer()
{
    PictureDir dir;
    QVERIFY(!dir.picture("1.jpg").isNull());
    QVERIFY(!dir.picture("bmw.bmp").isNull());
    QVERIFY(!dir.picture("bmw2.bmp").isNull());
    QVERIFY(dir.picture("bmw.bmp") != dir.picture("bmw2.bmp"));
    QVERIFY(dir.picture("1.jpg").size() != dir.picture("bmw2.bmp").size() ||
            dir.picture("1.jpg") != dir.picture("bmw2.bmp"));
}

void PlainPicturesTest::startUp_data()
{
    QTest::addColumn<bool>("decodedAhead");
    QTest::newRow("loaded in place") << false;
    // As the program does it, while the window is being built.
    QTest::newRow("decoded ahead") << true;
}

void PlainPicturesTest::startUp()
{
    QFETCH(bool, decodedAhead);
    Fixture f;
    const QRect boxGeometry = f.window.picture1()->geometry();
    MessageBoxAnswerer answerer;
    QString error;
    // Left empty for the "loaded in place" row, so that formLoad has to read the file itself. Both
    // ways must give the same result.
    trimora::PictureFetch ahead;
    if (decodedAhead)
        ahead = trimora::PictureFetch(f.pictures.path("1.jpg"));
    QVERIFY2(f.window.formLoad(&error, std::move(ahead)), qPrintable(error));
    QVERIFY(error.isEmpty());
    QVERIFY(answerer.seen().isEmpty());

    QCOMPARE(f.picture1(), f.pictures.picture("1.jpg"));
    // 120 x 150 is larger than the box: it shows the top-left part and does not grow.
    QCOMPARE(f.window.picture1()->geometry(), boxGeometry);
    const QImage shown = shownInPicture1(f.window);
    QCOMPARE(shown, f.picture1().copy(QRect(QPoint(0, 0), shown.size())));

    // Then the board was cleared, ready for the first game.
    QCOMPARE(f.state.kolej, trimora::kPlayersTurn);
    QCOMPARE(f.state.ruchy, 0);
    QCOMPARE(f.snapshot().captions, QStringList(9, QString()));
    QVERIFY(f.window.p33Picture().isNull());
}

void PlainPicturesTest::startUpFails_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("decodedAhead");
    for (const bool ahead : {false, true}) {
        const char *how = ahead ? ", decoded ahead" : "";
        // Each damage comes twice, as in "1.jpg missing" and "1.jpg missing, decoded ahead", which
        // makes six rows.
        QTest::addRow("1.jpg missing%s", how) << "missing" << ahead;
        QTest::addRow("1.jpg not a picture%s", how) << "spoilt" << ahead;
        QTest::addRow("folder missing%s", how) << "no folder" << ahead;
    }
}

// Nothing happens before the error: no picture, no cleared board, no window.
void PlainPicturesTest::startUpFails()
{
    QFETCH(QString, damage);
    QFETCH(bool, decodedAhead);
    Fixture f;
    if (damage == "missing")
        QVERIFY(f.pictures.remove("1.jpg"));
    else if (damage == "spoilt")
        QVERIFY(f.pictures.spoil("1.jpg"));
    QString expectedPath = f.pictures.path("1.jpg");
    // A window gets its folder when it is built, so the missing folder needs a second window. It
    // shares the fixture's state and, declared after it, is gone before that state is.
    std::unique_ptr<PlainWindow> elsewhere;
    if (damage == "no folder") {
        const QString folder = f.pictures.folder() + "/absent";
        elsewhere = std::make_unique<PlainWindow>(f.state, f.random, PictureFolder(folder));
        expectedPath = QDir::toNativeSeparators(folder + "/1.jpg");
    }
    PlainWindow &window = elsewhere ? *elsewhere : f.window;

    MessageBoxAnswerer answerer;
    QString error;
    trimora::PictureFetch ahead;
    // The fetch is given the same broken path, so the failure must come through formLoad with the
    // full path in its message, just as without it.
    if (decodedAhead)
        ahead = trimora::PictureFetch(expectedPath);
    QVERIFY(!window.formLoad(&error, std::move(ahead)));
    QVERIFY2(error.contains(expectedPath), qPrintable(error));
    QVERIFY(window.picture1()->picture().isNull());
    // A successful start hands the turn to the player, so this value shows that formLoad stopped
    // before clearing the board.
    QCOMPARE(f.state.kolej, trimora::kNobodysTurn);
    QVERIFY(!window.isVisible());
    // The program reports it; the window shows no box of its own.
    QVERIFY(answerer.seen().isEmpty());
}

void PlainPicturesTest::swap()
{
    Fixture f;
    QVERIFY(f.window.formLoad());
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QPushButton *p33 = f.window.cell(3, 3);
    // Taken before the click, to prove below that handing p33 a picture does not change how the
    // button is drawn.
    const QImage p33Look = p33->grab().toImage();

    MessageBoxAnswerer answerer;
    f.clickPicture1();
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(f.p33Picture(), f.pictures.picture("bmw.bmp"));
    QCOMPARE(f.picture1(), f.pictures.picture("bmw2.bmp"));
    const QImage shown = shownInPicture1(f.window);
    QCOMPARE(shown, f.picture1().copy(QRect(QPoint(0, 0), shown.size())));

    // p33 keeps its caption, look and part in the game.
    QCOMPARE(p33->text(), QString());
    QVERIFY(p33->icon().isNull());
    QCOMPARE(p33->grab().toImage(), p33Look);
    // The button must still take a move after the swap, not merely look the same.
    QTest::mouseClick(p33, Qt::LeftButton);
    QCOMPARE(f.state.plansza[3][3], trimora::kPlayer);
    QCOMPARE(p33->text(), QString("X"));
}

// Nothing is cached: a picture changed on disk shows at the next click.
void PlainPicturesTest::swapLoadsAfreshEachClick()
{
    Fixture f;
    QVERIFY(f.window.formLoad());
    f.clickPicture1();
    QCOMPARE(f.picture1(), f.pictures.picture("bmw2.bmp"));

    // The two sizes and colours differ from each other and from what the first click loaded, so
    // neither a stale picture nor a mix-up of the two can pass.
    QImage green(50, 60, QImage::Format_RGB32);
    green.fill(Qt::green);
    QImage blue(70, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(f.pictures.replace("bmw.bmp", green));
    QVERIFY(f.pictures.replace("bmw2.bmp", blue));
    f.clickPicture1();
    QCOMPARE(f.p33Picture(), green);
    QCOMPARE(f.picture1(), blue);
}

void PlainPicturesTest::swapMidGame()
{
    Fixture f;
    QVERIFY(f.window.formLoad());
    f.clickEmptyCell();
    // The player's move and the reply to it, so each clickEmptyCell adds two: 2 here and 4 after
    // the next one.
    QCOMPARE(f.state.ruchy, 2);
    const GameSnapshot before = f.snapshot();

    MessageBoxAnswerer answerer;
    // Clicked twice, since a repeated swap must be as harmless to the game as the first.
    f.clickPicture1();
    f.clickPicture1();
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(f.picture1(), f.pictures.picture("bmw2.bmp"));
    QVERIFY(f.snapshot() == before);

    f.clickEmptyCell();
    QCOMPARE(f.state.ruchy, 4);
    QCOMPARE(f.state.kolej, trimora::kPlayersTurn);
    QVERIFY(answerer.seen().isEmpty());
}

// The swap handles bmw.bmp first, for p33, and then bmw2.bmp, for Picture1. With both missing, the
// message therefore names bmw.bmp. When only bmw2.bmp fails, p33 already has its new picture,
// which is what p33Handed says.
void PlainPicturesTest::swapFails_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("spoilt");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("p33Handed");
    QTest::newRow("bmw.bmp missing")
        << QStringList{"bmw.bmp"} << QStringList{} << "bmw.bmp" << false;
    QTest::newRow("bmw.bmp not a picture")
        << QStringList{} << QStringList{"bmw.bmp"} << "bmw.bmp" << false;
    QTest::newRow("both missing") << QStringList{"bmw.bmp", "bmw2.bmp"} << QStringList{}
                                  << "bmw.bmp" << false;
    QTest::newRow("bmw2.bmp missing")
        << QStringList{"bmw2.bmp"} << QStringList{} << "bmw2.bmp" << true;
    QTest::newRow("bmw2.bmp not a picture")
        << QStringList{} << QStringList{"bmw2.bmp"} << "bmw2.bmp" << true;
}

// A picture that cannot be loaded is reported over the window, and the game
// goes on as it stood.
void PlainPicturesTest::swapFails()
{
    QFETCH(QStringList, missing);
    QFETCH(QStringList, spoilt);
    QFETCH(QString, named);
    QFETCH(bool, p33Handed);
    Fixture f;
    QVERIFY(f.window.formLoad());
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.clickEmptyCell();
    const GameSnapshot before = f.snapshot();
    // The files are damaged only after start-up and one move, so that the failure falls in the
    // middle of a running game.
    for (const QString &name : missing)
        QVERIFY(f.pictures.remove(name));
    for (const QString &name : spoilt)
        QVERIFY(f.pictures.spoil(name));

    MessageBoxAnswerer answerer;
    f.clickPicture1();
    // Exactly one box, even when both files are missing: the first failure ends the swap.
    QCOMPARE(answerer.seen().size(), 1);
    const MessageBoxAnswerer::Seen &box = answerer.seen()[0];
    QCOMPARE(box.title, QString::fromUtf8("Błąd"));
    QVERIFY2(box.text.contains(f.pictures.path(named)), qPrintable(box.text));
    QCOMPARE(box.parent, &f.window);
    QVERIFY(box.modality != Qt::NonModal);

    // Picture1 keeps the start-up picture in each row, because its own new picture is never
    // reached or cannot be loaded.
    QCOMPARE(f.picture1(), f.pictures.picture("1.jpg"));
    if (p33Handed)
        QCOMPARE(f.p33Picture(), f.pictures.picture("bmw.bmp"));
    else
        QVERIFY(f.window.p33Picture().isNull());
    QVERIFY(f.snapshot() == before);

    // Forgets the expected box, so that the last check speaks only for the move that follows.
    answerer.clear();
    f.clickEmptyCell();
    QCOMPARE(f.state.ruchy, 4);
    QCOMPARE(f.state.kolej, trimora::kPlayersTurn);
    QVERIFY(answerer.seen().isEmpty());
}

// Supplies main with an application object, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(PlainPicturesTest)
#include "plainpictures_test.moc"
