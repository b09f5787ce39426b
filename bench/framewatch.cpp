#include "framewatch.h"

#include "xscreen.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Xvfb started with -br shows a black root where no window is.
bool isRoot(QRgb colour)
{
    return distance(colour, qRgb(0, 0, 0)) <= 2;
}

bool isButtonFace(QRgb colour, QRgb photoThere)
{
    const int spread = std::max({qRed(colour), qGreen(colour), qBlue(colour)}) -
                       std::min({qRed(colour), qGreen(colour), qBlue(colour)});
    return spread <= 16 && qGray(colour) >= 150 && distance(colour, photoThere) >= 24;
}

} // namespace

FrameWatch::FrameWatch(const XScreen &screen, const QImage &photo, const ScreenLayout &layout,
                       QPoint origin)
    : screen_(screen)
{
    for (const QPoint &point : layout.photoPoints())
        photoProbes_.push_back({origin + point, photo.pixel(point)});
    // p13: away from the keyboard focus on p11 and from the pointer.
    const QPoint centre = layout.cell(1, 3).center();
    cellProbe_ = {origin + centre, photo.pixel(centre)};
}

FrameWatch::Seen FrameWatch::look() const
{
    // The photograph's points first: before the window is up, the first read
    // already fails and each poll costs one round trip to the server.
    bool anything = false;
    bool frame = true;
    for (const Probe &probe : photoProbes_) {
        const QRgb colour = screen_.pixel(probe.at);
        anything = anything || !isRoot(colour);
        if (distance(colour, probe.photo) > 8) {
            frame = false;
            break;
        }
    }
    if (frame) {
        const QRgb colour = screen_.pixel(cellProbe_.at);
        return isButtonFace(colour, cellProbe_.photo) ? Seen::Frame : Seen::Partial;
    }
    return anything ? Seen::Partial : Seen::Empty;
}

bool FrameWatch::waitUntilEmpty(Clock::time_point deadline) const
{
    while (Clock::now() < deadline) {
        bool empty = isRoot(screen_.pixel(cellProbe_.at));
        for (const Probe &probe : photoProbes_)
            empty = empty && isRoot(screen_.pixel(probe.at));
        if (empty)
            return true;
        pause();
    }
    return false;
}

void FrameWatch::pause()
{
    std::this_thread::sleep_for(std::chrono::microseconds(300));
}
