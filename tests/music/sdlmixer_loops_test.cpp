// What the player builds on: how SDL_mixer counts the "loops" of Mix_PlayMusic. Its manual
// speaks of loops; the player passes its play count straight through, so the library must take
// the number as plays, and loop without a gap.

#include "rawaudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Set by the mixer's hook on the audio thread and polled by the test's thread, hence atomic. It
// outlives a single test, so each one resets it before playing.
std::atomic<bool> musicFinished{false};

struct LoopsCase
{
    int loops;
    int plays;
};

void PrintTo(const LoopsCase &c, std::ostream *os)
{
    *os << "loops " << c.loops << " -> " << c.plays << " plays";
}

class SdlMixerLoopsTest : public testing::TestWithParam<LoopsCase>
{
protected:
    void SetUp() override
    {
        // The process id and the loops value keep tests running side by side from writing to one
        // file.
        output = fs::temp_directory_path() / ("trimora-loops-" + std::to_string(getpid()) + "-" +
                                              std::to_string(GetParam().loops) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        // No pause between buffers, so the recording need not take as long as the music lasts.
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        // The disk driver announces itself loudly; nothing to see here.
        SDL_LogSetOutputFunction([](void *, int, SDL_LogPriority, const char *) {}, nullptr);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(RawAudio::frameRate, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
        music = Mix_LoadMUS(TONE_MP3);
        ASSERT_NE(music, nullptr) << Mix_GetError();
    }

    void TearDown() override
    {
        Mix_HookMusicFinished(nullptr);
        // Null when SetUp stopped at a failed assertion: TearDown runs even then.
        if (music)
            Mix_FreeMusic(music);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fs::remove(output);
    }

    fs::path output;
    Mix_Music *music = nullptr;
};

TEST_P(SdlMixerLoopsTest, TakesLoopsAsTheNumberOfPlays)
{
    musicFinished = false;
    // Hooked before playing, because at this speed the end could come before a later hook.
    Mix_HookMusicFinished([] { musicFinished = true; });
    ASSERT_EQ(Mix_PlayMusic(music, GetParam().loops), 0) << Mix_GetError();
    for (int waited = 0; !musicFinished && waited < 1000; ++waited)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(musicFinished);
    // Closing the device ends the recording, so the file is complete before it is read.
    Mix_CloseAudio();

    const RawAudio audio = RawAudio::read(output);
    // The tone sounds for about one second, so three plays must span 3 s, give or take 441 frames.
    EXPECT_NEAR(audio.audibleSeconds(), GetParam().plays * 1.0, 0.01);
    // Four silent frames are about 0.09 ms; a longer run would mean a gap where one play meets the
    // next.
    EXPECT_LE(audio.longestInnerSilence, 4u);
}

INSTANTIATE_TEST_SUITE_P(Loops, SdlMixerLoopsTest,
                         testing::Values(LoopsCase{0, 1}, LoopsCase{1, 1}, LoopsCase{2, 2},
                                         LoopsCase{3, 3}),
                         [](const auto &info) {
                             // Test names allow only letters, digits and underscores, so PrintTo's
                             // text would not do.
                             return "loops" + std::to_string(info.param.loops);
                         });

} // namespace
