/*
 * Boils repeated device events down to single announcements. While away_ is set, further failures
 * stay quiet until playing() clears it; played_ separates first-time news from later news. The
 * listener runs with mutex_ held, so calling back into the report from it would deadlock.
 */
#include "sounddevicereport.h"

#include <utility>

namespace trimora {

const char *describe(SoundDeviceNews news)
{
    switch (news) {
    case SoundDeviceNews::Missing:
        return "no sound device; the music starts when there is one";
    case SoundDeviceNews::Found:
        return "sound device found; the music plays";
    case SoundDeviceNews::Lost:
        return "sound device lost; the music resumes when it is back";
    case SoundDeviceNews::Back:
        return "sound device back; the music plays again";
    }
    return "";
}

SoundDeviceReport::SoundDeviceReport(std::function<void(SoundDeviceNews)> tell)
    : tell_(std::move(tell))
{
}

void SoundDeviceReport::cannotOpen()
{
    const std::lock_guard lock(mutex_);
    away(played_ ? SoundDeviceNews::Lost : SoundDeviceNews::Missing);
}

void SoundDeviceReport::lostWhilePlaying()
{
    const std::lock_guard lock(mutex_);
    away(SoundDeviceNews::Lost);
}

void SoundDeviceReport::playing()
{
    const std::lock_guard lock(mutex_);
    // Reads both flags before they change below: the first success after Missing tells Found, a
    // later one Back, and a device present from the start tells nothing.
    if (away_ && tell_)
        tell_(played_ ? SoundDeviceNews::Back : SoundDeviceNews::Found);
    away_ = false;
    played_ = true;
}

void SoundDeviceReport::close()
{
    const std::lock_guard lock(mutex_);
    tell_ = nullptr;
}

void SoundDeviceReport::away(SoundDeviceNews news)
{
    if (!away_ && tell_)
        tell_(news);
    away_ = true;
}

} // namespace trimora
