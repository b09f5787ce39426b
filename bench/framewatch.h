#pragma once

#include "screenlayout.h"

#include <QImage>

#include <chrono>
#include <vector>

class XScreen;

// Watches the screen for a Trimora window's first painted frame: the
// photograph's own colours at a few points where no control sits, and a plain
// button face (light and grey, unlike the photograph there) in a cell.
class FrameWatch
{
public:
    enum class Seen { Empty, Partial, Frame };

    using Clock = std::chrono::steady_clock;
    struct Result
    {
        bool found = false;
        Clock::time_point at;
        int polls = 0;
        int partialPolls = 0; // something other than the bare root, but not yet the frame
    };

    FrameWatch(const XScreen &screen, const QImage &photo, const ScreenLayout &layout,
               QPoint origin);

    Seen look() const;
    // Polls every half millisecond until the frame shows, the deadline
    // passes, or stillRunning() turns false.
    template <class StillRunning>
    Result waitForFrame(Clock::time_point deadline, StillRunning stillRunning) const;
    bool waitUntilEmpty(Clock::time_point deadline) const;

private:
    struct Probe
    {
        QPoint at;
        QRgb photo;
    };
    static void pause();

    const XScreen &screen_;
    std::vector<Probe> photoProbes_;
    Probe cellProbe_;
};

template <class StillRunning>
FrameWatch::Result FrameWatch::waitForFrame(Clock::time_point deadline,
                                            StillRunning stillRunning) const
{
    Result result;
    while (Clock::now() < deadline && stillRunning()) {
        const Seen seen = look();
        ++result.polls;
        if (seen == Seen::Frame) {
            result.found = true;
            result.at = Clock::now();
            return result;
        }
        if (seen == Seen::Partial)
            ++result.partialPolls;
        pause();
    }
    return result;
}
