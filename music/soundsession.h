#pragma once

#include "mp3stream.h"
#include "soundfill.h"

#include <atomic>
#include <chrono>
#include <functional>

namespace trimora {

// SDL's audio for the length of one playback: the subsystem and a device that plays one MP3
// stream at the volume it is given, 0 to 100, which may change while it plays. The stream plays
// again from its beginning each time it ends, for as long as `playEnded` says so; after that the
// device plays silence. Everything is released in the destructor, in reverse order; only one
// session may exist at a time, since SDL's audio subsystem is the whole process's.
class SoundSession
{
public:
    // `playEnded` runs on SDL's audio thread, holding the device, at the end of each play; given
    // whether the stream could play once more (it gave sound and went back to its beginning), it
    // says whether it does. Keep it short.
    SoundSession(Mp3Stream &stream, const std::atomic<int> &volume,
                 std::function<bool(bool canPlayAgain)> playEnded);
    ~SoundSession();
    SoundSession(const SoundSession &) = delete;
    SoundSession &operator=(const SoundSession &) = delete;

    // The sound handed to the device and not yet heard, at most: what closing the device cuts off.
    static constexpr std::chrono::milliseconds queued{250};

    bool isOpen() const { return device_ != 0; }
    // Starts the sound; the device opens paused.
    void start();
    // The device has gone (a sound server that ended, a card unplugged). Nothing more of the
    // stream is played then: only a new session can be heard again. Not holding anything that
    // SDL's audio thread waits for: it may read SDL's events, which that thread may read too.
    bool deviceLost();

private:
    static void fill(void *session, unsigned char *out, int size);
    bool stopped() const;
    bool removalTold() const;

    // Used on SDL's audio thread only.
    SoundFill fill_;
    bool audioStarted_ = false;
    unsigned device_ = 0;
    // Once seen, a loss stays: SDL 3 tells of it only once. Read on SDL's audio thread.
    std::atomic<bool> lost_ = false;
};

} // namespace trimora
