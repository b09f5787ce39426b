// The programs' costs as a user meets them, each beside a bare Qt window of
// the same size, photograph and buttons: start-up to the first painted frame,
// peak resident memory after a few seconds of running, and a cell click to the
// computer's answer on screen. Reads pixels from outside the programs, so it
// needs an X server (bench/run starts one).
#include "benchoptions.h"
#include "programbench.h"
#include "resulttable.h"
#include "soundserver.h"
#include "subject.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

// Checks every subject first, then times start-ups and clicks, and prints the tables last. Samples
// gather in the four subjects as the rounds go by. It returns 2 for a bad command line and 1 when
// the photograph cannot be decoded or an exception ends the measuring.
int main(int argc, char *argv[])
{
    // Enough for decoding a QImage, as no window is opened here.
    QCoreApplication app(argc, argv);
    const auto options = parseOptions(argc, argv);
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
    // posix_spawn takes a path and does not search PATH, so the programs are named by absolute
    // paths.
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
    // These refer to elements of the vector, in the order listed above; adding a subject later
    // could move the elements and leave the references dangling.
    Subject &bareFull = subjects[0], &plus = subjects[1], &barePlain = subjects[2],
            &plain = subjects[3];

    // An exception that leaves this block destroys the child and the Bench on its way, so no
    // program is left running.
    try {
        Bench bench(*options, photo);
        // The programs inherit this environment, so what is read here is what they will see.
        const char *driver = std::getenv("SDL_AUDIODRIVER");
        const auto streams = soundServerStreams();
        std::printf("X server %s, %dx%d; SDL_AUDIODRIVER %s; PulseAudio server: %s\n",
                    bench.screen().displayName().toLocal8Bit().constData(),
                    bench.screen().size().width(), bench.screen().size().height(),
                    driver ? driver : "unset (SDL opens a real sound device if it finds one)",
                    streams ? "answering, so the music really plays" : "none");
        std::printf("Checks (untimed runs, %d per program, peak memory read after %.1f s):\n",
                    options->settleRuns, options->holdMs / 1000.0);
        // Only the first run locates the windows and compares frames; the later ones just add a
        // memory sample. This loop has to precede the timed ones, which need the origins it finds.
        for (int run = 0; run < options->settleRuns; ++run)
            for (Subject &s : subjects)
                bench.settle(s, run == 0);

        // Alternate program and baseline, flipping the order every round, so
        // that drifts of a shared machine hit both alike.
        for (int round = 0; round < options->rounds; ++round)
            for (auto [a, b] : {std::pair{&bareFull, &plus}, std::pair{&barePlain, &plain}}) {
                // a and b are copies of the pointers, so the swap lasts for one pair in one round:
                // round 0 starts the bare window first, round 1 the program, round 2 the bare
                // window again.
                if (round % 2)
                    std::swap(a, b);
                bench.timeStartup(*a);
                bench.timeStartup(*b);
            }
        for (int round = 0; round < options->clicks; ++round) {
            // The same flipping by hand for the full edition's pair. The plain pair gets no click
            // samples, so its click column shows "-".
            bench.timeClick(round % 2 ? plus : bareFull);
            bench.timeClick(round % 2 ? bareFull : plus);
        }
    } catch (const std::exception &error) {
        std::cerr << "startup_bench: " << error.what() << "\n";
        return 1;
    }

    // By now the Bench is gone, and its log folder with it unless a run failed; the tables need
    // only the subjects.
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
        int(kSettleBeforeClick.count()));

    std::printf("\n%-26s %-12s %-33s | %-38s | ratio\n", "figure", "program", "median (quartiles)",
                "baseline median (quartiles)");
    // The ratios 1.15 and 1.25 are set for the full edition alone; rows given 0 show their ratio
    // without a verdict.
    printRow("start-up to first frame", "ms", plus, bareFull, &Subject::startupMs, 1.15);
    printRow("start-up to first frame", "ms", plain, barePlain, &Subject::startupMs, 0);
    printRow("peak resident memory", "MiB", plus, bareFull, &Subject::peakMiB, 1.25);
    printRow("peak resident memory", "MiB", plain, barePlain, &Subject::peakMiB, 0);
    printRow("click p22 to answer shown", "ms", plus, bareFull, &Subject::clickMs, 0);
    std::printf("(targets are for notice only; time never fails a test)\n");
    // A missed target or a subject with a problem shows in the tables but leaves the exit status
    // at 0.
    return 0;
}
