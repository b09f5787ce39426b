/*
 * Runs one program at a time and takes its figures from outside it. settle, timeStartup and
 * timeClick each call start, which parks the pointer, waits for the black root and spawns the
 * program, then poll a FrameWatch until the first frame; the child is stopped when its optional
 * goes out of scope. settle with check set has to come first for a subject, because locate stores
 * the window's origin there and the timed runs aim their probes and click by it. A failure is
 * written to subject.problem, after which start refuses that subject.
 */
#include "programbench.h"
#include "framecomparison.h"
#include "markwatch.h"
#include "soundserver.h"

#include <QDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <thread>
#include <utility>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

// The process id in the folder name keeps benchmarks that run at the same time out of each other's
// logs.
Bench::Bench(const Options &options, QImage photo)
    : options_(options), photo_(std::move(photo)),
      logs_(std::filesystem::temp_directory_path() / ("trimora-bench-" + std::to_string(getpid())))
{
    std::filesystem::create_directories(logs_);
    // The bottom right pixel of the screen, where the pointer does not rest on a button and change
    // its colours.
    parking_ = QPoint(screen_.size().width() - 1, screen_.size().height() - 1);
}

Bench::~Bench()
{
    // After a failure the logs stay, because the subject's problem text points to one of them.
    if (!keepLogs_)
        std::filesystem::remove_all(logs_);
}

void Bench::settle(Subject &subject, bool check)
{
    auto child = start(subject);
    if (!child)
        return;
    if (check && !locate(subject, *child))
        return;
    FrameWatch watch(screen_, photo_, subject.layout, subject.origin);
    const auto frame =
        watch.waitForFrame(child->startedAt() + 10s, [&] { return child->running(); });
    if (!frame.found) {
        fail(subject, *child, "showed no first frame");
        return;
    }
    const QRect client(subject.origin, subject.layout.client);
    // Grabbed straight after detection, before anything else takes time, so that it shows the
    // window as it was at the first frame.
    const QImage first = check ? screen_.grab(client) : QImage();
    // Counted from the start of the program, not from its frame, so each subject has run equally
    // long when its peak memory is read.
    std::this_thread::sleep_until(child->startedAt() + std::chrono::milliseconds(options_.holdMs));
    if (!child->running())
        return fail(subject, *child, "ended before its memory was read");
    // KiB to MiB: 51200 becomes 50.0.
    subject.peakMiB.push_back(double(child->peakResidentKiB()) / 1024.0);
    if (check)
        report(subject, first, screen_.grab(client), frame, *child);
}

void Bench::timeStartup(Subject &subject)
{
    auto child = start(subject);
    if (!child)
        return;
    FrameWatch watch(screen_, photo_, subject.layout, subject.origin);
    const auto frame =
        watch.waitForFrame(child->startedAt() + 10s, [&] { return child->running(); });
    if (!frame.found)
        return fail(subject, *child, "showed no first frame");
    // Uses the moment the watch stored on seeing the frame, so work done after that does not
    // count.
    subject.startupMs.push_back(millisecondsBetween(child->startedAt(), frame.at));
    subject.polls += frame.polls;
    subject.partialPolls += frame.partialPolls;
}

void Bench::timeClick(Subject &subject)
{
    auto child = start(subject);
    if (!child)
        return;
    FrameWatch watch(screen_, photo_, subject.layout, subject.origin);
    if (!watch.waitForFrame(child->startedAt() + 10s, [&] { return child->running(); }).found)
        return fail(subject, *child, "showed no first frame");
    std::this_thread::sleep_for(kSettleBeforeClick);
    const MarkWatch marks(screen_, subject.layout, subject.origin);
    // The pointer is moved ahead of the click and given 50 ms, so the hover repaint is neither
    // timed nor mixed into the counts taken next.
    screen_.movePointer(subject.origin + subject.layout.cell(2, 2).center());
    std::this_thread::sleep_for(50ms);
    const MarkWatch::Counts before = marks.look();
    if (std::any_of(before.begin(), before.end(), marked))
        return fail(subject, *child, "had a marked cell before the first click");

    // The clock is read before the click is sent, so the figure includes its delivery through the
    // X server.
    const auto clicked = Clock::now();
    screen_.click();
    while (Clock::now() < clicked + 3s) {
        const MarkWatch::Counts now = marks.look();
        // Index 4 is p22, counting p11 as 0 row by row. Only the growth since before the click
        // counts: a cell going from 3 dark pixels to 40 has gained 37, over the 12 that marked()
        // asks for.
        int others = 0;
        for (int i = 0; i < 9; ++i)
            others += i != 4 && marked(now[i] - before[i]) ? 1 : 0;
        if (marked(now[4] - before[4]) && others > 0) {
            subject.clickMs.push_back(millisecondsBetween(clicked, Clock::now()));
            // One picture per subject is enough, and it is taken after the time is stored so that
            // the grab adds nothing to it.
            if (subject.clickMs.size() == 1)
                keepShot(subject, "click", screen_.grab({subject.origin, subject.layout.client}));
            return;
        }
        std::this_thread::sleep_for(500us);
    }
    fail(subject, *child, R"(showed no "X" in p22 and "O" elsewhere within 3 s of a click)");
}

std::optional<ChildProcess> Bench::start(Subject &subject)
{
    // A subject that failed once is skipped from then on, which saves waiting out the same time
    // limit in every round.
    if (!subject.problem.empty())
        return std::nullopt;
    screen_.movePointer(parking_);
    // The window of the run before may still be on screen, and its pixels would pass for this
    // program's first frame.
    FrameWatch watch(screen_, photo_, subject.layout, subject.origin);
    if (!watch.waitUntilEmpty(Clock::now() + 3s)) {
        subject.problem = "the screen did not show the black root (Xvfb -br) before its start";
        return std::nullopt;
    }
    // Built in place because a ChildProcess cannot be copied; building it starts both the program
    // and its clock.
    return std::optional<ChildProcess>(std::in_place, subject.argv, logPath(subject));
}

bool Bench::locate(Subject &subject, ChildProcess &child)
{
    const auto deadline = child.startedAt() + 10s;
    while (Clock::now() < deadline && child.running()) {
        if (const auto window = screen_.findWindow("Trimora")) {
            subject.origin = window->topLeft();
            // Another size is only noted, and the run goes on with the expected layout.
            if (window->size() != subject.layout.client)
                std::cout << "  note: " << subject.name << "'s window is " << window->width() << "x"
                          << window->height() << ", not the expected size\n";
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    fail(subject, child, "showed no window titled \"Trimora\"");
    return false;
}

void Bench::report(const Subject &subject, const QImage &first, const QImage &settled,
                   const FrameWatch::Result &frame, ChildProcess &child)
{
    const FrameComparison compared = compareFrames(first, settled);
    // 100.0 makes the division a floating one: 119400 equal pixels of 120000 print as 99.50%,
    // where integers would give 0.
    std::printf("  %-13s window at (%d,%d) %dx%d; at first-frame detection %.2f%% of its pixels "
                "equal the window %.1f s later",
                subject.name.c_str(), subject.origin.x(), subject.origin.y(),
                subject.layout.client.width(), subject.layout.client.height(),
                100.0 * compared.samePixels / (first.width() * first.height()),
                options_.holdMs / 1000.0);
    if (const QRect &d = compared.differing; !d.isNull())
        std::printf(" (the rest within x %d..%d, y %d..%d)", d.left(), d.right(), d.top(),
                    d.bottom());
    std::printf("; %d poll(s), %d saw a partial window\n", frame.polls, frame.partialPolls);
    if (const auto streams = soundServerStreams(); streams && child.running())
        std::printf("  %-13s sound server streams while it ran: %d\n", subject.name.c_str(),
                    *streams);
    keepShot(subject, "first", first);
    keepShot(subject, "settled", settled);
}

void Bench::keepShot(const Subject &subject, const std::string &what, const QImage &shot) const
{
    if (options_.shots.empty())
        return;
    QDir().mkpath(QString::fromStdString(options_.shots));
    shot.save(
        QString::fromStdString(options_.shots + "/" + fileStem(subject) + "-" + what + ".png"));
}

// Asks running() while the child is still there, so the text can tell a program that exited from
// one that was merely late.
void Bench::fail(Subject &subject, ChildProcess &child, const std::string &what)
{
    subject.problem = what + (child.running() ? "" : " (it exited)") + "; log: " + logPath(subject);
    keepLogs_ = true;
}

// Makes a name fit for a file by turning whatever is not a letter or digit into a dash: "bare
// full" gives "bare-full".
std::string Bench::fileStem(const Subject &subject)
{
    std::string stem;
    for (char c : subject.name)
        stem += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return stem;
}

std::string Bench::logPath(const Subject &subject) const
{
    // One log per subject, which its runs share, as ChildProcess opens it for appending.
    return (logs_ / (fileStem(subject) + ".log")).string();
}
