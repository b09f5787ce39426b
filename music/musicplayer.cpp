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
    Playback(std::string file, int count) : path(std::move(file)), playCount(count) {}

    void run();
    void play(MixerSession &session);
    void markFinished();
    void setState(State next);
    bool quitting() const;

    const std::string path;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    State state = State::Opening;
    int playCount;
    bool quit = false;
    bool finished = false;
};

void MusicPlayer::Playback::run()
{
    // May block (a named pipe, a stalled network share) before any sound resource is taken.
    if (std::FILE *file = std::fopen(path.c_str(), "rb")) {
        if (quitting()) {
            std::fclose(file);
        } else {
            std::lock_guard device(soundDevice());
            MixerSession session([this] { markFinished(); });
            if (session.load(file))
                play(session);
        }
    }
    setState(State::Stopped);
}

void MusicPlayer::Playback::play(MixerSession &session)
{
    std::unique_lock lock(mutex);
    int applied = playCount;
    double position = 0.0;
    while (!quit) {
        lock.unlock();
        const bool started = session.play(applied, musicVolume, position);
        lock.lock();
        if (!started)
            return;
        state = State::Playing;
        changed.notify_all();
        changed.wait(lock, [&] { return quit || finished || playCount != applied; });
        if (finished)
            return;
        // SDL_mixer cannot change the count of a stream that plays, so the stream starts over
        // with the new count from where it is.
        applied = playCount;
        lock.unlock();
        position = session.position();
        lock.lock();
    }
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

MusicPlayer::MusicPlayer() = default;

MusicPlayer::~MusicPlayer()
{
    stop();
}

void MusicPlayer::setUrl(const std::string &path)
{
    stop();
    if (path.empty())
        return;
    playback_ = std::make_shared<Playback>(path, playCount_);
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
