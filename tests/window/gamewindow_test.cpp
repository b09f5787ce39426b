#include "captionstext.h"
#include "cells.h"
#include "fullform.h"
#include "gamewindow.h"
#include "messageboxanswerer.h"
#include "plainform.h"
#include "programresources.h"
#include "randomgenerator.h"

#include <QFontDatabase>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

using trimora::CellGrid;
using trimora::GameWindow;
using trimora::Modul;
using trimora::TwipsRect;
using trimora::WindowLayout;

Q_DECLARE_METATYPE(TwipsRect)
Q_DECLARE_METATYPE(WindowLayout)

namespace {

// The shared window in each edition's layout.
constexpr WindowLayout kFullLayout = trimora::FullForm::kLayout;
constexpr WindowLayout kPlainLayout = trimora::PlainForm::kLayout;

trimora::OccupiedMessages cellMessages()
{
    trimora::OccupiedMessages messages;
    for (int i = 0; i < 9; ++i)
        messages[i] = "zajęte " + std::to_string(i / 3 + 1) + std::to_string(i % 3 + 1);
    return messages;
}

// A window on its own state and a generator whose clock never moves, so every
// run plays the same computer moves.
struct Fixture
{
    explicit Fixture(const WindowLayout &layout = kFullLayout)
        : random([] { return std::uint64_t{42}; }), window(layout, state, random, cellMessages())
    {
        window.game().czysc();
    }

    // The captions agree with the board, cell by cell.
    bool captionsMatchBoard() const
    {
        return captionsText(captionsOf(window.cells())) == boardText(state);
    }

    Modul state;
    trimora::RandomGenerator random;
    GameWindow window;
};

// A cell's rectangle on the screen.
QRect globalRect(const QWidget *cell)
{
    return {cell->mapToGlobal(QPoint(0, 0)), cell->size()};
}

// Shows the window and opens the box, in the application font of `points`
// when given: the win on the bottom row, the row that a box centred on the
// window used to hide, or the refusal of its last cell. Returns what the box
// showed and where it stood.
MessageBoxAnswerer::Seen openBox(Fixture &f, const QString &title, int points)
{
    const QFont platformFont = QApplication::font();
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(platformFont); });
    if (points > 0) {
        QFont large = platformFont;
        large.setPointSize(points);
        QApplication::setFont(large);
    }
    f.window.show();
    if (!QTest::qWaitForWindowExposed(&f.window))
        return {};
    if (title == "Winer") {
        f.state.plansza[3][1] = trimora::kPlayer;
        f.state.plansza[3][2] = trimora::kPlayer;
    } else {
        f.state.plansza[3][3] = trimora::kComputer;
    }
    MessageBoxAnswerer answerer;
    QTest::mouseClick(f.window.cell(3, 3), Qt::LeftButton);
    return answerer.seen().size() == 1 ? answerer.seen()[0] : MessageBoxAnswerer::Seen{};
}

QImage photo()
{
    return QImage(trimora::kBackgroundPhoto).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class GameWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void window_data();
    void window();
    void cellGeometry_data();
    void cellGeometry();
    void cellFont();
    void photographAtNaturalSize();
    void controlsStayOnResize();
    void keyboardPressIsMove();
    void messageBox();
    void messageBoxBelowBoard_data();
    void messageBoxBelowBoard();
    void messageBoxOnScreen_data();
    void messageBoxOnScreen();
};

void GameWindowTest::window_data()
{
    QTest::addColumn<WindowLayout>("layout");
    QTest::addColumn<QSize>("clientSize");
    QTest::newRow("full edition") << kFullLayout << trimora::toPixels(kFullLayout.client);
    QTest::newRow("plain edition") << kPlainLayout << trimora::toPixels(kPlainLayout.client);
}

void GameWindowTest::window()
{
    QFETCH(WindowLayout, layout);
    QFETCH(QSize, clientSize);
    Fixture f(layout);
    QCOMPARE(f.window.windowTitle(), QString("Trimora"));
    QCOMPARE(f.window.size(), clientSize);
    // The icon comes with the first frame.
    QSignalSpy firstFrame(&f.window, &GameWindow::firstFrameShown);
    f.window.show();
    QVERIFY(firstFrame.wait());
    QCOMPARE(firstFrame.count(), 1);
    const QList<QSize> iconSizes = f.window.windowIcon().availableSizes();
    for (const int side : {16, 32, 48, 64, 128})
        QVERIFY2(iconSizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    // The largest drawing is the desktop's, installed with the program: no title bar or
    // task switcher draws it, and the window would keep it decoded for nothing.
    QVERIFY(!iconSizes.contains(QSize(256, 256)));
    QVERIFY(!f.window.windowIcon().pixmap(32).isNull());
    // Resizable: nothing pins the size.
    QCOMPARE(f.window.minimumSize(), QSize(0, 0));
    QCOMPARE(f.window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(!(f.window.windowFlags() & Qt::MSWindowsFixedSizeDialogHint));
}

void GameWindowTest::cellGeometry_data()
{
    QTest::addColumn<WindowLayout>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<TwipsRect>("twips");
    const std::pair<const char *, WindowLayout> editions[] = {{"full", kFullLayout},
                                                              {"plain", kPlainLayout}};
    for (const auto &[edition, layout] : editions) {
        for (int row = 1; row <= 3; ++row) {
            for (int column = 1; column <= 3; ++column) {
                const QString name = CellGrid::cellName(row, column);
                QTest::addRow("%s %s", edition, qPrintable(name))
                    << layout << name << trimora::cellRect(layout.grid, row, column);
            }
        }
    }
}

void GameWindowTest::cellGeometry()
{
    QFETCH(WindowLayout, layout);
    QFETCH(QString, name);
    QFETCH(TwipsRect, twips);
    Fixture f(layout);
    auto *button = f.window.findChild<QPushButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->geometry(), trimora::toPixels(twips));
    QCOMPARE(button->text(), QString());
    QVERIFY(button->isEnabled());
    QVERIFY(!button->isHidden());
    QVERIFY(button->toolTip().isEmpty());
    QVERIFY(button->icon().isNull());
}

void GameWindowTest::cellFont()
{
    Fixture f;
    for (QWidget *widget : f.window.cells()) {
        const QFont font = widget->font();
        QCOMPARE(font.family(), QString("Times New Roman"));
        QCOMPARE(font.pointSize(), 12);
        QCOMPARE(font.weight(), QFont::Bold);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
        // What is really drawn: the original or its metric-compatible stand-in.
        if (QFontDatabase::families().isEmpty())
            QSKIP("this platform plugin draws no text: it finds no fonts");
        const QFontInfo info(font);
        QVERIFY2(info.family() == "Times New Roman" || info.family() == "Liberation Serif",
                 qPrintable(info.family()));
        QCOMPARE(info.pointSize(), 12);
        QCOMPARE(info.weight(), int(QFont::Bold));
    }
}

void GameWindowTest::photographAtNaturalSize()
{
    Fixture f;
    const QImage picture = photo();
    QCOMPARE(picture.size(), QSize(790, 547));
    f.window.resize(900, 700);
    const QImage shot = f.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(900, 700));

    // Away from the controls: the photograph pixel for pixel, then the button face.
    const QColor face = f.window.palette().color(QPalette::Button);
    for (const QPoint at : {QPoint(0, 0), QPoint(100, 30), QPoint(665, 495), QPoint(789, 546),
                            QPoint(20, 540), QPoint(780, 10)})
        QCOMPARE(QColor(shot.pixel(at)), QColor(picture.pixel(at)));
    for (const QPoint at :
         {QPoint(790, 0), QPoint(0, 547), QPoint(899, 699), QPoint(850, 300), QPoint(400, 600)})
        QCOMPARE(QColor(shot.pixel(at)), face);
}

void GameWindowTest::controlsStayOnResize()
{
    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QList<QRect> before;
    for (QWidget *cell : f.window.cells())
        before << cell->geometry();
    // Larger, smaller, and back to the start.
    for (const QSize size : {QSize(1000, 800), QSize(200, 150), f.window.size()}) {
        f.window.resize(size);
        QCoreApplication::processEvents();
        QList<QRect> after;
        for (QWidget *cell : f.window.cells())
            after << cell->geometry();
        QCOMPARE(after, before);
    }
}

void GameWindowTest::keyboardPressIsMove()
{
    Fixture f;
    f.window.show();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.window.cell(2, 3)->setFocus();
    QTest::keyClick(f.window.cell(2, 3), Qt::Key_Space);
    QCOMPARE(f.state.plansza[2][3], trimora::kPlayer);
    QCOMPARE(f.state.ruchy, 2);
    QVERIFY(f.captionsMatchBoard());
}

void GameWindowTest::messageBox()
{
    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    MessageBoxAnswerer answerer;
    f.window.showMessage("Wygrał komputer", "Winer");
    // The call came back only after the box was answered and gone.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(answerer.seen().size(), 1);
    const MessageBoxAnswerer::Seen &box = answerer.seen()[0];
    QCOMPARE(box.text, QString::fromUtf8("Wygrał komputer"));
    QCOMPARE(box.title, QString("Winer"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.okButton);
    QCOMPARE(box.parent, &f.window);
    QVERIFY(box.modality != Qt::NonModal);
}

void GameWindowTest::messageBoxBelowBoard_data()
{
    QTest::addColumn<WindowLayout>("layout");
    QTest::addColumn<QString>("title");
    // 0 keeps the platform's font; a large one, as a user may choose for
    // reading, makes the box taller than the room under a centred box.
    QTest::addColumn<int>("points");
    const struct
    {
        const char *edition;
        WindowLayout layout;
    } editions[] = {{"full", kFullLayout}, {"plain", kPlainLayout}};
    for (const auto &edition : editions) {
        for (const int points : {0, 20}) {
            QTest::addRow("%s, win, %d pt", edition.edition, points)
                << edition.layout << QString("Winer") << points;
            QTest::addRow("%s, occupied cell, %d pt", edition.edition, points)
                << edition.layout << QString::fromUtf8("Błąd") << points;
        }
    }
}

// The box, title bar and frame included, opens below the board and clear of
// every cell, centred on the window, so that the player sees the board while
// the box waits.
void GameWindowTest::messageBoxBelowBoard()
{
    QFETCH(WindowLayout, layout);
    QFETCH(QString, title);
    QFETCH(int, points);
    Fixture f(layout);
    const MessageBoxAnswerer::Seen box = openBox(f, title, points);
    QCOMPARE(box.title, title);
    QVERIFY(box.frame.isValid());
    QRect board;
    for (const QWidget *cell : f.window.cells()) {
        const QRect rect = globalRect(cell);
        QVERIFY2(!box.frame.intersects(rect), qPrintable(cell->objectName()));
        board |= rect;
    }
    QVERIFY(box.frame.top() > board.bottom());
    const int windowMiddle = f.window.mapToGlobal(f.window.rect().center()).x();
    QVERIFY2(std::abs(box.frame.center().x() - windowMiddle) <= 1,
             qPrintable(QDebug::toString(box.frame)));
}

void GameWindowTest::messageBoxOnScreen_data()
{
    messageBoxBelowBoard_data();
}

// A window hanging over the screen's lower right corner leaves no room below
// its board: the box stays whole on the screen, where OK can be reached.
void GameWindowTest::messageBoxOnScreen()
{
    QFETCH(WindowLayout, layout);
    QFETCH(QString, title);
    QFETCH(int, points);
    Fixture f(layout);
    const QRect screen = f.window.screen()->availableGeometry();
    f.window.move(screen.bottomRight() - QPoint(f.window.width(), f.window.height()) / 2);
    const MessageBoxAnswerer::Seen box = openBox(f, title, points);
    QCOMPARE(box.title, title);
    QVERIFY2(screen.contains(box.frame), qPrintable(QDebug::toString(box.frame)));
}

QTEST_MAIN(GameWindowTest)
#include "gamewindow_test.moc"
