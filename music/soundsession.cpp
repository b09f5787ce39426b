#include "soundsession.h"

#include "pulseprobe.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#ifdef TRIMORA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace trimora {
namespace {

// About 46 ms a buffer. Longer ones run SDL 2.26's PulseAudio output dry: it asks the server for
// a latency of one buffer.
constexpr Uint16 bufferFrames = 2048;

// That latency of one buffer has the server ask for sound, and so wake SDL's threads and ours,
// dozens of times a second. libpulse takes the latency from PULSE_LATENCY_MSEC when it is set:
// a fifth of a second queued lets both sides sleep as a plain MP3 player does, and the music still
// stops at once, since closing the device drops what is queued. A latency the user set stays.
constexpr std::chrono::milliseconds pulseLatency{200};
static_assert(pulseLatency +
                  std::chrono::milliseconds(1000 * bufferFrames / Mp3Stream::frameRate) <=
              SoundSession::queued);

void askForPulseLatency()
{
#ifndef _WIN32
    setenv("PULSE_LATENCY_MSEC", std::to_string(pulseLatency.count()).c_str(), 0);
#endif
}

void SDLCALL discardLog(void *, int, SDL_LogPriority, const char *) {}

#ifdef TRIMORA_HAVE_ALSA
void discardAlsaError(const char *, int, const char *, int, const char *, ...) {}
#endif

// The player reports nothing, so the libraries below it must not write to the terminal either:
// SDL logs through its own output function, ALSA complains on stderr when there is no card.
void silenceLibraries()
{
    SDL_LogSetOutputFunction(discardLog, nullptr);
#ifdef TRIMORA_HAVE_ALSA
    snd_lib_error_set_handler(discardAlsaError);
#endif
}

bool sdl3Underneath()
{
    static const bool sdl3 = [] {
        SDL_version version{};
        SDL_GetVersion(&version);
        // sdl2-compat numbers its releases from 2.32.50 on, above any SDL 2 of its own.
        return version.major == 2 && version.minor >= 32 && version.patch >= 50;
    }();
    return sdl3;
}

bool isPulse(const std::string &driver)
{
    return SDL_strcasecmp(driver.c_str(), "pulseaudio") == 0 ||
           SDL_strcasecmp(driver.c_str(), "pulse") == 0;
}

// The audio drivers SDL tries, in its order: those the user named, or else all it has but the
// ones that must be asked for by name.
std::vector<std::string> driversSdlTries()
{
    std::vector<std::string> drivers;
    if (const char *named = SDL_GetHint(SDL_HINT_AUDIODRIVER); named && *named) {
        std::string list = named;
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(',', start), list.size());
            if (end > start)
                drivers.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return drivers;
    }
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string driver = SDL_GetAudioDriver(i);
        if (driver != "disk" && driver != "dummy")
            drivers.push_back(driver);
    }
    return drivers;
}

// The drivers to try instead of SDL's own choice, when that would include a PulseAudio server that
// fails its clients: SDL's try at it would leave a thread behind (see pulseprobe.h).
std::optional<std::string> driversWithoutAFailingPulse()
{
    const std::vector<std::string> drivers = driversSdlTries();
    bool pulse = false;
    for (const std::string &driver : drivers)
        pulse = pulse || isPulse(driver);
    if (!pulse || pulseServerAnswers())
        return std::nullopt;
    std::string others;
    for (const std::string &driver : drivers) {
        if (!isPulse(driver))
            others += (others.empty() ? "" : ",") + driver;
    }
    return others;
}

bool startAudio()
{
    const std::optional<std::string> drivers = driversWithoutAFailingPulse();
    if (!drivers)
        return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (drivers->empty())
        return false;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, drivers->c_str(), SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return started;
}

} // namespace

SoundSession::SoundSession(Mp3Stream &stream, const std::atomic<int> &volume,
                           std::function<bool(bool canPlayAgain)> playEnded)
    : fill_(stream, volume, std::move(playEnded))
{
    silenceLibraries();
    // Otherwise SDL turns SIGINT and SIGTERM into events that nobody reads, and the program
    // would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The names under which the desktop's volume mixer lists the stream.
    SDL_SetHint(SDL_HINT_APP_NAME, "Trimora");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Trimora");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Music");
    askForPulseLatency();

    audioStarted_ = startAudio();
    if (!audioStarted_)
        return;
    SDL_AudioSpec wanted{};
    wanted.freq = Mp3Stream::frameRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Mp3Stream::channels;
    wanted.samples = bufferFrames;
    wanted.callback = &SoundSession::fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the device takes, so the stream stays as it is.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

SoundSession::~SoundSession()
{
    // Waits for the audio thread to end: no call reaches this session after it.
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (audioStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundSession::start()
{
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, 0);
}

bool SoundSession::deviceLost()
{
    if (device_ != 0 && !lost_ && (stopped() || removalTold()))
        lost_ = true;
    return lost_;
}

bool SoundSession::stopped() const
{
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

// SDL 2 stops a device it lost, and tells of it too. SDL 3 under sdl2-compat only tells: a device
// opened as the default stays "playing" on the lost one, waiting for a new default that a sound
// server gone for good never names, and the event names no device that was opened, since it is
// about the lost one itself. There, any playback device gone is taken as this one; at worst the
// music starts again from its beginning on the default device. SDL 2 tells the same of devices
// nobody opened, which are no concern here.
bool SoundSession::removalTold() const
{
    // SDL 3 keeps its device news until the events are pumped.
    SDL_PumpEvents();
    bool told = false;
    SDL_Event events[8];
    int count = 0;
    while ((count = SDL_PeepEvents(events, int(std::size(events)), SDL_GETEVENT,
                                   SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED)) > 0) {
        for (const SDL_Event &event : std::span(events, std::size_t(count))) {
            const bool ours =
                event.adevice.which == device_ || (sdl3Underneath() && event.adevice.which == 0);
            told = told ||
                   (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0 && ours);
        }
    }
    return told;
}

// Runs on SDL's audio thread, holding the device. SDL goes on asking after a loss, for a device
// that nobody hears. SDL 2 has stopped the device by then. SDL 3 has its news of the loss ready
// by the next buffer, which must not go on with the music until the player next looks: a play
// that ended there unheard would be counted as heard.
void SoundSession::fill(void *session, unsigned char *out, int size)
{
    auto *self = static_cast<SoundSession *>(session);
    const bool lost = sdl3Underneath() ? self->deviceLost() : self->lost_ || self->stopped();
    self->fill_.fill(out, std::size_t(size), lost);
}

} // namespace trimora
