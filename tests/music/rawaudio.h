#pragma once

#include <cstddef>
#include <filesystem>

// What SDL's disk audio driver wrote: 16-bit stereo frames at 44.1 kHz, as the player opens the
// device. A frame is silent when both channels are exactly zero.
struct RawAudio
{
    static constexpr int frameRate = 44100;

    static RawAudio read(const std::filesystem::path &file);

    std::size_t frames = 0;
    std::size_t firstSound = 0; // index of the first frame that is not silent
    std::size_t lastSound = 0;  // index of the last one
    bool silent = true;
    std::size_t longestInnerSilence = 0; // silent frames in a row between first and last sound
    int peak = 0;                        // largest absolute sample value

    double audibleSeconds() const
    {
        return silent ? 0.0 : double(lastSound - firstSound + 1) / frameRate;
    }
};
