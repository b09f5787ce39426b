/*
 * Measures a raw recording in one pass: its length, where sound begins and ends, the peak and the
 * longest gap between sounds. A file that cannot be opened yields no samples, so the result stays
 * silent with zero frames.
 */
#include "rawaudio.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

RawAudio RawAudio::read(const std::filesystem::path &file)
{
    std::vector<std::int16_t> samples;
    if (std::ifstream in{file, std::ios::binary}) {
        samples.resize(std::filesystem::file_size(file) / sizeof(std::int16_t));
        in.read(reinterpret_cast<char *>(samples.data()),
                std::streamsize(samples.size() * sizeof(std::int16_t)));
    }

    RawAudio audio;
    audio.frames = samples.size() / 2;
    std::size_t silentRun = 0;
    for (std::size_t frame = 0; frame < audio.frames; ++frame) {
        const int left = samples[2 * frame];
        const int right = samples[2 * frame + 1];
        audio.peak = std::max({audio.peak, std::abs(left), std::abs(right)});
        if (left == 0 && right == 0) {
            ++silentRun;
            continue;
        }
        // Silence before the first sound is dropped, and silence after the last never arrives
        // here: left samples 0 0 5 0 0 0 7 0 over a silent right channel give firstSound 2,
        // lastSound 6 and longestInnerSilence 3.
        if (audio.silent) {
            audio.silent = false;
            audio.firstSound = frame;
        } else {
            audio.longestInnerSilence = std::max(audio.longestInnerSilence, silentRun);
        }
        audio.lastSound = frame;
        silentRun = 0;
    }
    return audio;
}
