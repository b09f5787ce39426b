#pragma once

#include <functional>
#include <mutex>

namespace trimora {

// What the music player tells of the sound device: that there is none (Missing, before the music
// ever played; Lost, once it had played) and that the music plays after all (Found after
// Missing, Back after Lost).
enum class SoundDeviceNews { Missing, Found, Lost, Back };

// The sentence for a line on standard error.
const char *describe(SoundDeviceNews news);

// Turns what a player meets into news, once for each change: a device that stays away through
// many tries is told of once, and so is its return. One report serves all the files a player is
// given, so that a new file does not tell again what the last one told.
class SoundDeviceReport
{
public:
    explicit SoundDeviceReport(std::function<void(SoundDeviceNews)> tell);

    void cannotOpen();
    void lostWhilePlaying();
    void playing();
    // Nothing more is told from here on, and nothing is being told once this returns: the
    // listener may go.
    void close();

private:
    void away(SoundDeviceNews news);

    std::function<void(SoundDeviceNews)> tell_;
    // Held while telling, so that the lines of two playbacks never cross.
    std::mutex mutex_;
    bool away_ = false;
    bool played_ = false;
};

} // namespace trimora
