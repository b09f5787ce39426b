/*
 * Turns the samples collected in a Subject into printed text. Both functions reduce a list of
 * samples with summarise and print median, quartiles and count; printRow also divides the
 * program's median by the baseline's.
 */
#include "resulttable.h"
#include "samples.h"

#include <cstdio>
#include <numeric>

namespace {

std::string summaryText(const std::vector<double> &values)
{
    const Summary s = summarise(values);
    if (s.count == 0)
        return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (%.1f..%.1f) n=%d", s.median, s.lower, s.upper, s.count);
    return text;
}

} // namespace

void printSubject(const Subject &s)
{
    if (!s.problem.empty()) {
        std::printf("%-13s %s\n", s.name.c_str(), s.problem.c_str());
        return;
    }
    const double startupTotal = std::accumulate(s.startupMs.begin(), s.startupMs.end(), 0.0);
    // The poll column is the mean time per poll over the timed starts: 3000 ms in 1500 polls
    // prints 2.00, and no polls print 0.
    std::printf("%-13s %-30s %6.2f %7d   %-22s %s\n", s.name.c_str(),
                summaryText(s.startupMs).c_str(), s.polls ? startupTotal / s.polls : 0.0,
                s.partialPolls, summaryText(s.peakMiB).c_str(), summaryText(s.clickMs).c_str());
}

void printRow(const char *figure, const char *unit, const Subject &program, const Subject &bare,
              const std::vector<double> Subject::*values, double target)
{
    const Summary p = summarise(program.*values);
    const Summary b = summarise(bare.*values);
    // A problem in the program hides its row even if it has samples, while the baseline's problem
    // matters only when samples are lacking.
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
    // 220 ms against 200 ms is a ratio of 1.10 and meets a target of 1.15; 240 ms gives 1.20 and
    // misses it. A target of 0 prints no verdict.
    if (target > 0)
        std::printf("  target <= %.2f: %s", target, ratio <= target ? "met" : "MISSED");
    std::printf("   [n=%d/%d]\n", p.count, b.count);
}
