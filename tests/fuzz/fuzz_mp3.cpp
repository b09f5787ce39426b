// The music file, as the full edition plays its jpg/cb.mp3: opened by Mp3Stream and played a few
// times in a row through SoundFill, in the pieces a sound device asks for, with the device lost
// for a moment in between.

#include "mp3stream.h"
#include "soundfill.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // glibc's fmemopen takes no empty buffer; an empty file is refused before any reading anyway.
    std::vector<unsigned char> file(data, data + size);
    std::FILE *stream = file.empty() ? nullptr : fmemopen(file.data(), file.size(), "rb");
    trimora::Mp3Stream music;
    if (!music.open(stream))
        return 0;

    const std::atomic<int> volume = 50;
    int plays = 0;
    trimora::SoundFill fill(music, volume,
                            [&plays](bool canPlayAgain) { return canPlayAgain && ++plays < 3; });
    // Sizes as SDL's devices ask for, and odd ones; the fill must take every one whole.
    constexpr std::array<std::size_t, 4> pieceSizes{8192, 4, 4098, 1001};
    std::vector<unsigned char> buffer(pieceSizes[0]);
    // A bound on the sound taken from one file: a minute at most.
    for (int i = 0; i < 320 && !fill.over(); ++i)
        fill.fill(buffer.data(), pieceSizes[std::size_t(i) % pieceSizes.size()], i == 2);
    return 0;
}
