#include "editionwindow.h"
#include "messageboxanswerer.h"

#include <QTest>

using trimora::Modul;

namespace {

// What a row clicks on: either edition's window, or the one both share given a
// refusal of its own for every cell, which tells exactly which cell reached
// the game.
enum class Subject { Full, Plain, Shared };

const std::pair<Subject, const char *> kEditions[] = {{Subject::Full, "full"},
                                                      {Subject::Plain, "plain"}};
const std::pair<Subject, const char *> kSubjects[] = {
    {Subject::Full, "full"}, {Subject::Plain, "plain"}, {Subject::Shared, "shared window"}};

trimora::OccupiedMessages messagePerCell()
{
    trimora::OccupiedMessages messages;
    for (int i = 0; i < 9; ++i)
        messages[i] = "zajęte " + std::to_string(i / 3 + 1) + std::to_string(i % 3 + 1);
    return messages;
}

EditionWindow windowFor(Subject subject)
{
    if (subject == Subject::Shared)
        return EditionWindow(messagePerCell());
    return EditionWindow(subject == Subject::Full ? Edition::Full : Edition::Plain);
}

// The refusal a subject shows for an occupied cell.
QString occupiedMessage(Subject subject, int row, int column)
{
    switch (subject) {
    case Subject::Full:
        // Two blanks, and no "jest już": the full edition's p11 words it its own way.
        return QString::fromUtf8(row == 1 && column == 1 ? "Pole  zajęte" : "Pole jest już zajęte");
    case Subject::Plain:
        return QString::fromUtf8("Pole jest już zajęte");
    case Subject::Shared:
        return QString::fromUtf8("zajęte %1%2").arg(row).arg(column);
    }
    return {};
}

QPushButton *cellOf(const EditionWindow &f, int row, int column)
{
    return f.window->findChild<QPushButton *>(QStringLiteral("p%1%2").arg(row).arg(column));
}

void click(const EditionWindow &f, int row, int column)
{
    QTest::mouseClick(cellOf(f, row, column), Qt::LeftButton);
}

// The captions as a row of nine characters, p11 first, "." for an empty cell.
QString board(const EditionWindow &f)
{
    return QString::fromStdString(captionsText(f.captions()));
}

bool captionsMatchBoard(const EditionWindow &f)
{
    return captionsText(f.captions()) == boardText(f.state);
}

bool sameGame(const Modul &a, const Modul &b)
{
    return a.plansza == b.plansza && a.kolej == b.kolej && a.ruchy == b.ruchy;
}

} // namespace

Q_DECLARE_METATYPE(Subject)

// Clicks on the nine cells of both editions' windows: a move, a refused move,
// a whole game.
class CellsTest : public QObject
{
    Q_OBJECT

private slots:
    void clickIsMove_data();
    void clickIsMove();
    void occupiedCell_data();
    void occupiedCell();
    void scriptedGame_data();
    void scriptedGame();
};

void CellsTest::clickIsMove_data()
{
    QTest::addColumn<Subject>("subject");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    for (const auto &[subject, label] : kEditions)
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 3; ++column)
                QTest::addRow("%s, p%d%d", label, row, column) << subject << row << column;
}

// Each button is wired to its own cell, and the computer answers within the
// same click.
void CellsTest::clickIsMove()
{
    QFETCH(Subject, subject);
    QFETCH(int, row);
    QFETCH(int, column);
    EditionWindow f = windowFor(subject);
    QVERIFY(f.started);
    MessageBoxAnswerer answerer;
    click(f, row, column);
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(f.state.plansza[row][column], trimora::kPlayer);
    QCOMPARE(cellOf(f, row, column)->text(), QString("X"));
    QCOMPARE(f.state.ruchy, 2);
    QCOMPARE(f.state.kolej, trimora::kPlayersTurn);
    QVERIFY(captionsMatchBoard(f));
}

void CellsTest::occupiedCell_data()
{
    QTest::addColumn<Subject>("subject");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // The player's own X from a click before, or an O the computer left.
    QTest::addColumn<bool>("ownMark");
    QTest::addColumn<QString>("message");
    for (const auto &[subject, label] : kSubjects)
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 3; ++column)
                for (const bool own : {true, false})
                    QTest::addRow("%s, p%d%d, %s", label, row, column, own ? "X" : "O")
                        << subject << row << column << own << occupiedMessage(subject, row, column);
}

// A click on a taken cell is refused in a box over the window, and the game
// stands as it was.
void CellsTest::occupiedCell()
{
    QFETCH(Subject, subject);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, ownMark);
    QFETCH(QString, message);
    EditionWindow f = windowFor(subject);
    QVERIFY(f.started);
    MessageBoxAnswerer answerer;
    if (ownMark) {
        click(f, row, column);
        QVERIFY(answerer.seen().isEmpty());
    } else {
        f.state.plansza[row][column] = trimora::kComputer;
    }
    const Modul before = f.state;
    const QStringList captions = f.captions();

    click(f, row, column);
    QCOMPARE(answerer.seen().size(), 1);
    const MessageBoxAnswerer::Seen &box = answerer.seen()[0];
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, QString::fromUtf8("Błąd"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.parent, f.window.get());
    QVERIFY(sameGame(f.state, before));
    QCOMPARE(f.captions(), captions);
}

void CellsTest::scriptedGame_data()
{
    QTest::addColumn<Subject>("subject");
    QTest::addColumn<QList<double>>("numbers"); // the computer's random draws
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QStringList>("boards"); // after each move
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("ruchy"); // moves on the board the game ends with
    for (const auto &[subject, label] : kEditions) {
        // X on the anti-diagonal against O at p32 (at random), p12 and p33
        // (blocks); the board clears and the computer opens the next game.
        QTest::addRow("%s, player wins and computer opens", label)
            << subject << QList<double>{0.8, 0.5, 0.1, 0.1}
            << QStringList{"p11", "p13", "p22", "p31"}
            << QStringList{"X......O.", "XOX....O.", "XOX.X..OO", "O........"}
            << QString::fromUtf8("Wygrał gracz") << 2;
        // O at p22 and p13 (both at random) completes p31 against X at p11,
        // p33 and p12; the board clears and the player opens.
        QTest::addRow("%s, computer wins", label)
            << subject << QList<double>{0.5, 0.5, 0.1, 0.9} << QStringList{"p11", "p33", "p12"}
            << QStringList{"X...O....", "X.O.O...X", "........."}
            << QString::fromUtf8("Wygrał komputer") << 0;
    }
}

void CellsTest::scriptedGame()
{
    QFETCH(Subject, subject);
    QFETCH(QList<double>, numbers);
    QFETCH(QStringList, moves);
    QFETCH(QStringList, boards);
    QFETCH(QString, ending);
    QFETCH(int, ruchy);
    EditionWindow f = windowFor(subject);
    QVERIFY(f.started);
    // Start-up draws nothing, so the script may follow it.
    for (const double number : numbers)
        f.random.lineUp(number);
    MessageBoxAnswerer answerer;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        QTest::mouseClick(f.window->findChild<QPushButton *>(moves[i]), Qt::LeftButton);
        QCOMPARE(board(f), boards[i]);
        if (i + 1 < moves.size())
            QVERIFY(answerer.seen().isEmpty());
    }
    QCOMPARE(answerer.texts(), QStringList{ending});
    QCOMPARE(answerer.seen()[0].title, QString("Winer"));
    QCOMPARE(answerer.seen()[0].parent, f.window.get());
    QCOMPARE(f.state.ruchy, ruchy);
    QCOMPARE(f.state.kolej, trimora::kPlayersTurn);
    QVERIFY(captionsMatchBoard(f));
    QVERIFY(f.random.allDrawn());
}

QTEST_MAIN(CellsTest)
#include "cells_test.moc"
