#include "musicplayer.h"

#include "mixersession.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <utility>

namespace trimora {
namespace {

constexpr int musicVolume = 50;
// Long enough for a sound card to close, short enough not to be noticed when the window closes.
constexpr std::chrono::milliseconds closingWait{200};
// A lost device shows only in its status; looking four times a second costs nothing measurable
// and leaves the player well within its half second of waiting to try again.
constexpr std::chrono::milliseconds deviceCheck{250};
// Between tries at a device that is not there: a sound server that comes back is heard within a
// second, and a try (a refused connection) is cheap enough to repeat this often.
constexpr std::chrono::milliseconds retryWait{500};

// SDL_mixer lives in globals, so one playback at a time owns it; one that is still closing
// keeps the next waiting until it is done.
std::mutex &soundDevice()
{
    static std::mutex device;
    return device;
}

} // namespace

// What the player and its worker thread share. The worker holds its own reference, so a worker
// let go while still opening never outlives it. Lock order: SDL's audio lock before `mutex`
// (the finish hook runs under the former), so nobody calls SDL_mixer while holding `mutex`.
struct MusicPlayer::Playback
{
    // How a try at playing the file ended: for good, or with the device gone.
    enum class Outcome { Over, NoDevice };

    Playback(std::string file, int count, std::shared_ptr<SoundDeviceReport> deviceReport)
        : path(std::move(file)), report(std::move(deviceReport)), playCount(count)
    {
    }

    void run();
    Outcome tryToPlay();
    Outcome play(MixerSession &session);
    void waitWhilePlaying(MixerSession &session, int applied, std::unique_lock<std::mutex> &lock);
    bool waitToRetry();
    void markFinished();
    void setState(State next);
    bool quitting() const;

    const std::string path;
    const std::shared_ptr<SoundDeviceReport> report;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    State state = State::Opening;
    // The plays still due, the one in progress included.
    int playCount;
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
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Outcome::Over;
    if (quitting()) {
        std::fclose(file);
        return Outcome::Over;
    }
    const std::lock_guard device(soundDevice());
    MixerSession session([this] { markFinished(); });
    if (!session.isOpen()) {
        std::fclose(file);
        report->cannotOpen();
        return Outcome::NoDevice;
    }
    if (!session.load(file))
        return Outcome::Over;
    return play(session);
}

MusicPlayer::Playback::Outcome MusicPlayer::Playback::play(MixerSession &session)
{
    std::unique_lock lock(mutex);
    finished = false;
    int applied = playCount;
    double position = 0.0;
    while (!quit) {
        lock.unlock();
        const bool started = session.play(applied, musicVolume, position);
        if (started)
            report->playing();
        lock.lock();
        if (!started)
            return Outcome::Over;
        state = State::Playing;
        changed.notify_all();

        waitWhilePlaying(session, applied, lock);
        if (quit)
            return Outcome::Over;
        // Looked at whatever ended the wait: the music may have run to its end into a device
        // that was already gone.
        lock.unlock();
        const bool lost = session.deviceLost();
        const int remaining = applied - session.completedPlays();
        lock.lock();
        if (lost) {
            if (remaining < 1)
                return Outcome::Over;
            // A count set meanwhile already counts from the play that the loss cut short.
            if (playCount == applied)
                playCount = remaining;
            lock.unlock();
            report->lostWhilePlaying();
            return Outcome::NoDevice;
        }
        if (finished)
            return Outcome::Over;
        // SDL_mixer cannot change the count of a stream that plays, so the stream starts over
        // with the new count from where it is.
        applied = playCount;
        lock.unlock();
        position = session.position();
        lock.lock();
    }
    return Outcome::Over;
}

// Until the player lets go, the music ends, the count changes or the device goes. A lost device
// shows only in its status, so that is looked at now and then.
void MusicPlayer::Playback::waitWhilePlaying(MixerSession &session, int applied,
                                             std::unique_lock<std::mutex> &lock)
{
    const auto changedEnough = [&] { return quit || finished || playCount != applied; };
    while (!changed.wait_for(lock, deviceCheck, changedEnough)) {
        lock.unlock();
        const bool lost = session.deviceLost();
        lock.lock();
        if (lost)
            return;
    }
}

// False when the player let go meanwhile.
bool MusicPlayer::Playback::waitToRetry()
{
    std::unique_lock lock(mutex);
    state = State::Waiting;
    changed.notify_all();
    return !changed.wait_for(lock, retryWait, [this] { return quit; });
}

void MusicPlayer::Playback::markFinished()
{
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    changed.notify_all();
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
    stop();
}

void MusicPlayer::setUrl(const std::string &path)
{
    stop();
    if (path.empty())
        return;
    playback_ = std::make_shared<Playback>(path, playCount_, report_);
    worker_ = std::thread([playback = playback_] { playback->run(); });
}

void MusicPlayer::setPlayCount(int count)
{
    if (count < 1)
        return;
    playCount_ = count;
    if (!playback_)
        return;
    {
        std::lock_guard lock(playback_->mutex);
        playback_->playCount = count;
    }
    playback_->changed.notify_all();
}

int MusicPlayer::playCount() const
{
    return playCount_;
}

int MusicPlayer::volume() const
{
    return musicVolume;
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
