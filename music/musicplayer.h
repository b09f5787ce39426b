#pragma once

#include "sounddevicereport.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace trimora {

// Background music of the full edition: set a file and it plays by itself, as many times in a
// row as the play count says, at the volume set. Opening the sound device and decoding happen on a
// thread of the player's own, so no call here waits for them; letting go of music that plays (a new
// file, the destructor) halts it at once and waits at most 200 ms for the device to close. Its
// calls belong to one thread. SDL's audio is process-wide, so one player plays at a time; a second
// one waits until the first has let go of the sound device. Once the player is gone its report is
// never called again, even by a worker that is still finishing an opening alone.
//
// Trouble with the file (none, not music, unreadable) means silence for good. Trouble with the
// sound device (none at start, or a sound server that ends while the music plays) means waiting
// for one: the player tries again every half second and, once it can, plays the file from its
// beginning. A play cut short by the loss is played again in full, so the plays heard to their
// end still add up to the play count. The player prints nothing; the only word of the device
// goes to the optional report.
class MusicPlayer
{
public:
    // Waiting: there is no sound device to play on; the next try comes soon.
    enum class State { Stopped, Opening, Waiting, Playing };

    // `report` is called on the player's own thread; keep it short.
    explicit MusicPlayer(std::function<void(SoundDeviceNews)> report = {});
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer &) = delete;
    MusicPlayer &operator=(const MusicPlayer &) = delete;

    // Replaces what plays by the file at `path` (UTF-8) and starts it; an empty path only stops.
    void setUrl(const std::string &path);
    // How many times in a row the file plays before it stops by itself; counts below 1 are
    // refused. A change while the file already plays counts from the play in progress on, and
    // while the device is away, from the play that the loss cut short.
    void setPlayCount(int count);
    int playCount() const;
    // On a scale of 0 to 100, where 100 plays the file as it is, which the player starts at.
    // Volumes off that scale are refused. A change is heard at once, even in the play in progress.
    void setVolume(int volume);
    int volume() const;

    State state() const;
    // Waits until the state is no longer `state`, at most `limit`; true when it changed.
    bool waitWhile(State state, std::chrono::milliseconds limit) const;

private:
    struct Playback;
    void stop();

    std::shared_ptr<SoundDeviceReport> report_;
    std::shared_ptr<Playback> playback_;
    std::thread worker_;
    int playCount_ = 1;
    int volume_ = 100;
};

} // namespace trimora
