#include "mp3stream.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace trimora {
namespace {

// An ID3v2 tag's size is kept in 7 bits a byte.
long id3v2Length(const std::array<unsigned char, 10> &head)
{
    if (head[0] != 'I' || head[1] != 'D' || head[2] != '3')
        return 0;
    const long body = (long(head[6] & 0x7f) << 21) | (long(head[7] & 0x7f) << 14) |
                      (long(head[8] & 0x7f) << 7) | long(head[9] & 0x7f);
    const bool footer = (head[5] & 0x10) != 0;
    return 10 + body + (footer ? 10 : 0);
}

// The first frame's header: the sync bits, and no field at a value MPEG reserves.
bool isFrameHeader(const unsigned char *h)
{
    const int version = (h[1] >> 3) & 3;
    const int layer = (h[1] >> 1) & 3;
    const int bitrate = h[2] >> 4;
    const int rate = (h[2] >> 2) & 3;
    return h[0] == 0xff && (h[1] & 0xe0) == 0xe0 && version != 1 && layer != 0 && bitrate != 15 &&
           rate != 3;
}

bool startsAsMp3(std::FILE *file)
{
    std::array<unsigned char, 10> head{};
    if (std::fread(head.data(), 1, head.size(), file) != head.size())
        return false;
    const long tag = id3v2Length(head);
    if (tag > 0) {
        if (std::fseek(file, tag, SEEK_SET) != 0 || std::fread(head.data(), 1, 4, file) != 4)
            return false;
    }
    return isFrameHeader(head.data()) && std::fseek(file, 0, SEEK_SET) == 0;
}

// The decoder reads through these, so that it takes the same file the player opened, with the
// C library's own idea of file names on every system.
mpg123_ssize_t readFile(void *file, void *buffer, size_t size)
{
    const size_t got = std::fread(buffer, 1, size, static_cast<std::FILE *>(file));
    return got == 0 && std::ferror(static_cast<std::FILE *>(file)) ? -1 : mpg123_ssize_t(got);
}

off_t seekFile(void *file, off_t offset, int whence)
{
    auto *stream = static_cast<std::FILE *>(file);
    if (std::fseek(stream, long(offset), whence) != 0)
        return -1;
    return off_t(std::ftell(stream));
}

} // namespace

Mp3Stream::~Mp3Stream()
{
    if (converter_)
        SDL_FreeAudioStream(converter_);
    if (decoder_) {
        mpg123_close(decoder_);
        mpg123_delete(decoder_);
    }
    if (file_)
        std::fclose(file_);
}

bool Mp3Stream::open(std::FILE *file)
{
    if (decoder_ || !file) {
        if (file)
            std::fclose(file);
        return false;
    }
    file_ = file;
    if (!startsAsMp3(file))
        return false;

    mpg123_handle *decoder = mpg123_new(nullptr, nullptr);
    if (!decoder)
        return false;
    // A damaged frame is skipped in silence: the player says nothing of its file.
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // libmpg123's own resampling works out the length of the track at the new rate frame by
    // frame, for as many frames as the file's header claims: four billion cost half a minute of
    // CPU. At the file's own rate that length is one multiplication, so every rate is taken as it
    // comes, only ever as stereo, and the rest is left to SDL.
    mpg123_param(decoder, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
    mpg123_format_none(decoder);
    const long *rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channelCount = 0;
    int encoding = 0;
    if (mpg123_replace_reader_handle(decoder, readFile, seekFile, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder, file) != MPG123_OK ||
        mpg123_getformat(decoder, &rate, &channelCount, &encoding) != MPG123_OK ||
        channelCount != channels || encoding != MPG123_ENC_SIGNED_16 || rate <= 0 ||
        rate > INT_MAX) {
        mpg123_delete(decoder);
        return false;
    }
    if (rate != frameRate) {
        converter_ = SDL_NewAudioStream(AUDIO_S16SYS, channels, int(rate), AUDIO_S16SYS, channels,
                                        frameRate);
        if (!converter_) {
            mpg123_delete(decoder);
            return false;
        }
    }
    fileRate_ = rate;
    decoder_ = decoder;
    return true;
}

std::size_t Mp3Stream::read(unsigned char *out, std::size_t size)
{
    if (!decoder_)
        return 0;
    size -= size % bytesPerFrame;
    return converter_ ? readConverted(out, size) : decode(out, size);
}

std::size_t Mp3Stream::decode(unsigned char *out, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        std::size_t done = 0;
        const int result = mpg123_read(decoder_, out + written, size - written, &done);
        written += done;
        if (result == MPG123_NEW_FORMAT) {
            // Only another rate can come: a file that changes it midway ends there.
            long rate = 0;
            int channelCount = 0;
            int encoding = 0;
            if (mpg123_getformat(decoder_, &rate, &channelCount, &encoding) == MPG123_OK &&
                rate == fileRate_)
                continue;
            break;
        }
        if (result != MPG123_OK || done == 0)
            break;
    }
    return written - written % bytesPerFrame;
}

std::uint64_t Mp3Stream::convertedPlayFrames() const
{
    const auto fileRate = std::uint64_t(fileRate_);
    return (playFramesIn_ * frameRate + fileRate / 2) / fileRate;
}

std::size_t Mp3Stream::readConverted(unsigned char *out, std::size_t size)
{
    // What the decoder gives the converter at a time: a few MP3 frames.
    std::array<unsigned char, 4608 * bytesPerFrame> decoded;
    // SDL counts in int; a device asks for far less anyway.
    constexpr std::size_t mostAtOnce = std::size_t(INT_MAX) - INT_MAX % bytesPerFrame;
    // The converter holds back the end of what it was given until more follows, and SDL 2.26's
    // flush does not always let go of it: after the file's end the converter is given silence
    // until the play has its length, which takes a piece or two.
    int silentPieces = 0;
    std::size_t written = 0;
    while (written < size) {
        std::size_t wanted = std::min(size - written, mostAtOnce);
        if (decoderEnded_) {
            const std::uint64_t left =
                convertedPlayFrames() - std::min(playFramesOut_, convertedPlayFrames());
            if (left == 0)
                break;
            wanted =
                std::size_t(std::min<std::uint64_t>(wanted / bytesPerFrame, left)) * bytesPerFrame;
        }
        const int got = SDL_AudioStreamGet(converter_, out + written, int(wanted));
        if (got < 0)
            break;
        written += std::size_t(got);
        playFramesOut_ += std::size_t(got) / bytesPerFrame;
        if (written == size)
            break;
        if (!decoderEnded_) {
            const std::size_t fresh = decode(decoded.data(), decoded.size());
            playFramesIn_ += fresh / bytesPerFrame;
            decoderEnded_ = fresh == 0;
            if (!decoderEnded_) {
                if (SDL_AudioStreamPut(converter_, decoded.data(), int(fresh)) != 0)
                    break;
                continue;
            }
        }
        if (++silentPieces > 8)
            break;
        decoded.fill(0);
        if (SDL_AudioStreamPut(converter_, decoded.data(), int(decoded.size())) != 0)
            break;
    }
    return written - written % bytesPerFrame;
}

bool Mp3Stream::rewind()
{
    if (!decoder_ || mpg123_seek(decoder_, 0, SEEK_SET) != 0)
        return false;
    if (converter_) {
        // A fresh start of the converter too, so that every play sounds the same.
        SDL_AudioStreamClear(converter_);
        playFramesIn_ = playFramesOut_ = 0;
        decoderEnded_ = false;
    }
    return true;
}

} // namespace trimora
