#include "gamewindow.h"
#include "inwindowmessagebox.h"
#include "messageboxanswerer.h"
#include "randomgenerator.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <cstdlib>

using trimora::GameWindow;
using trimora::InWindowMessageBox;
using trimora::WindowLayout;

Q_DECLARE_METATYPE(WindowLayout)

namespace {

const WindowLayout kFullLayout{{9990, 7440}, {3960, 960}};
const WindowLayout kPlainLayout{{6645, 5355}, {2760, 960}};

// A window whose boxes are drawn inside it, on its own state, with a clock
// that never moves.
struct Fixture
{
    explicit Fixture(const WindowLayout &layout)
        : random([] { return std::uint64_t{42}; }), window(layout, state, random, messages())
    {
        window.setMessagesInWindow(true);
        window.game().czysc();
    }

    static trimora::OccupiedMessages messages()
    {
        trimora::OccupiedMessages occupied;
        occupied.fill("Pole jest już zajęte");
        return occupied;
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // The player's win on the bottom row, or the refusal of its last cell.
    void openBy(const QString &title)
    {
        if (title == "Winer") {
            state.plansza[3][1] = trimora::kPlayer;
            state.plansza[3][2] = trimora::kPlayer;
        } else {
            state.plansza[3][3] = trimora::kComputer;
        }
        QTest::mouseClick(window.cell(3, 3), Qt::LeftButton);
    }

    QRect board() const
    {
        return window.cell(1, 1)->geometry().united(window.cell(3, 3)->geometry());
    }

    trimora::Modul state;
    trimora::RandomGenerator random;
    GameWindow window;
};

// The frame of a box inside a window, in the window's coordinates.
QRect frameIn(const QMessageBox *box, const QWidget *window)
{
    const QWidget *frame = box->parentWidget();
    return {frame->mapTo(window, QPoint(0, 0)), frame->size()};
}

} // namespace

class InWindowMessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void neededOn_data();
    void neededOn();
    void belowBoard_data();
    void belowBoard();
    void boardTakesNoClick();
    void keysCloseIt_data();
    void keysCloseIt();
    void followsResize();
};

void InWindowMessageBoxTest::neededOn_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("needed");
    QTest::newRow("Wayland") << "wayland" << true;
    QTest::newRow("Wayland with EGL") << "wayland-egl" << true;
    QTest::newRow("X11") << "xcb" << false;
    QTest::newRow("Windows") << "windows" << false;
    QTest::newRow("offscreen") << "offscreen" << false;
}

void InWindowMessageBoxTest::neededOn()
{
    QFETCH(QString, platform);
    QFETCH(bool, needed);
    QCOMPARE(InWindowMessageBox::neededOn(platform), needed);
}

void InWindowMessageBoxTest::belowBoard_data()
{
    QTest::addColumn<WindowLayout>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("points"); // 0: the platform's font
    for (const auto &[edition, layout] :
         {std::pair{"full", kFullLayout}, std::pair{"plain", kPlainLayout}}) {
        for (const int points : {0, 20}) {
            QTest::addRow("%s, win, %d pt", edition, points) << layout << "Winer" << points;
            QTest::addRow("%s, occupied cell, %d pt", edition, points)
                << layout << QString::fromUtf8("Błąd") << points;
        }
    }
}

// The box reads as a message box: its whole title, its text and one OK, no
// window of its own, an alert to a screen reader; it stands below the board,
// centred on the window, or as low as the window lets OK be reached.
void InWindowMessageBoxTest::belowBoard()
{
    QFETCH(WindowLayout, layout);
    QFETCH(QString, title);
    QFETCH(int, points);
    const QFont platformFont = QApplication::font();
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(platformFont); });
    if (points > 0) {
        QFont large = platformFont;
        large.setPointSize(points);
        QApplication::setFont(large);
    }
    Fixture f(layout);
    QVERIFY(f.show());
    QRect frame;
    QString shownTitle;
    int titleRoom = 0;
    int titleNeeds = 0;
    QAccessible::Role role = QAccessible::NoRole;
    QString spoken;
    MessageBoxAnswerer answerer(Qt::Key_unknown, [&](QMessageBox *box) {
        frame = frameIn(box, &f.window);
        const auto *label = box->parentWidget()->findChild<QLabel *>("messageTitle");
        if (label) {
            shownTitle = label->text();
            titleRoom = label->contentsRect().width() - label->indent();
            titleNeeds = label->fontMetrics().horizontalAdvance(label->text());
        }
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(box);
        role = alert->role();
        spoken = alert->text(QAccessible::Name) + ": " + alert->text(QAccessible::Value);
    });
    f.openBy(title);
    QCOMPARE(answerer.seen().size(), 1);
    const MessageBoxAnswerer::Seen &box = answerer.seen()[0];
    QCOMPARE(box.title, title);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.okButton);
    QCOMPARE(box.parent, &f.window);
    QCOMPARE(shownTitle, title);
    QVERIFY2(titleNeeds <= titleRoom,
             qPrintable(QString("%1 > %2").arg(titleNeeds).arg(titleRoom)));
    QCOMPARE(role, QAccessible::AlertMessage);
    QCOMPARE(spoken, title + ": " + box.text);

    QVERIFY2(f.window.rect().contains(frame), qPrintable(QDebug::toString(frame)));
    const QRect board = f.board();
    if (board.bottom() + frame.height() < f.window.height()) {
        QVERIFY2(frame.top() > board.bottom(), qPrintable(QDebug::toString(frame)));
        for (const QWidget *cell : f.window.cells())
            QVERIFY(!frame.intersects(cell->geometry()));
    } else {
        // No room below the board: as low as the window lets it stand.
        QCOMPARE(frame.bottom(), f.window.rect().bottom());
    }
    QVERIFY2(std::abs(frame.center().x() - f.window.rect().center().x()) <= 1,
             qPrintable(QDebug::toString(frame)));
}

// While the box waits, neither a click on a cell's place nor a press of the
// cell itself, as a screen reader makes it, is a move.
void InWindowMessageBoxTest::boardTakesNoClick()
{
    Fixture f(kFullLayout);
    QVERIFY(f.show());
    trimora::Modul during;
    QWidget *underPointer = nullptr;
    MessageBoxAnswerer answerer(Qt::Key_unknown, [&](QMessageBox *) {
        const QPoint middle = f.window.cell(1, 1)->geometry().center();
        underPointer = f.window.childAt(middle);
        QTest::mouseClick(underPointer, Qt::LeftButton, {},
                          underPointer->mapFrom(&f.window, middle));
        f.window.cell(1, 2)->click();
        during = f.state;
    });
    f.openBy(QString::fromUtf8("Błąd"));
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(underPointer);
    QVERIFY(!f.window.cells().contains(underPointer));
    QCOMPARE(during.plansza[1][1], trimora::kEmpty);
    QCOMPARE(during.plansza[1][2], trimora::kEmpty);
    QCOMPARE(f.state.ruchy, 0);
    // Once the box is gone the board plays again.
    f.window.cell(1, 1)->click();
    QCOMPARE(f.state.plansza[1][1], trimora::kPlayer);
}

void InWindowMessageBoxTest::keysCloseIt_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Each key closes the box from OK, which has the focus while it is open and
// keeps it through Tab; then the focus is back on the cell that had it.
void InWindowMessageBoxTest::keysCloseIt()
{
    QFETCH(int, key);
    Fixture f(kPlainLayout);
    QVERIFY(f.show());
    f.window.cell(3, 3)->setFocus();
    bool okAfterTab = false;
    MessageBoxAnswerer answerer(static_cast<Qt::Key>(key), [&](QMessageBox *box) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        okAfterTab = QApplication::focusWidget() == box->button(QMessageBox::Ok);
    });
    f.state.plansza[3][3] = trimora::kComputer;
    QTest::keyClick(f.window.cell(3, 3), Qt::Key_Space);
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen()[0].okFocused);
    QVERIFY(answerer.seen()[0].keyAnswered);
    QVERIFY(okAfterTab);
    QCOMPARE(QApplication::focusWidget(), f.window.cell(3, 3));
    QCOMPARE(f.state.ruchy, 0);
}

// A window made smaller while the box waits keeps the box whole inside it.
void InWindowMessageBoxTest::followsResize()
{
    Fixture f(kFullLayout);
    QVERIFY(f.show());
    QRect frame;
    MessageBoxAnswerer answerer(Qt::Key_unknown, [&](QMessageBox *box) {
        f.window.resize(f.window.width() / 2, f.board().bottom() + 20);
        QCoreApplication::processEvents();
        frame = frameIn(box, &f.window);
    });
    f.openBy("Winer");
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY2(f.window.rect().contains(frame) || frame.width() > f.window.width(),
             qPrintable(QDebug::toString(frame)));
    QCOMPARE(frame.bottom(), f.window.rect().bottom());
}

QTEST_MAIN(InWindowMessageBoxTest)
#include "inwindowmessagebox_test.moc"
