#include "soundfill.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace trimora {
namespace {

void scale(unsigned char *bytes, std::size_t size, int volume)
{
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        std::int16_t sample;
        std::memcpy(&sample, bytes + i, sizeof sample);
        sample = std::int16_t(sample * volume / 100);
        std::memcpy(bytes + i, &sample, sizeof sample);
    }
}

} // namespace

SoundFill::SoundFill(Mp3Stream &stream, const std::atomic<int> &volume,
                     std::function<bool(bool canPlayAgain)> playEnded)
    : stream_(stream), volume_(volume), playEnded_(std::move(playEnded))
{
}

void SoundFill::fill(unsigned char *out, std::size_t size, bool deviceLost)
{
    const int volume = volume_;
    while (size > 0 && !over_ && !deviceLost) {
        const std::size_t got = stream_.read(out, size);
        scale(out, got, volume);
        out += got;
        size -= got;
        playHeard_ = playHeard_ || got > 0;
        if (size == 0)
            break;
        // The end of a play. One that gave no sound at all would loop here forever, so it is the
        // last whatever the answer.
        const bool canPlayAgain = playHeard_ && stream_.rewind();
        over_ = !playEnded_(canPlayAgain) || !canPlayAgain;
        playHeard_ = false;
    }
    std::memset(out, 0, size);
}

} // namespace trimora
