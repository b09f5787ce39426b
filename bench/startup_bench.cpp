// The programs' costs as a user meets them, each beside a bare Qt window of
// the same size, photograph and buttons: start-up to the first painted frame,
// peak resident memory after a few seconds of running, and a cell click to the
// computer's answer on screen. Reads pixels from outside the programs, so it
// needs an X server (bench/run starts one).
#include "childprocess.h"
#include "framewatch.h"
#include "markwatch.h"
#include "samples.h"
#include "xscreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Start-up work that follows the first frame (the music's first buffers) is
// left to finish before the click, so that the click figure is the click alone.
constexpr auto settleBeforeClick = 300ms;

struct Options
{
    std::string build = "build";
    std::string plainProgram; // empty: <build>/bench/trimora_benchpict
    int rounds = 15;
    int clicks = 20;
    int settleRuns = 2;
    int holdMs = 2500;
    std::string shots; // folder for screenshots of the checked frames, if given
};

struct Subject
{
    std::string name;
    std::vector<std::string> argv;
    ScreenLayout layout;
    QPoint origin;
    std::string problem; // why it cannot be measured; empty when it can
    std::vector<double> startupMs, peakMiB, clickMs;
    int polls = 0, partialPolls = 0; // over the timed start-ups
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// How many playback streams the PulseAudio server named by the environment
// has, or nothing when no server answers.
std::optional<int> soundServerStreams()
{
    if (std::system("pactl info >/dev/null 2>&1") != 0)
        return std::nullopt;
    FILE *pipe = popen("pactl list short sink-inputs 2>/dev/null", "r");
    if (!pipe)
        return std::nullopt;
    int lines = 0;
    for (int c = 0; (c = std::fgetc(pipe)) != EOF;)
        lines += c == '\n' ? 1 : 0;
    pclose(pipe);
    return lines;
}

class Bench
{
public:
    Bench(const Options &options, QImage photo)
        : options_(options), photo_(std::move(photo)),
          logs_(std::filesystem::temp_directory_path() /
                ("trimora-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(logs_);
        parking_ = QPoint(screen_.size().width() - 1, screen_.size().height() - 1);
    }
    ~Bench()
    {
        if (!keepLogs_)
            std::filesystem::remove_all(logs_);
    }

    const XScreen &screen() const { return screen_; }

    // An untimed run that finds the window, checks the first frame against
    // the settled window, and reads the peak memory after options_.holdMs.
    void settle(Subject &subject, bool check)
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
        const QImage first = check ? screen_.grab(client) : QImage();
        std::this_thread::sleep_until(child->startedAt() +
                                      std::chrono::milliseconds(options_.holdMs));
        if (!child->running())
            return fail(subject, *child, "ended before its memory was read");
        subject.peakMiB.push_back(double(child->peakResidentKiB()) / 1024.0);
        if (check)
            report(subject, first, screen_.grab(client), frame, *child);
    }

    void timeStartup(Subject &subject)
    {
        auto child = start(subject);
        if (!child)
            return;
        FrameWatch watch(screen_, photo_, subject.layout, subject.origin);
        const auto frame =
            watch.waitForFrame(child->startedAt() + 10s, [&] { return child->running(); });
        if (!frame.found)
            return fail(subject, *child, "showed no first frame");
        subject.startupMs.push_back(millisecondsBetween(child->startedAt(), frame.at));
        subject.polls += frame.polls;
        subject.partialPolls += frame.partialPolls;
    }

    // Clicks p22 in a freshly started window and times until p22 shows its
    // mark and one other cell the answer.
    void timeClick(Subject &subject)
    {
        auto child = start(subject);
        if (!child)
            return;
        FrameWatch watch(screen_, photo_, subject.layout, subject.origin);
        if (!watch.waitForFrame(child->startedAt() + 10s, [&] { return child->running(); }).found)
            return fail(subject, *child, "showed no first frame");
        std::this_thread::sleep_for(settleBeforeClick);
        const MarkWatch marks(screen_, subject.layout, subject.origin);
        screen_.movePointer(subject.origin + subject.layout.cell(2, 2).center());
        std::this_thread::sleep_for(50ms);
        const MarkWatch::Counts before = marks.look();
        if (std::any_of(before.begin(), before.end(), marked))
            return fail(subject, *child, "had a marked cell before the first click");

        const auto clicked = Clock::now();
        screen_.click();
        while (Clock::now() < clicked + 3s) {
            const MarkWatch::Counts now = marks.look();
            int others = 0;
            for (int i = 0; i < 9; ++i)
                others += i != 4 && marked(now[i] - before[i]) ? 1 : 0;
            if (marked(now[4] - before[4]) && others > 0) {
                subject.clickMs.push_back(millisecondsBetween(clicked, Clock::now()));
                if (subject.clickMs.size() == 1)
                    keepShot(subject, "click",
                             screen_.grab({subject.origin, subject.layout.client}));
                return;
            }
            std::this_thread::sleep_for(500us);
        }
        fail(subject, *child, R"(showed no "X" in p22 and "O" elsewhere within 3 s of a click)");
    }

private:
    std::optional<ChildProcess> start(Subject &subject)
    {
        if (!subject.problem.empty())
            return std::nullopt;
        screen_.movePointer(parking_);
        FrameWatch watch(screen_, photo_, subject.layout, subject.origin);
        if (!watch.waitUntilEmpty(Clock::now() + 3s)) {
            subject.problem = "the screen did not show the black root (Xvfb -br) before its start";
            return std::nullopt;
        }
        return std::optional<ChildProcess>(std::in_place, subject.argv, logPath(subject));
    }

    bool locate(Subject &subject, ChildProcess &child)
    {
        const auto deadline = child.startedAt() + 10s;
        while (Clock::now() < deadline && child.running()) {
            if (const auto window = screen_.findWindow("Trimora")) {
                subject.origin = window->topLeft();
                if (window->size() != subject.layout.client)
                    std::cout << "  note: " << subject.name << "'s window is " << window->width()
                              << "x" << window->height() << ", not the expected size\n";
                return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        fail(subject, child, "showed no window titled \"Trimora\"");
        return false;
    }

    void report(const Subject &subject, const QImage &first, const QImage &settled,
                const FrameWatch::Result &frame, ChildProcess &child)
    {
        int same = 0;
        QRect differing;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x) {
                if (first.pixel(x, y) == settled.pixel(x, y))
                    ++same;
                else
                    differing |= QRect(x, y, 1, 1);
            }
        std::printf(
            "  %-13s window at (%d,%d) %dx%d; at first-frame detection %.2f%% of its pixels "
            "equal the window %.1f s later",
            subject.name.c_str(), subject.origin.x(), subject.origin.y(),
            subject.layout.client.width(), subject.layout.client.height(),
            100.0 * same / (first.width() * first.height()), options_.holdMs / 1000.0);
        if (!differing.isNull())
            std::printf(" (the rest within x %d..%d, y %d..%d)", differing.left(),
                        differing.right(), differing.top(), differing.bottom());
        std::printf("; %d poll(s), %d saw a partial window\n", frame.polls, frame.partialPolls);
        if (const auto streams = soundServerStreams(); streams && child.running())
            std::printf("  %-13s sound server streams while it ran: %d\n", subject.name.c_str(),
                        *streams);
        keepShot(subject, "first", first);
        keepShot(subject, "settled", settled);
    }

    void keepShot(const Subject &subject, const std::string &what, const QImage &shot) const
    {
        if (options_.shots.empty())
            return;
        QDir().mkpath(QString::fromStdString(options_.shots));
        shot.save(
            QString::fromStdString(options_.shots + "/" + fileStem(subject) + "-" + what + ".png"));
    }

    void fail(Subject &subject, ChildProcess &child, const std::string &what)
    {
        subject.problem =
            what + (child.running() ? "" : " (it exited)") + "; log: " + logPath(subject);
        keepLogs_ = true;
    }

    static std::string fileStem(const Subject &subject)
    {
        std::string stem;
        for (char c : subject.name)
            stem += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        return stem;
    }
    std::string logPath(const Subject &subject) const
    {
        return (logs_ / (fileStem(subject) + ".log")).string();
    }

    const Options &options_;
    QImage photo_;
    XScreen screen_;
    std::filesystem::path logs_;
    bool keepLogs_ = false;
    QPoint parking_;
};

std::string summaryText(const std::vector<double> &values)
{
    const Summary s = summarise(values);
    if (s.count == 0)
        return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (%.1f..%.1f) n=%d", s.median, s.lower, s.upper, s.count);
    return text;
}

void printSubject(const Subject &s)
{
    if (!s.problem.empty()) {
        std::printf("%-13s %s\n", s.name.c_str(), s.problem.c_str());
        return;
    }
    const double startupTotal = std::accumulate(s.startupMs.begin(), s.startupMs.end(), 0.0);
    std::printf("%-13s %-30s %6.2f %7d   %-22s %s\n", s.name.c_str(),
                summaryText(s.startupMs).c_str(), s.polls ? startupTotal / s.polls : 0.0,
                s.partialPolls, summaryText(s.peakMiB).c_str(), summaryText(s.clickMs).c_str());
}

void printRow(const char *figure, const char *unit, const Subject &program, const Subject &bare,
              const std::vector<double> Subject::*values, double target)
{
    const Summary p = summarise(program.*values);
    const Summary b = summarise(bare.*values);
    if (!program.problem.empty() || p.count == 0 || b.count == 0) {
        const std::string why = !program.problem.empty() ? program.problem
                                : !bare.problem.empty()  ? bare.name + ": " + bare.problem
                                                         : "no measurement";
        std::printf("%-26s %-12s not measured: %s\n", figure, program.name.c_str(), why.c_str());
        return;
    }
    const double ratio = p.median / b.median;
    std::printf("%-26s %-12s %7.1f %-4s (%6.1f..%6.1f) | %-13s %7.1f (%6.1f..%6.1f) | %5.2f",
                figure, program.name.c_str(), p.median, unit, p.lower, p.upper, bare.name.c_str(),
                b.median, b.lower, b.upper, ratio);
    if (target > 0)
        std::printf("  target <= %.2f: %s", target, ratio <= target ? "met" : "MISSED");
    std::printf("   [n=%d/%d]\n", p.count, b.count);
}

std::optional<Options> parse(int argc, char *argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--build" && hasValue)
            options.build = argv[++i];
        else if (arg == "--plain-program" && hasValue)
            options.plainProgram = argv[++i];
        else if (arg == "--rounds" && hasValue)
            options.rounds = std::atoi(argv[++i]);
        else if (arg == "--clicks" && hasValue)
            options.clicks = std::atoi(argv[++i]);
        else if (arg == "--settle-runs" && hasValue)
            options.settleRuns = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--hold-ms" && hasValue)
            options.holdMs = std::atoi(argv[++i]);
        else if (arg == "--shots" && hasValue)
            options.shots = argv[++i];
        else
            return std::nullopt;
    }
    return options;
}

Subject subject(const std::string &name, std::vector<std::string> argv, ScreenLayout layout)
{
    Subject s{name, std::move(argv), layout, {}, {}, {}, {}, {}};
    if (!std::filesystem::exists(s.argv.front()))
        s.problem = "not built (" + s.argv.front() + ")";
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const auto options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: startup_bench [--build DIR] [--plain-program PATH] [--rounds N] "
                     "[--clicks N] [--settle-runs N] [--hold-ms MS] [--shots DIR]\n";
        return 2;
    }
    const QImage photo(QStringLiteral(":/trimora/photo.jpg"));
    if (photo.isNull()) {
        std::cerr << "startup_bench: cannot decode the photograph\n";
        return 1;
    }
    const std::string build = std::filesystem::absolute(options->build).string();
    const std::string bare = build + "/bench/trimora_barewindow";
    std::vector<Subject> subjects{
        subject("bare full", {bare}, ScreenLayout::full()),
        subject("trimoraplus", {build + "/full/trimoraplus"}, ScreenLayout::full()),
        subject("bare plain", {bare, "--plain"}, ScreenLayout::plain()),
        subject("trimora",
                {options->plainProgram.empty() ? build + "/bench/trimora_benchpict"
                                               : options->plainProgram},
                ScreenLayout::plain()),
    };
    Subject &bareFull = subjects[0], &plus = subjects[1], &barePlain = subjects[2],
            &plain = subjects[3];

    try {
        Bench bench(*options, photo);
        const char *driver = std::getenv("SDL_AUDIODRIVER");
        const auto streams = soundServerStreams();
        std::printf("X server %s, %dx%d; SDL_AUDIODRIVER %s; PulseAudio server: %s\n",
                    bench.screen().displayName().toLocal8Bit().constData(),
                    bench.screen().size().width(), bench.screen().size().height(),
                    driver ? driver : "unset (SDL opens a real sound device if it finds one)",
                    streams ? "answering, so the music really plays" : "none");
        std::printf("Checks (untimed runs, %d per program, peak memory read after %.1f s):\n",
                    options->settleRuns, options->holdMs / 1000.0);
        for (int run = 0; run < options->settleRuns; ++run)
            for (Subject &s : subjects)
                bench.settle(s, run == 0);

        // Alternate program and baseline, flipping the order every round, so
        // that drifts of a shared machine hit both alike.
        for (int round = 0; round < options->rounds; ++round)
            for (auto [a, b] : {std::pair{&bareFull, &plus}, std::pair{&barePlain, &plain}}) {
                if (round % 2)
                    std::swap(a, b);
                bench.timeStartup(*a);
                bench.timeStartup(*b);
            }
        for (int round = 0; round < options->clicks; ++round) {
            bench.timeClick(round % 2 ? plus : bareFull);
            bench.timeClick(round % 2 ? bareFull : plus);
        }
    } catch (const std::exception &error) {
        std::cerr << "startup_bench: " << error.what() << "\n";
        return 1;
    }

    std::printf("\n%-13s %-30s %6s %7s   %-22s %s\n", "program", "start-up to first frame, ms",
                "poll", "partial", "peak resident, MiB", "click p22 to answer shown, ms");
    for (const Subject &s : subjects)
        printSubject(s);
    std::printf(
        "First frame: the photograph's colours at five points clear of every control and a\n"
        "button face in p13, read with XGetImage every 'poll' ms from the exec on; 'partial'\n"
        "counts polls that saw something other than the black root before that frame.\n"
        "Click: p22 pressed with XTest %d ms after the first frame, until dark caption\n"
        "pixels fill the middle of p22 and of one more cell. Baselines: the bare window\n"
        "(bench/barewindow.cpp), which marks \"X\" and \"O\" with no game behind them.\n"
        "trimora is run as trimora_benchpict: the same program built to read the sample\n"
        "pictures copied beside it, as the build machine need not have its picture folder.\n",
        int(settleBeforeClick.count()));

    std::printf("\n%-26s %-12s %-33s | %-38s | ratio\n", "figure", "program", "median (quartiles)",
                "baseline median (quartiles)");
    printRow("start-up to first frame", "ms", plus, bareFull, &Subject::startupMs, 1.15);
    printRow("start-up to first frame", "ms", plain, barePlain, &Subject::startupMs, 0);
    printRow("peak resident memory", "MiB", plus, bareFull, &Subject::peakMiB, 1.25);
    printRow("peak resident memory", "MiB", plain, barePlain, &Subject::peakMiB, 0);
    printRow("click p22 to answer shown", "ms", plus, bareFull, &Subject::clickMs, 0);
    std::printf("(targets are for notice only; time never fails a test)\n");
    return 0;
}
