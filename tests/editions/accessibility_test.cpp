#include "editionwindow.h"
#include "messageboxanswerer.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTest>

namespace {

// The computer's random cells in the game both editions play below: its first
// "O" lands on p32, and after the player's win it opens on p11.
const std::initializer_list<double> kScript{0.8, 0.5, 0.1, 0.1};
// The player's moves of that game: X on p11, p13, p22 and p31 take the
// anti-diagonal while the computer blocks on p12 and p33.
const QStringList kPlayerMoves{"p11", "p13", "p22", "p31"};

QString accessibleText(QWidget *widget, QAccessible::Text text)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(text) : QStringLiteral("<no accessible interface>");
}

QStringList accessibleCellNames(const EditionWindow &f)
{
    QStringList names;
    for (QWidget *cell : f.window->cells())
        names << accessibleText(cell, QAccessible::Name);
    return names;
}

// Names of the nine cells, row by row, from their captions ("" for empty).
QStringList namesFor(const QStringList &captions)
{
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names << QStringLiteral("Pole %1, %2: %3")
                     .arg(i / 3 + 1)
                     .arg(i % 3 + 1)
                     .arg(captions[i].isEmpty() ? QStringLiteral("puste") : captions[i]);
    return names;
}

QString pictureName(Edition edition)
{
    return edition == Edition::Full ? QStringLiteral("Picture2") : QStringLiteral("Picture1");
}

bool showAndActivate(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// When a message box closes, the desktop's window manager makes the window
// that owned it active again; the offscreen platform has none, so the test
// does it.
bool backToWindow(QWidget &window)
{
    if (QApplication::activeWindow() == &window)
        return true;
    return showAndActivate(window);
}

// Presses Tab wherever the keyboard focus is until it reaches the named
// control, and notes each control it passes.
bool tabTo(const QString &name, QStringList &visited)
{
    for (int i = 0; i < 11; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return false;
        if (focus->objectName() == name)
            return true;
        QTest::keyClick(focus, Qt::Key_Tab);
        visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                : QStringLiteral("<no focus>"));
    }
    return false;
}

bool sameGame(const trimora::Modul &a, const trimora::Modul &b)
{
    return a.plansza == b.plansza && a.kolej == b.kolej && a.ruchy == b.ruchy;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void cellNames_data();
    void cellNames();
    void controlNames_data();
    void controlNames();
    void pictureKeys_data();
    void pictureKeys();
    void wholeGameByKeyboard_data();
    void wholeGameByKeyboard();
};

void AccessibilityTest::cellNames_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("moves"); // how many of kPlayerMoves are played
    QTest::addColumn<QStringList>("captions");
    for (const auto &[edition, label] :
         {std::pair{Edition::Full, "full"}, std::pair{Edition::Plain, "plain"}}) {
        QTest::addRow("%s, empty board", label) << edition << 0 << QStringList(9, "");
        QTest::addRow("%s, first X and O", label)
            << edition << 1 << QStringList{"X", "", "", "", "", "", "", "O", ""};
        QTest::addRow("%s, three moves", label)
            << edition << 3 << QStringList{"X", "O", "X", "", "X", "", "", "O", "O"};
        QTest::addRow("%s, cleared after a win, computer opens", label)
            << edition << 4 << QStringList{"O", "", "", "", "", "", "", "", ""};
    }
}

// A screen reader hears where each cell is and what it holds, in step with the
// captions as the game goes on and is cleared.
void AccessibilityTest::cellNames()
{
    QFETCH(Edition, edition);
    QFETCH(int, moves);
    QFETCH(QStringList, captions);
    EditionWindow f(edition, kScript);
    QVERIFY(f.started);
    MessageBoxAnswerer answerer;
    for (const QString &move : kPlayerMoves.first(moves))
        QTest::mouseClick(f.window->findChild<QPushButton *>(move), Qt::LeftButton);
    QCOMPARE(f.captions(), captions);
    QCOMPARE(accessibleCellNames(f), namesFor(captions));
}

void AccessibilityTest::controlNames_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("control"); // empty: the window itself
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const QString game =
        QString::fromUtf8("Kółko i krzyżyk z komputerem: gracz stawia X, komputer O");
    QTest::newRow("full, window") << Edition::Full << ""
                                  << "Trimora" << game;
    QTest::newRow("full, picture panel")
        << Edition::Full << "Picture2" << QString::fromUtf8("Panel obrazków")
        << QString::fromUtf8("Kliknij lub naciśnij spację, aby zobaczyć losowy fragment obrazka");
    QTest::newRow("plain, window") << Edition::Plain << ""
                                   << "Trimora" << game;
    QTest::newRow("plain, picture box")
        << Edition::Plain << "Picture1"
        << "Obrazek"
        << QString::fromUtf8("Kliknij lub naciśnij spację, aby zamienić obrazek na inny");
}

void AccessibilityTest::controlNames()
{
    QFETCH(Edition, edition);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    EditionWindow f(edition);
    QVERIFY(f.started);
    QWidget *widget = control.isEmpty() ? f.window.get() : f.window->findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(accessibleText(widget, QAccessible::Name), name);
    QCOMPARE(accessibleText(widget, QAccessible::Description), description);
}

void AccessibilityTest::pictureKeys_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("acts"); // as a mouse click does
    for (const auto &[edition, label] :
         {std::pair{Edition::Full, "full"}, std::pair{Edition::Plain, "plain"}}) {
        QTest::addRow("%s, Space", label) << edition << int(Qt::Key_Space) << false << true;
        QTest::addRow("%s, Return", label) << edition << int(Qt::Key_Return) << false << true;
        QTest::addRow("%s, Enter", label) << edition << int(Qt::Key_Enter) << false << true;
        QTest::addRow("%s, Space held", label) << edition << int(Qt::Key_Space) << true << false;
        QTest::addRow("%s, letter", label) << edition << int(Qt::Key_K) << false << false;
    }
}

// The picture control is a Tab stop, so a keyboard user can do there what a
// click does: the panel paints a random cut, the picture box swaps its picture.
void AccessibilityTest::pictureKeys()
{
    QFETCH(Edition, edition);
    QFETCH(int, key);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, acts);
    // Both windows play p22 first, so that a game is in progress, and then
    // meet the same random numbers.
    const auto start = [](EditionWindow &window) {
        QTest::mouseClick(window.window->cell(2, 2), Qt::LeftButton);
    };
    MessageBoxAnswerer answerer;

    EditionWindow clicked(edition, {0.3, 0.2, 0.6, 0.9});
    QVERIFY(clicked.started);
    start(clicked);
    const QImage before = clicked.picture->grab().toImage();
    QTest::mouseClick(clicked.picture, Qt::LeftButton);
    const QImage afterClick = clicked.picture->grab().toImage();
    QVERIFY(afterClick != before);

    EditionWindow f(edition, {0.3, 0.2, 0.6, 0.9});
    QVERIFY(f.started);
    start(f);
    const trimora::Modul game = f.state;
    const int draws = f.random.draws;
    const QString text = key == Qt::Key_Space ? " " : key == Qt::Key_K ? "k" : "\r";
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(f.picture, &press);
    QApplication::sendEvent(f.picture, &release);

    QCOMPARE(f.picture->grab().toImage() == afterClick, acts);
    if (!acts)
        QVERIFY(f.picture->grab().toImage() == before);
    QCOMPARE(f.random.draws - draws, acts && edition == Edition::Full ? 2 : 0);
    QVERIFY(sameGame(f.state, game));
    QVERIFY(answerer.seen().isEmpty());
}

void AccessibilityTest::wholeGameByKeyboard_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("answerKey"); // closes the message boxes
    QTest::addColumn<QString>("occupied");
    const QString full = QString::fromUtf8("Pole  zajęte");
    const QString plain = QString::fromUtf8("Pole jest już zajęte");
    QTest::newRow("full, boxes closed with Space") << Edition::Full << int(Qt::Key_Space) << full;
    QTest::newRow("full, boxes closed with Return") << Edition::Full << int(Qt::Key_Return) << full;
    QTest::newRow("plain, boxes closed with Space")
        << Edition::Plain << int(Qt::Key_Space) << plain;
    QTest::newRow("plain, boxes closed with Enter")
        << Edition::Plain << int(Qt::Key_Enter) << plain;
}

// A whole game with nothing but Tab and Space, the message boxes answered from
// the keyboard too; then Tab wraps round past the picture control to p11, which
// the computer has just taken, and Space there is refused.
void AccessibilityTest::wholeGameByKeyboard()
{
    QFETCH(Edition, edition);
    QFETCH(int, answerKey);
    QFETCH(QString, occupied);
    EditionWindow f(edition, kScript);
    QVERIFY(f.started);
    QVERIFY(showAndActivate(*f.window));
    MessageBoxAnswerer answerer(static_cast<Qt::Key>(answerKey));
    QStringList visited;

    const QList<QStringList> boards{
        {"X", "", "", "", "", "", "", "O", ""},
        {"X", "O", "X", "", "", "", "", "O", ""},
        {"X", "O", "X", "", "X", "", "", "O", "O"},
        {"O", "", "", "", "", "", "", "", ""}, // won, cleared, and the computer opens
    };
    for (qsizetype i = 0; i < kPlayerMoves.size(); ++i) {
        QVERIFY2(tabTo(kPlayerMoves[i], visited), qPrintable(visited.join(' ')));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(f.captions(), boards[i]);
        // The window keeps the focus on the cell, also through a message box.
        QVERIFY(f.window->focusWidget());
        QCOMPARE(f.window->focusWidget()->objectName(), kPlayerMoves[i]);
        QVERIFY(backToWindow(*f.window));
    }
    QCOMPARE(answerer.texts(), QStringList{QString::fromUtf8("Wygrał gracz")});

    QVERIFY2(tabTo("p11", visited), qPrintable(visited.join(' ')));
    const trimora::Modul game = f.state;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(backToWindow(*f.window));
    QVERIFY(sameGame(f.state, game));
    QCOMPARE(f.captions(), boards.last());

    QCOMPARE(visited, QStringList({"p12", "p13", "p21", "p22", "p23", "p31", "p32", "p33",
                                   pictureName(edition), "p11"}));
    QCOMPARE(answerer.texts(), QStringList({QString::fromUtf8("Wygrał gracz"), occupied}));
    for (const MessageBoxAnswerer::Seen &box : answerer.seen()) {
        QVERIFY2(box.okFocused, qPrintable(box.text));
        QVERIFY2(box.keyAnswered, qPrintable(box.text));
    }
    QCOMPARE(f.state.ruchy, 2);
    QCOMPARE(f.state.kolej, trimora::kPlayersTurn);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
