#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct mpg123_handle_struct;
struct _SDL_AudioStream; // NOLINT(bugprone-reserved-identifier): SDL's own name for it

namespace trimora {

// One MP3 file decoded to what the sound device plays: 16-bit stereo at 44.1 kHz, whatever the
// file's own rate and channels. Playing it again starts it over without a gap. Opening costs about
// the same for every file, whatever its headers claim: the decoder works at the file's own rate,
// and SDL converts from there.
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
    // Stereo at the file's own rate, as far as it keeps that rate.
    std::size_t decode(unsigned char *out, std::size_t size);
    std::size_t readConverted(unsigned char *out, std::size_t size);
    // The length of the play in progress at the device's rate, once the decoder has reached its
    // end.
    std::uint64_t convertedPlayFrames() const;

    mpg123_handle_struct *decoder_ = nullptr;
    std::FILE *file_ = nullptr;
    long fileRate_ = 0;
    // From the file's rate to the device's, when they differ.
    _SDL_AudioStream *converter_ = nullptr;
    // The play in progress as the converter takes and gives it, in frames.
    std::uint64_t playFramesIn_ = 0;
    std::uint64_t playFramesOut_ = 0;
    bool decoderEnded_ = false;
};

} // namespace trimora
