#include "musicplayer.h"

#include "mp3stream.h"
#include "soundsession.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <utility>

namespace trimora {
namespace {

// Long enough for a sound card to close, short enough not to be noticed when the window closes.
constexpr std::chrono::milliseconds closingWait{200};
// A lost device shows only in its status or SDL's events; looking four times a second costs
// nothing measurable and leaves the player well within its half second of waiting to try again.
constexpr std::chrono::milliseconds deviceCheck{250};
// Between tries at a device that is not there: a sound server that comes back is heard within a
// second, and a try (a refused connection) is cheap enough to repeat this often.
constexpr std::chrono::milliseconds retryWait{500};

// SDL's audio subsystem is the whole process's, so one playback at a time owns it; one that is
// still closing keeps the next waiting until it is done.
std::mutex &soundDevice()
{
    static std::mutex device;
    return device;
}

} // namespace

// What the player and its worker thread share. The worker holds its own reference, so a worker
// let go while still opening never outlives it. Lock order: SDL's audio lock before `mutex`
// (the end of a play is told under the former), so nobody calls into SDL's audio holding `mutex`.
struct MusicPlayer::Playback
{
    // How a try at playing the file ended: for good, or with the device gone.
    enum class Outcome { Over, NoDevice };

    Playback(std::string file, int count, int loudness,
             std::shared_ptr<SoundDeviceReport> deviceReport)
        : path(std::move(file)), report(std::move(deviceReport)), volume(loudness), playsDue(count)
    {
    }

    void run();
    Outcome tryToPlay();
    Outcome play(SoundSession &session);
    bool playEnded(bool canPlayAgain);
    bool waitToRetry();
    void setState(State next);
    bool quitting() const;

    const std::string path;
    const std::shared_ptr<SoundDeviceReport> report;
    // Read on SDL's audio thread at every buffer it fills.
    std::atomic<int> volume;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    State state = State::Opening;
    // The plays still due, the one in progress included. The end of a play and a new count meet
    // under `mutex`, so a count raised before the last play's end always plays on.
    int playsDue;
    bool quit = false;
    bool finished = false;
};

void MusicPlayer::Playback::run()
{
    while (tryToPlay() == Outcome::NoDevice && waitToRetry()) {
    }
    setState(State::Stopped);
}

// Each try opens the file and the device anew, so the music starts from the file's beginning.
MusicPlayer::Playback::Outcome MusicPlayer::Playback::tryToPlay()
{
    setState(State::Opening);
    // May block (a named pipe, a stalled network share) before any sound resource is taken.
    Mp3Stream stream;
    if (!stream.open(std::fopen(path.c_str(), "rb")) || quitting())
        return Outcome::Over;
    const std::lock_guard device(soundDevice());
    // The player may have let go while an earlier one closed the device.
    if (quitting())
        return Outcome::Over;
    {
        const std::lock_guard lock(mutex);
        finished = false;
    }
    SoundSession session(stream, volume, [this](bool again) { return playEnded(again); });
    if (!session.isOpen()) {
        report->cannotOpen();
        return Outcome::NoDevice;
    }
    return play(session);
}

MusicPlayer::Playback::Outcome MusicPlayer::Playback::play(SoundSession &session)
{
    session.start();
    report->playing();
    std::unique_lock lock(mutex);
    state = State::Playing;
    changed.notify_all();
    // Until the player lets go, the last play ends or the device goes. A lost device shows only
    // in its status or SDL's events, so those are looked at now and then, without `mutex`: SDL
    // may wait for its audio thread there, which may be waiting for `mutex`.
    while (!changed.wait_for(lock, deviceCheck, [this] { return quit || finished; })) {
        lock.unlock();
        const bool lost = session.deviceLost();
        if (lost) {
            report->lostWhilePlaying();
            return Outcome::NoDevice;
        }
        lock.lock();
    }
    // The last play's end is still on its way to the speakers; closing now would cut it off.
    changed.wait_for(lock, SoundSession::queued, [this] { return quit; });
    return Outcome::Over;
}

// On SDL's audio thread, at the end of each play.
bool MusicPlayer::Playback::playEnded(bool canPlayAgain)
{
    bool again = false;
    {
        const std::lock_guard lock(mutex);
        --playsDue;
        again = canPlayAgain && playsDue > 0 && !quit;
        finished = !again;
    }
    if (!again)
        changed.notify_all();
    return again;
}

// False when the player let go meanwhile.
bool MusicPlayer::Playback::waitToRetry()
{
    std::unique_lock lock(mutex);
    state = State::Waiting;
    changed.notify_all();
    return !changed.wait_for(lock, retryWait, [this] { return quit; });
}

void MusicPlayer::Playback::setState(State next)
{
    {
        std::lock_guard lock(mutex);
        state = next;
    }
    changed.notify_all();
}

bool MusicPlayer::Playback::quitting() const
{
    std::lock_guard lock(mutex);
    return quit;
}

MusicPlayer::MusicPlayer(std::function<void(SoundDeviceNews)> report)
    : report_(std::make_shared<SoundDeviceReport>(std::move(report)))
{
}

MusicPlayer::~MusicPlayer()
{
    // A worker still opening is left to finish alone; it must not tell a listener that may be
    // gone with the player.
    report_->close();
    stop();
}

void MusicPlayer::setUrl(const std::string &path)
{
    stop();
    if (path.empty())
        return;
    playback_ = std::make_shared<Playback>(path, playCount_, volume_, report_);
    worker_ = std::thread([playback = playback_] { playback->run(); });
}

void MusicPlayer::setPlayCount(int count)
{
    if (count < 1)
        return;
    playCount_ = count;
    if (!playback_)
        return;
    std::lock_guard lock(playback_->mutex);
    playback_->playsDue = count;
}

int MusicPlayer::playCount() const
{
    return playCount_;
}

void MusicPlayer::setVolume(int volume)
{
    if (volume < 0 || volume > 100)
        return;
    volume_ = volume;
    if (playback_)
        playback_->volume = volume;
}

int MusicPlayer::volume() const
{
    return volume_;
}

MusicPlayer::State MusicPlayer::state() const
{
    if (!playback_)
        return State::Stopped;
    std::lock_guard lock(playback_->mutex);
    return playback_->state;
}

bool MusicPlayer::waitWhile(State state, std::chrono::milliseconds limit) const
{
    if (!playback_)
        return state != State::Stopped;
    std::unique_lock lock(playback_->mutex);
    return playback_->changed.wait_for(lock, limit, [&] { return playback_->state != state; });
}

void MusicPlayer::stop()
{
    if (!worker_.joinable())
        return;
    std::unique_lock lock(playback_->mutex);
    playback_->quit = true;
    playback_->changed.notify_all();
    // Opening may hang in the file system or the sound server. Closing halts the music at once
    // but then waits for the sound server's next request, which a server may make only every
    // second or so. Either way the worker finishes alone, holding its own share of the state.
    // Waiting for a device to come back ends at once.
    const bool ended = playback_->state != State::Opening &&
                       playback_->changed.wait_for(lock, closingWait, [this] {
                           return playback_->state == State::Stopped;
                       });
    lock.unlock();
    if (ended)
        worker_.join();
    else
        worker_.detach();
}

} // namespace trimora
