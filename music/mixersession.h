#pragma once

#include <atomic>
#include <cstdio>
#include <functional>

struct _Mix_Music;

namespace trimora {

// SDL's audio for the length of one playback: the subsystem, the device and one decoded file.
// Everything is released in the destructor, in reverse order. Only one session may exist at a
// time, because SDL_mixer keeps its state in globals.
class MixerSession
{
public:
    // `finished` runs on SDL's audio thread when the music stops; keep it short.
    explicit MixerSession(std::function<void()> finished);
    ~MixerSession();
    MixerSession(const MixerSession &) = delete;
    MixerSession &operator=(const MixerSession &) = delete;

    bool isOpen() const { return deviceOpen_; }
    // Takes `file` over, whatever the result.
    bool load(std::FILE *file);
    // Plays the loaded file `playCount` times in a row at `volume` (0 to 100), starting
    // `position` seconds into the first play.
    bool play(int playCount, int volume, double position = 0.0);
    // Seconds into the current play, 0 when the decoder cannot tell.
    double position() const;
    // Plays heard to their end since play(), counted only while the device was there. A decoder
    // that cannot tell its position leaves the plays before the last one uncounted.
    int completedPlays() const { return completedPlays_; }
    // The device has gone (a sound server that ended, a card unplugged). SDL then goes on
    // feeding the music to nothing; only a new session can be heard again.
    bool deviceLost() const;

private:
    static void musicFinished();
    static void afterMix(void *session, unsigned char *stream, int length);
    void countWrap();

    std::function<void()> finished_;
    bool audioStarted_ = false;
    bool deviceOpen_ = false;
    unsigned deviceId_ = 0; // 0 while unknown: the loss cannot be seen then
    _Mix_Music *music_ = nullptr;
    std::atomic<int> completedPlays_{0};
    // Written on SDL's audio thread, or by play() while it holds the device.
    double lastPosition_ = 0.0;
};

} // namespace trimora
