#pragma once

#include "benchoptions.h"
#include "childprocess.h"
#include "framewatch.h"
#include "subject.h"
#include "xscreen.h"

#include <QImage>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

// Start-up work that follows the first frame (the music's first buffers) is
// left to finish before the click, so that the click figure is the click alone.
inline constexpr std::chrono::milliseconds kSettleBeforeClick{300};

// The three measurements of a subject, each in a run of its own: the
// untimed check, the start-up to the first frame, and a click to its answer.
class Bench
{
public:
    Bench(const Options &options, QImage photo);
    ~Bench();

    const XScreen &screen() const { return screen_; }

    // An untimed run that finds the window, checks the first frame against
    // the settled window, and reads the peak memory after options_.holdMs.
    void settle(Subject &subject, bool check);

    void timeStartup(Subject &subject);

    // Clicks p22 in a freshly started window and times until p22 shows its
    // mark and one other cell the answer.
    void timeClick(Subject &subject);

private:
    std::optional<ChildProcess> start(Subject &subject);

    bool locate(Subject &subject, ChildProcess &child);

    void report(const Subject &subject, const QImage &first, const QImage &settled,
                const FrameWatch::Result &frame, ChildProcess &child);

    void keepShot(const Subject &subject, const std::string &what, const QImage &shot) const;

    void fail(Subject &subject, ChildProcess &child, const std::string &what);

    static std::string fileStem(const Subject &subject);
    std::string logPath(const Subject &subject) const;

    const Options &options_;
    QImage photo_;
    XScreen screen_;
    std::filesystem::path logs_;
    bool keepLogs_ = false;
    QPoint parking_;
};
