#include "boardtext.h"
#include "fullwindow.h"
#include "messageboxanswerer.h"
#include "picturepanel.h"
#include "randomgenerator.h"
#include "recordingmusic.h"
#include "residentmemory.h"
#include "winninglines.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <array>
#include <random>

// Hours of play in a few seconds: the full edition's window, started as the
// program starts it, takes thousands of clicks on random cells and on the
// picture panel. After every click the game must wait in a sound state, and
// over the run the process must not grow.
class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void longPlay();
};

namespace {

constexpr int kCellClicks = 20000;
constexpr int kPanelClicks = 2000;
constexpr int kQuarters = 4;
// Growth allowed between the end of the first quarter and the end of the last.
constexpr long kMostGrowthKiB = 1024;

// Qt's offscreen platform warns at every message box it shows that it cannot
// pass size hints on; over thousands of boxes that would bury the figures.
class QuietSizeHints
{
public:
    QuietSizeHints() { previous_ = qInstallMessageHandler(drop); }
    ~QuietSizeHints() { qInstallMessageHandler(previous_); }

private:
    static void drop(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            previous_(type, context, text);
    }
    static inline QtMessageHandler previous_ = nullptr;
};

// The boxes answered so far, by kind. The answerer's own list is emptied after
// each click, so that the test itself does not grow with the run.
struct BoxCount
{
    int occupied = 0;
    int playerWins = 0;
    int computerWins = 0;
    QString unexpected;

    void take(MessageBoxAnswerer &answerer)
    {
        for (const MessageBoxAnswerer::Seen &box : answerer.seen()) {
            if (box.title == QString::fromUtf8("Błąd"))
                ++occupied;
            else if (box.title == "Winer" && box.text == QString::fromUtf8("Wygrał gracz"))
                ++playerWins;
            else if (box.title == "Winer" && box.text == QString::fromUtf8("Wygrał komputer"))
                ++computerWins;
            else if (unexpected.isEmpty())
                unexpected = box.title + ": " + box.text;
        }
        answerer.clear();
    }
};

// What must hold whenever the window waits for a click; empty when it does.
QString brokenInvariant(const trimora::full::FullWindow &window, const trimora::Modul &state)
{
    if (state.kolej != trimora::kPlayersTurn)
        return QStringLiteral("kolej is %1").arg(state.kolej);
    if (state.ruchy < 0 || state.ruchy > 8 || state.ruchy % 2 != 0)
        return QStringLiteral("ruchy is %1").arg(state.ruchy);
    for (int row = 0; row <= 4; ++row) {
        for (int column = 0; column <= 4; ++column) {
            const auto code = state.plansza[row][column];
            const bool border = row == 0 || row == 4 || column == 0 || column == 4;
            if (border && code != trimora::kEmpty)
                return QStringLiteral("border element (%1, %2) is %3")
                    .arg(row)
                    .arg(column)
                    .arg(code);
            if (border)
                continue;
            const QString expected = QString::fromStdString(cellCaption(code));
            if (window.cell(row, column)->text() != expected)
                return QStringLiteral("caption of p%1%2 is \"%3\" on code %4")
                    .arg(row)
                    .arg(column)
                    .arg(window.cell(row, column)->text())
                    .arg(code);
        }
    }
    if (const BoardLine *line = completedLine(state))
        return QStringLiteral("a completed line of %1 through (%2, %3)")
            .arg(state.plansza[(*line)[0].row][(*line)[0].column])
            .arg((*line)[0].row)
            .arg((*line)[0].column);
    return {};
}

} // namespace

void SoakTest::longPlay()
{
    // The program's own pieces: its generator with the clock, and start-up
    // loading the picture that ships, into the window the player sees.
    trimora::Modul state;
    trimora::RandomGenerator random;
    trimora::full::FullWindow window(state, random);
    RecordingMusic music;
    QString error;
    QVERIFY2(window.formLoad(QDir(TRIMORA_DEFAULT_JPG_DIR "/..").absolutePath(), music, &error),
             qPrintable(error));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QuietSizeHints quiet;
    MessageBoxAnswerer answerer;
    BoxCount boxes;
    QCOMPARE(brokenInvariant(window, state), QString());

    // The player's hand: reproducible, unlike the computer's clock-seeded moves.
    std::mt19937 hand(20240501);
    std::uniform_int_distribution<int> cellIndex(1, 3);
    const QRect panel = window.picture2()->rect();
    std::uniform_int_distribution<int> panelX(panel.left(), panel.right());
    std::uniform_int_distribution<int> panelY(panel.top(), panel.bottom());

    std::array<long, kQuarters> heldKiB{};
    QElapsedTimer clock;
    clock.start();
    int panelClicks = 0;
    for (int click = 1; click <= kCellClicks; ++click) {
        const int row = cellIndex(hand);
        const int column = cellIndex(hand);
        QTest::mouseClick(window.cell(row, column), Qt::LeftButton);
        boxes.take(answerer);
        if (const QString broken = brokenInvariant(window, state); !broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("after click %1 on p%2%3: %4")
                                 .arg(click)
                                 .arg(row)
                                 .arg(column)
                                 .arg(broken)));

        if (click % (kCellClicks / kPanelClicks) == 0) {
            const trimora::Modul before = state;
            QTest::mouseClick(window.picture2(), Qt::LeftButton, {},
                              QPoint(panelX(hand), panelY(hand)));
            ++panelClicks;
            // The panel leaves the game alone.
            if (state.plansza != before.plansza || state.ruchy != before.ruchy ||
                state.kolej != before.kolej)
                QFAIL(
                    qPrintable(QStringLiteral("panel click %1 changed the game").arg(panelClicks)));
            if (const QString broken = brokenInvariant(window, state); !broken.isEmpty())
                QFAIL(qPrintable(
                    QStringLiteral("after panel click %1: %2").arg(panelClicks).arg(broken)));
        }
        if (click % (kCellClicks / kQuarters) == 0)
            heldKiB[click / (kCellClicks / kQuarters) - 1] = residentmemory::heldKiB();
    }
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(panelClicks, kPanelClicks);
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable("unexpected message box " + boxes.unexpected));
    qInfo("%d cell clicks and %d panel clicks in %lld ms", kCellClicks, panelClicks, elapsed);
    qInfo("message boxes answered: %d occupied cell, %d won by the player, %d by the computer",
          boxes.occupied, boxes.playerWins, boxes.computerWins);
    qInfo("memory held at the end of each quarter: %ld, %ld, %ld, %ld KiB", heldKiB[0], heldKiB[1],
          heldKiB[2], heldKiB[3]);
    const long growth = heldKiB[kQuarters - 1] - heldKiB[0];
    qInfo("growth from the first quarter to the last: %ld KiB", growth);

    // A run that never met a message box or a won game proves little.
    QVERIFY(boxes.occupied > 0 && boxes.playerWins > 0 && boxes.computerWins > 0);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back on purpose to catch its use, so
    // resident memory says nothing about leaks here; LeakSanitizer does.
    qInfo("built with AddressSanitizer: memory growth not checked");
#else
    QVERIFY2(growth < kMostGrowthKiB, qPrintable(QStringLiteral("grew by %1 KiB").arg(growth)));
#endif
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
