/*
 * Drives the full edition's window with simulated mouse clicks and compares what it shows with the
 * game state behind it. Each test builds its own Fixture, which holds the state, the number source
 * and the window that uses both. Scripted numbers make the computer's moves and the panel's
 * offsets predictable, while a real generator plays whole games. The panel tests put a picture
 * into Picture1, click Picture2 and work out from the drawn numbers which part of the picture must
 * appear.
 */
#include "captionstext.h"
#include "fullwindow.h"
#include "messageboxanswerer.h"
#include "picturebox.h"
#include "picturepanel.h"
#include "programresources.h"
#include "randomgenerator.h"
#include "scriptednumbers.h"

#include <QPushButton>
#include <QTest>

using trimora::Modul;
using trimora::TwipsRect;
using trimora::full::FullWindow;

// Lets a TwipsRect travel through a test data column. The macro specialises a template of Qt's, so
// it has to stand outside any namespace.
Q_DECLARE_METATYPE(TwipsRect)

namespace {

// A window on its own state, cleared as start-up leaves it, with Picture1
// hidden as start-up hides it.
template <typename Random> struct Fixture
{
    Fixture() : window(state, random) { start(); }
    explicit Fixture(std::initializer_list<double> numbers) : random(numbers), window(state, random)
    {
        start();
    }
    explicit Fixture(trimora::RandomGenerator::Clock clock)
        : random(std::move(clock)), window(state, random)
    {
        start();
    }
    void start()
    {
        window.picture1()->hide();
        window.game().czysc();
    }

    QStringList captions() const { return captionsOf(window.cells()); }
    bool captionsMatchBoard() const { return captionsText(captions()) == boardText(state); }
    void click(int row, int column) { QTest::mouseClick(window.cell(row, column), Qt::LeftButton); }

    // The order of these three members matters: the window works on state and random, so they must
    // be built before it and destroyed after it.
    Modul state;
    Random random;
    FullWindow window;
};

// A generator whose clock never moves: the same computer moves on every run.
struct SteadyGenerator : trimora::RandomGenerator
{
    SteadyGenerator() : RandomGenerator([] { return std::uint64_t{7}; }) {}
};

// Colours each pixel by its position, so that a picture shifted by a single pixel no longer
// matches. Red and green hold x and y modulo 256, and blue tells the blocks of 256 apart: pixel
// (300, 10) gets red 44, green 10, blue 64. No colour repeats up to 1024 by 1024 pixels.
QImage coordinatePicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 64 * (x / 256) + 16 * (y / 256)));
    return image;
}

// What the panel paints on: inside its 1 px border.
QRect panelInside()
{
    // The origin is the panel image's own corner, not the widget's: pixel (0, 0) here is (1, 1) on
    // the widget.
    return {QPoint(0, 0), trimora::toPixels(trimora::FullForm::kPicture2).size() - QSize(2, 2)};
}

bool sameBoard(const Modul &a, const Modul &b)
{
    return a.plansza == b.plansza && a.kolej == b.kolej && a.ruchy == b.ruchy;
}

} // namespace

// QTest pairs each test with the _data slot of the same name. No test relies on what another left
// behind, so they can also run singly.
class FullWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void clientArea();
    void picture2Looks();
    void picture1Hidden();
    void gamesThroughClicks();
    void panelClick_data();
    void panelClick();
    void panelPaintsOverAndKeeps();
    void panelUsesFreshGenerator();
    void panelPaintingSurvivesRepaint();
};

void FullWindowTest::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TwipsRect>("twips");
    // Rows come from the form's own list of controls, so a control added there is checked without
    // a change here. Its name must also be the widget's object name.
    for (const trimora::FormControl &control : trimora::FullForm::controls())
        QTest::newRow(control.name.c_str()) << QString::fromStdString(control.name) << control.rect;
}

void FullWindowTest::geometry()
{
    QFETCH(QString, name);
    QFETCH(TwipsRect, twips);
    Fixture<SteadyGenerator> f;
    auto *control = f.window.findChild<QWidget *>(name);
    QVERIFY(control);
    // Geometry is relative to the parent, so the comparison below holds only for direct children
    // of the window.
    QCOMPARE(control->parentWidget(), &f.window);
    QCOMPARE(control->geometry(), trimora::toPixels(twips));
}

void FullWindowTest::clientArea()
{
    Fixture<SteadyGenerator> f;
    QCOMPARE(f.window.size(), trimora::toPixels(trimora::FullForm::kLayout.client));
    QCOMPARE(f.window.windowTitle(), QString("Trimora"));
    // Stacking, topmost last among the children: the cells, Picture1, Picture2.
    QStringList stack;
    for (QObject *child : f.window.children())
        if (child->isWidgetType() && !child->objectName().isEmpty())
            stack << child->objectName();
    QCOMPARE(stack, QStringList({"p11", "p12", "p13", "p21", "p22", "p23", "p31", "p32", "p33",
                                 "Picture1", "Picture2"}));
}

void FullWindowTest::picture2Looks()
{
    Fixture<SteadyGenerator> f;
    trimora::full::PicturePanel *panel = f.window.picture2();
    QCOMPARE(panel->toolTip(), QString("  K L I  K !!!"));
    QCOMPARE(panel->frameShape(), QFrame::Box);
    QCOMPARE(panel->frameShadow(), QFrame::Plain);
    QCOMPARE(panel->lineWidth(), 1);
    QVERIFY(panel->focusPolicy() & Qt::TabFocus);
    QVERIFY(panel->isEnabled());
    const QRect outside(QPoint(0, 0), trimora::toPixels(trimora::FullForm::kPicture2).size());
    const QRect inside = outside.adjusted(1, 1, -1, -1);
    QCOMPARE(panel->contentsRect(), inside);

    // Blank in the window-background colour inside its thin border.
    const QImage shot = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor base = panel->palette().color(QPalette::Base);
    for (const QPoint at : {inside.topLeft(), inside.bottomRight(), QPoint(200, 100)})
        QCOMPARE(QColor(shot.pixel(at)), base);
    // Two corners and one point each on the left and bottom edges, all of them on the frame line.
    for (const QPoint at :
         {outside.topLeft(), outside.bottomRight(), QPoint(0, 100), QPoint(200, outside.bottom())})
        QVERIFY(QColor(shot.pixel(at)) != base);
    for (QWidget *cell : f.window.cells())
        QVERIFY(cell->toolTip().isEmpty());
}

void FullWindowTest::picture1Hidden()
{
    Fixture<SteadyGenerator> f;
    // A child of a window that was never shown is not visible either, so without this the check on
    // Picture1 would pass whatever start-up did.
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(!f.window.picture1()->isVisible());
    QVERIFY(f.window.picture2()->isVisible());
    // Nothing of Picture1 shows where it sits: the photograph is there.
    const QImage shot = f.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Reading the photograph at window coordinates relies on its being drawn unscaled from the
    // window's top-left corner.
    const QImage photo = QImage(trimora::kBackgroundPhoto).convertToFormat(QImage::Format_RGB32);
    const QRect spot = trimora::toPixels(trimora::FullForm::kPicture1);
    for (const QPoint at : {spot.topLeft(), spot.center(), spot.bottomRight()})
        QCOMPARE(QColor(shot.pixel(at)), QColor(photo.pixel(at)));
}

// Several games with the real generator: after every click the window waits
// with the turn on the player, an even count and captions true to the board.
void FullWindowTest::gamesThroughClicks()
{
    Fixture<SteadyGenerator> f;
    // A won game raises a message box during the click itself, so the answerer has to exist before
    // the first click.
    MessageBoxAnswerer answerer;
    int clicks = 0;
    int gamesEnded = 0;
    // The limit on clicks turns games that never end into a failed count after the loop instead of
    // an endless run.
    while (gamesEnded < 6 && clicks < 200) {
        int row = 0, column = 0;
        // Takes the first empty cell, row by row; index 5 is row 2, column 3. Cells are numbered
        // from 1, so row 0 can mean that none was found.
        for (int i = 0; i < 9 && row == 0; ++i)
            if (f.state.plansza[i / 3 + 1][i % 3 + 1] == trimora::kEmpty)
                row = i / 3 + 1, column = i % 3 + 1;
        QVERIFY(row != 0);
        const qsizetype messagesBefore = answerer.seen().size();
        const int ruchyBefore = f.state.ruchy;
        f.click(row, column);
        ++clicks;
        QCOMPARE(f.state.kolej, trimora::kPlayersTurn);
        QVERIFY(f.state.ruchy % 2 == 0 && f.state.ruchy <= 8);
        QVERIFY(f.captionsMatchBoard());
        // A draw shows no box, so it is recognised by the move count. A click that carries the
        // game on raises ruchy, say from 4 to 6, while a cleared board brings it back to 0.
        if (answerer.seen().size() > messagesBefore || f.state.ruchy <= ruchyBefore)
            ++gamesEnded;
    }
    QCOMPARE(gamesEnded, 6);
    const QStringList wins = {QString::fromUtf8("Wygrał gracz"),
                              QString::fromUtf8("Wygrał komputer")};
    // Only empty cells were clicked, so the message for an occupied cell would be wrong here too.
    for (const MessageBoxAnswerer::Seen &box : answerer.seen()) {
        QVERIFY2(wins.contains(box.text), qPrintable(box.text));
        QCOMPARE(box.title, QString("Winer"));
    }
    // The array is five by five, with the cells at 1 to 3. The ring around them, at index 0 and 4,
    // must still be zero after all the games.
    for (int i = 0; i < 5; ++i)
        QVERIFY(f.state.plansza[0][i] == 0 && f.state.plansza[4][i] == 0 &&
                f.state.plansza[i][0] == 0 && f.state.plansza[i][4] == 0);
}

void FullWindowTest::panelClick_data()
{
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QPoint>("source"); // pixels
    QTest::newRow("zero offsets") << 0.0 << 0.0 << QSize(790, 547) << QPoint(0, 0);
    // floor(r x 5000) twips, then rounded to pixels: 4999 -> 333, 2222 -> 148.
    QTest::newRow("largest offsets") << 0.99999 << 0.99999 << QSize(790, 547) << QPoint(333, 333);
    // The first number shifts across and the second down: 2222 twips give 148 pixels and 15 twips
    // give 1. Drawn the other way round, the source would be (1, 148).
    QTest::newRow("r1 before r2") << 0.44441 << 0.00311 << QSize(790, 547) << QPoint(148, 1);
    // 8 twips round up to a pixel, 7 round down.
    QTest::newRow("either side of half a pixel")
        << 0.00161 << 0.00151 << QSize(790, 547) << QPoint(1, 0);
    QTest::newRow("picture smaller than the panel")
        << 0.2 << 0.1 << QSize(300, 150) << QPoint(67, 33);
    // 4500 twips are 300 pixels, beyond both sides of this picture, so the whole panel must stay
    // blank.
    QTest::newRow("offset past the picture") << 0.9 << 0.9 << QSize(200, 100) << QPoint(300, 300);
}

// The panel shows the picture shifted so that the source point lands in its
// inner top-left corner; what does not come from the picture stays blank.
void FullWindowTest::panelClick()
{
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(QSize, pictureSize);
    QFETCH(QPoint, source);
    // The computer's first answer goes to p11; then the panel's two numbers.
    Fixture<ScriptedNumbers> f({0.1, 0.1, r1, r2});
    const QImage picture = coordinatePicture(pictureSize);
    f.window.picture1()->setPicture(picture);
    MessageBoxAnswerer answerer;
    f.click(2, 2); // a game in progress, which the panel must leave alone
    QCOMPARE(f.captions(), QStringList({"O", "", "", "", "X", "", "", "", ""}));
    const Modul before = f.state;
    const QStringList captions = f.captions();
    // Noted after the computer's answer, so that only a reseed by the panel's click would show.
    const int reseeds = f.random.reseeds;

    // The place of the click plays no part in the expected result; the offset comes from the two
    // numbers alone.
    QTest::mouseClick(f.window.picture2(), Qt::LeftButton, {}, QPoint(100, 100));

    QVERIFY(f.random.allDrawn());
    QCOMPARE(f.random.reseeds, reseeds);
    QVERIFY(sameBoard(f.state, before));
    QCOMPARE(f.captions(), captions);
    QVERIFY(answerer.seen().isEmpty());

    const QImage shown = f.window.picture2()->image();
    QCOMPARE(shown.size(), panelInside().size());
    const QRgb base = f.window.picture2()->palette().color(QPalette::Base).rgb();
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint from = source + QPoint(x, y);
            // QImage::pixel is valid only inside the image, hence the test first. With source (67,
            // 33) a picture 300 pixels wide ends at panel column 232, and the base colour follows.
            const QRgb expected = picture.rect().contains(from) ? picture.pixel(from) : base;
            if (shown.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("panel pixel %1,%2").arg(x).arg(y)));
        }
    }
    // On screen: inside the 1 px border.
    const QImage screen =
        f.window.picture2()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint corner = panelInside().bottomRight();
    QCOMPARE(screen.pixel(1, 1), shown.pixel(0, 0));
    QCOMPARE(screen.pixel(corner + QPoint(1, 1)), shown.pixel(corner));
}

// A second click paints over the first without clearing what it leaves uncovered.
void FullWindowTest::panelPaintsOverAndKeeps()
{
    // No cell is clicked, so all four numbers go to the panel, two for each click. The first click
    // paints from the picture's own corner.
    Fixture<ScriptedNumbers> f({0.0, 0.0, 0.6, 0.9});
    const QImage picture = coordinatePicture(QSize(500, 400));
    f.window.picture1()->setPicture(picture);
    trimora::full::PicturePanel *panel = f.window.picture2();
    QTest::mouseClick(panel, Qt::LeftButton);
    QTest::mouseClick(panel, Qt::LeftButton);
    QVERIFY(f.random.allDrawn());

    const QPoint second(200, 300); // 3000 and 4500 twips
    // What remains of the picture to the right of and below the second source point: 300 by 100
    // pixels.
    const QRect covered(QPoint(0, 0), picture.size() - QSize(second.x(), second.y()));
    const QImage shown = panel->image();
    for (const QPoint at : {QPoint(0, 0), QPoint(299, 99), QPoint(150, 50)}) {
        QVERIFY(covered.contains(at));
        QCOMPARE(shown.pixel(at), picture.pixel(at + second));
    }
    // (300, 0) and (0, 100) lie just one pixel outside the covered part. These points must still
    // show the first painting, or the blank base where that did not reach.
    for (const QPoint at :
         {QPoint(300, 0), QPoint(0, 100), panelInside().bottomRight(), QPoint(399, 150)}) {
        QVERIFY(!covered.contains(at));
        const QRgb first = picture.rect().contains(at)
                               ? picture.pixel(at)
                               : panel->palette().color(QPalette::Base).rgb();
        QCOMPARE(shown.pixel(at), first);
    }
}

// With the program's own kind of generator, the panel continues its sequence
// from where it stands and never reseeds it.
void FullWindowTest::panelUsesFreshGenerator()
{
    int clockReadings = 0;
    Fixture<trimora::RandomGenerator> f([&clockReadings] {
        ++clockReadings;
        return std::uint64_t{1};
    });
    const QImage picture = coordinatePicture(QSize(790, 547));
    f.window.picture1()->setPicture(picture);

    // Predicts the panel's draws from the same start state. This works only while no game move has
    // drawn from the window's generator.
    trimora::RandomGenerator expected;
    QCOMPARE(expected.state(), trimora::RandomGenerator::kStartState);
    for (int click = 0; click < 3; ++click) {
        // Two separate statements fix the order of the draws, across before down. As arguments of
        // one call they could be evaluated in either order.
        const int sx = static_cast<int>(std::floor(expected.next() * 5000));
        const int sy = static_cast<int>(std::floor(expected.next() * 5000));
        QTest::mouseClick(f.window.picture2(), Qt::LeftButton);
        const QPoint source(trimora::twipsToPixels(sx), trimora::twipsToPixels(sy));
        const QImage shown = f.window.picture2()->image();
        const QRect inside = panelInside();
        for (const QPoint at :
             {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.center()}) {
            // Points beyond the picture keep whatever earlier clicks painted there, so they have
            // no single expected colour.
            if (picture.rect().contains(at + source))
                QCOMPARE(shown.pixel(at), picture.pixel(at + source));
        }
        // The offset is at most 333 pixels each way, inside the 790 by 547 picture, so this corner
        // is covered on every click.
        QCOMPARE(shown.pixel(0, 0), picture.pixel(source));
    }
    // Equal states after three clicks mean six numbers were drawn, which also catches an extra
    // draw after the last click that no pixel would show.
    QCOMPARE(f.random.state(), expected.state());
    QCOMPARE(clockReadings, 0);
}

void FullWindowTest::panelPaintingSurvivesRepaint()
{
    Fixture<ScriptedNumbers> f({0.1, 0.2});
    f.window.picture1()->setPicture(coordinatePicture(QSize(790, 547)));
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QTest::mouseClick(f.window.picture2(), Qt::LeftButton);
    const QImage painted = f.window.picture2()->image();
    // Hiding, showing and repainting make the window draw itself anew, so a painting that existed
    // only on the screen would be lost.
    f.window.hide();
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.window.repaint();
    const QImage screen =
        f.window.picture2()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cuts the frame off the grabbed widget, so that the whole inner area is compared with the
    // image taken before hiding.
    QCOMPARE(screen.copy(panelInside().translated(1, 1)), painted);
}

QTEST_MAIN(FullWindowTest)
#include "fullwindow_test.moc"
