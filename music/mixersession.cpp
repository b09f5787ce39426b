#include "mixersession.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <utility>

#ifdef TRIMORA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace trimora {
namespace {

constexpr int frequency = 44100;
constexpr int channels = 2;
// About 46 ms a buffer: few wake-ups for background music, and a halt is still heard at once.
constexpr int chunkFrames = 2048;

// The session whose music plays now; SDL_mixer's finish hook carries no pointer of its own.
std::atomic<MixerSession *> playingSession{nullptr};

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

// SDL_mixer keeps the id of the device it opens to itself. A session is the only user of SDL's
// audio in the process, so the one device open after Mix_OpenAudio is the mixer's.
SDL_AudioDeviceID mixerDevice()
{
    constexpr SDL_AudioDeviceID mostOpenDevices = 16; // the size of SDL 2's table
    for (SDL_AudioDeviceID id = 1; id <= mostOpenDevices; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            return id;
    }
    return 0;
}

} // namespace

MixerSession::MixerSession(std::function<void()> finished) : finished_(std::move(finished))
{
    silenceLibraries();
    // Otherwise SDL turns SIGINT and SIGTERM into events that nobody reads, and the program
    // would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The names under which the desktop's volume mixer lists the stream.
    SDL_SetHint(SDL_HINT_APP_NAME, "Trimora");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Trimora");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Music");

    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (audioStarted_)
        deviceOpen_ = Mix_OpenAudio(frequency, AUDIO_S16SYS, channels, chunkFrames) == 0;
    if (deviceOpen_)
        deviceId_ = mixerDevice();
}

MixerSession::~MixerSession()
{
    if (music_) {
        // Unhooked first, so that neither the halt nor a late end of the music calls back.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HookMusicFinished(nullptr);
        playingSession = nullptr;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    if (deviceOpen_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (audioStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerSession::load(std::FILE *file)
{
    SDL_RWops *source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source) {
        std::fclose(file);
        return false;
    }
    if (!deviceOpen_ || music_) {
        SDL_RWclose(source);
        return false;
    }
    // The contents choose the decoder, not the name: junk named .mp3 is refused quietly rather
    // than fed to the MP3 decoder, which writes its complaints to the terminal.
    music_ = Mix_LoadMUS_RW(source, 1);
    return music_ != nullptr;
}

bool MixerSession::play(int playCount, int volume, double position)
{
    if (!music_)
        return false;
    playingSession = this;
    Mix_HookMusicFinished(musicFinished);
    Mix_VolumeMusic(volume * MIX_MAX_VOLUME / 100);
    // Without the device's id a loss goes unseen, and the plays need no counting.
    if (deviceId_ == 0)
        return Mix_FadeInMusicPos(music_, playCount, 0, position) == 0;

    // The audio thread waits meanwhile, so the count starts exactly with the new stream.
    SDL_LockAudioDevice(deviceId_);
    completedPlays_ = 0;
    lastPosition_ = position;
    Mix_SetPostMix(afterMix, this);
    // SDL_mixer 2.6 takes its "loops" as the number of plays: 1 and 0 both play once.
    const bool started = Mix_FadeInMusicPos(music_, playCount, 0, position) == 0;
    SDL_UnlockAudioDevice(deviceId_);
    return started;
}

double MixerSession::position() const
{
    const double seconds = music_ ? Mix_GetMusicPosition(music_) : 0.0;
    return seconds > 0.0 ? seconds : 0.0;
}

bool MixerSession::deviceLost() const
{
    return deviceId_ != 0 && SDL_GetAudioDeviceStatus(deviceId_) == SDL_AUDIO_STOPPED;
}

void MixerSession::musicFinished()
{
    if (MixerSession *session = playingSession.load()) {
        if (!session->deviceLost())
            ++session->completedPlays_;
        session->finished_();
    }
}

// Runs on SDL's audio thread after each buffer, holding the device.
void MixerSession::afterMix(void *session, unsigned char *, int)
{
    static_cast<MixerSession *>(session)->countWrap();
}

// SDL_mixer repeats a file inside its decoder and tells of no repeat; the position going back is
// the one sign of it. Buffers last 46 ms, far shorter than any music, so no repeat is missed.
void MixerSession::countWrap()
{
    // What SDL goes on playing after a loss is heard by nobody.
    if (deviceLost())
        return;
    const double now = Mix_GetMusicPosition(music_);
    if (now < lastPosition_)
        ++completedPlays_;
    lastPosition_ = now;
}

} // namespace trimora
