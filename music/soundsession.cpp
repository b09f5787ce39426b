#include "soundsession.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <utility>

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

    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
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

bool SoundSession::deviceLost() const
{
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

// Runs on SDL's audio thread, holding the device. SDL goes on asking after a loss, for a device
// that nobody hears.
void SoundSession::fill(void *session, unsigned char *out, int size)
{
    auto *self = static_cast<SoundSession *>(session);
    self->fill_.fill(out, std::size_t(size), self->deviceLost());
}

} // namespace trimora
