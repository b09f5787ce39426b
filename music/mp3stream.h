#pragma once

#include <cstddef>
#include <cstdio>

struct mpg123_handle_struct;

namespace trimora {

// One MP3 file decoded to what the sound device plays: 16-bit stereo at 44.1 kHz, whatever the
// file's own rate and channels. Playing it again starts it over without a gap.
class Mp3Stream
{
public:
    static constexpr int frameRate = 44100;
    static constexpr int channels = 2;
    static constexpr std::size_t bytesPerFrame = channels * sizeof(short);

    Mp3Stream() = default;
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream &) = delete;
    Mp3Stream &operator=(const Mp3Stream &) = delete;

    // Takes `file` over, whatever the result. False for anything that does not start as MP3 does
    // (after an ID3v2 tag, an MPEG audio frame header) or that the decoder refuses: the contents
    // decide, not the name, so junk named .mp3 stays silent instead of playing as noise.
    bool open(std::FILE *file);
    bool isOpen() const { return decoder_ != nullptr; }

    // Decodes into `out`, whole frames, and says how many bytes it wrote: fewer than `size`
    // only at the end of the file (or where the rest cannot be decoded).
    std::size_t read(unsigned char *out, std::size_t size);
    // Back to the beginning, for the next play; false when the file cannot go back.
    bool rewind();

private:
    mpg123_handle_struct *decoder_ = nullptr;
    std::FILE *file_ = nullptr;
};

} // namespace trimora
