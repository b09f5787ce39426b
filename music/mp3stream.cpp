#include "mp3stream.h"

#include <mpg123.h>

#include <array>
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
    mpg123_format_none(decoder);
    long rate = 0;
    int channelCount = 0;
    int encoding = 0;
    if (mpg123_format(decoder, frameRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_replace_reader_handle(decoder, readFile, seekFile, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder, file) != MPG123_OK ||
        mpg123_getformat(decoder, &rate, &channelCount, &encoding) != MPG123_OK) {
        mpg123_delete(decoder);
        return false;
    }
    decoder_ = decoder;
    return true;
}

std::size_t Mp3Stream::read(unsigned char *out, std::size_t size)
{
    if (!decoder_)
        return 0;
    size -= size % bytesPerFrame;
    std::size_t written = 0;
    while (written < size) {
        std::size_t done = 0;
        const int result = mpg123_read(decoder_, out + written, size - written, &done);
        written += done;
        // NEW_FORMAT cannot come: one format is all the decoder may give.
        if (result != MPG123_OK || (done == 0 && result == MPG123_OK))
            break;
    }
    return written - written % bytesPerFrame;
}

bool Mp3Stream::rewind()
{
    return decoder_ && mpg123_seek(decoder_, 0, SEEK_SET) == 0;
}

} // namespace trimora
