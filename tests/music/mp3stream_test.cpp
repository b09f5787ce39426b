// The decoder under the player: any MP3 comes out as the device's 16-bit stereo at 44.1 kHz, of
// the file's own length, again and again; anything else is refused before it makes a sound.

#include "mp3stream.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <time.h> // NOLINT(modernize-deprecated-headers): clock_gettime, a POSIX call

namespace {

namespace fs = std::filesystem;
using trimora::Mp3Stream;

constexpr double toneSeconds = 1.0;
const double halfScale = 32767 * TONE_AMPLITUDE;

struct Decoded
{
    std::vector<std::int16_t> samples; // left and right, frame after frame
    std::size_t frames() const { return samples.size() / 2; }
    int peak() const
    {
        int peak = 0;
        for (std::int16_t s : samples)
            peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
};

// Reads one play in pieces of an odd size, as the device's buffers need not match MP3 frames.
Decoded readOnePlay(Mp3Stream &stream)
{
    Decoded decoded;
    std::vector<unsigned char> buffer(3000 * Mp3Stream::bytesPerFrame);
    for (;;) {
        const std::size_t got = stream.read(buffer.data(), buffer.size());
        EXPECT_EQ(got % Mp3Stream::bytesPerFrame, 0u);
        const std::size_t first = decoded.samples.size();
        decoded.samples.resize(first + got / sizeof(std::int16_t));
        std::memcpy(decoded.samples.data() + first, buffer.data(), got);
        if (got < buffer.size())
            return decoded;
    }
}

bool openFile(Mp3Stream &stream, const fs::path &path)
{
    return stream.open(std::fopen(path.string().c_str(), "rb"));
}

std::string contentsOf(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

fs::path writeFile(const fs::path &path, const std::string &contents)
{
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

// --- every rate and channel count -------------------------------------------------------------

struct ToneFormat
{
    const char *name; // rate_channels, as the tone's file is named
    bool mono;
};

void PrintTo(const ToneFormat &f, std::ostream *os)
{
    *os << f.name;
}

class ToneFormatTest : public testing::TestWithParam<ToneFormat>
{
};

TEST_P(ToneFormatTest, ComesOutAsTheDevicesStereoOfTheSameLengthAndLoudness)
{
    Mp3Stream stream;
    ASSERT_TRUE(openFile(stream, fs::path(TONE_VARIANTS_DIR) /
                                     ("tone_" + std::string(GetParam().name) + ".mp3")));

    const Decoded play = readOnePlay(stream);
    EXPECT_NEAR(double(play.frames()) / Mp3Stream::frameRate, toneSeconds, 0.01);
    EXPECT_NEAR(play.peak(), halfScale, 0.05 * halfScale);
    if (!GetParam().mono)
        return;
    // One channel is heard on both sides.
    std::size_t unequal = 0;
    for (std::size_t i = 0; i + 1 < play.samples.size(); i += 2)
        unequal += std::abs(play.samples[i] - play.samples[i + 1]) > 1;
    EXPECT_EQ(unequal, 0u);
}

INSTANTIATE_TEST_SUITE_P(Variants, ToneFormatTest,
                         testing::Values(ToneFormat{"1s", false}, ToneFormat{"48000_1", true},
                                         ToneFormat{"32000_1", true}, ToneFormat{"22050_2", false},
                                         ToneFormat{"48000_2", false}),
                         [](const auto &info) { return std::string("at_") + info.param.name; });

int largestDifference(const Decoded &a, const Decoded &b)
{
    int largest = 0;
    for (std::size_t i = 0; i < std::min(a.samples.size(), b.samples.size()); ++i)
        largest = std::max(largest, std::abs(a.samples[i] - b.samples[i]));
    return largest;
}

TEST(Mp3StreamTest, PlaysAgainFromTheBeginningWithTheSameSound)
{
    Mp3Stream stream;
    ASSERT_TRUE(openFile(stream, TONE_MP3));
    const Decoded first = readOnePlay(stream);
    ASSERT_TRUE(stream.rewind());
    const Decoded second = readOnePlay(stream);
    EXPECT_EQ(first.samples, second.samples);
}

// libmpg123 itself, gone back to the start of a file at 22.05 or 48 kHz, decodes some samples
// a step or two off from its first time through, by how the tone fell; the conversion adds
// nothing to that. Eight steps of 32768 are some 72 dB below full scale, far below hearing, and
// far below what a play begun a sample early or late would differ by.
constexpr int inaudibleDifference = 8;

TEST_P(ToneFormatTest, PlaysAgainWithTheSameLengthAndSound)
{
    Mp3Stream stream;
    ASSERT_TRUE(openFile(stream, fs::path(TONE_VARIANTS_DIR) /
                                     ("tone_" + std::string(GetParam().name) + ".mp3")));
    const Decoded first = readOnePlay(stream);
    for (int play = 2; play <= 3; ++play) {
        ASSERT_TRUE(stream.rewind());
        const Decoded again = readOnePlay(stream);
        EXPECT_EQ(again.frames(), first.frames()) << "play " << play;
        EXPECT_LE(largestDifference(first, again), inaudibleDifference) << "play " << play;
    }
}

TEST(Mp3StreamTest, AFileCutInHalfGivesItsFirstHalfAndStillGoesBack)
{
    const fs::path dir = freshTestFolder("mp3stream");
    const std::string whole = contentsOf(TONE_MP3);
    const fs::path cut = writeFile(dir / "cb.mp3", whole.substr(0, whole.size() / 2));

    Mp3Stream stream;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(openFile(stream, cut));
    const Decoded first = readOnePlay(stream);
    ASSERT_TRUE(stream.rewind());
    const Decoded second = readOnePlay(stream);
    // The decoder keeps its complaints about the short file to itself.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_NEAR(double(first.frames()) / Mp3Stream::frameRate, toneSeconds / 2, 0.1);
    // The same sound, not always the same bits: on i386, libmpg123 gone back to the start of
    // this file rounds a few dozen samples one step apart from its first time through.
    EXPECT_EQ(second.frames(), first.frames());
    EXPECT_LE(largestDifference(first, second), inaudibleDifference);
    fs::remove_all(dir);
}

// --- headers that lie ------------------------------------------------------------------------

// MPEG-2 Layer III frames at 22.05 kHz, 64 kbit/s, one channel, their audio all zeros: 576
// samples each. The first carries a Xing header that claims `claimedFrames` frames.
constexpr std::size_t lyingFileFrames = 7;
constexpr std::size_t samplesPerLyingFrame = 576;
constexpr long lyingFileRate = 22050;

std::string framesWithXingHeader(std::uint32_t claimedFrames)
{
    const std::string header("\xff\xf3\x80\xc0", 4);
    const std::size_t frameBytes = std::size_t{72} * 64000 / lyingFileRate;
    constexpr std::size_t sideInfoBytes = 9;
    std::string xing = header + std::string(sideInfoBytes, '\0') + "Xing" +
                       std::string("\0\0\0\x01", 4); // only the frame count is given
    for (int shift : {24, 16, 8, 0})
        xing += char((claimedFrames >> shift) & 0xff);
    xing.resize(frameBytes, '\0');
    std::string file = xing;
    for (std::size_t i = 1; i < lyingFileFrames; ++i)
        file += header + std::string(frameBytes - header.size(), '\0');
    return file;
}

// CPU time of this thread, which a busy machine does not inflate.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

TEST(Mp3StreamTest, AFrameCountOfFourBillionCostsNoMoreThanTheFramesThere)
{
    const fs::path dir = freshTestFolder("mp3stream");
    const fs::path file = writeFile(dir / "cb.mp3", framesWithXingHeader(0xffffffff));

    // Opening such a file once took half a minute of CPU; a normal file takes a millisecond or
    // two, so a limit of seconds holds on any machine.
    const double start = threadCpuSeconds();
    Mp3Stream stream;
    ASSERT_TRUE(openFile(stream, file));
    const Decoded first = readOnePlay(stream);
    ASSERT_TRUE(stream.rewind());
    const Decoded second = readOnePlay(stream);
    EXPECT_LT(threadCpuSeconds() - start, 5.0);

    // What comes out is what the file holds, at the device's rate, and no more.
    const std::size_t framesThere =
        lyingFileFrames * samplesPerLyingFrame * Mp3Stream::frameRate / lyingFileRate;
    EXPECT_LE(first.frames(), framesThere);
    EXPECT_EQ(first.samples, second.samples);
    EXPECT_EQ(first.peak(), 0);
    fs::remove_all(dir);
}

// --- what is not MP3 --------------------------------------------------------------------------

struct NotMp3Case
{
    const char *name;
    std::string contents;
};

void PrintTo(const NotMp3Case &c, std::ostream *os)
{
    *os << c.name;
}

std::string junk(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 20240501;
    for (char &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return bytes;
}

// An ID3v2 tag of `size` bytes after its header, sizes kept 7 bits a byte.
std::string id3Tag(std::size_t size)
{
    std::string tag = "ID3\x04";
    tag += std::string(2, '\0');
    for (int shift : {21, 14, 7, 0})
        tag += char((size >> shift) & 0x7f);
    return tag + std::string(size, '\0');
}

const NotMp3Case notMp3Cases[] = {
    {"Empty", ""},
    {"Text", "To nie jest muzyka.\nZwykły tekst w pliku.\n"},
    {"RandomBytes", junk(std::size_t{64} * 1024)},
    {"WaveHeader", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + junk(4096)},
    {"TagOnly", id3Tag(300)},
    {"TagThenJunk", id3Tag(300) + junk(8192)},
    // A tag that claims more than the file holds.
    {"TagLongerThanTheFile", id3Tag(0).substr(0, 6) + "\x7f\x7f\x7f\x7f" + junk(100)},
    // A header's sync bits with a reserved sample rate.
    {"ReservedRate", std::string("\xff\xfb\x9c\x00", 4) + junk(8192)},
};

class NotMp3Test : public testing::TestWithParam<NotMp3Case>
{
};

TEST_P(NotMp3Test, IsRefusedQuietly)
{
    const fs::path dir = freshTestFolder("mp3stream");
    const fs::path file = writeFile(dir / "cb.mp3", GetParam().contents);

    Mp3Stream stream;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(openFile(stream, file));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(stream.isOpen());
    unsigned char buffer[64];
    EXPECT_EQ(stream.read(buffer, sizeof buffer), 0u);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotMp3Test, testing::ValuesIn(notMp3Cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Mp3StreamTest, RefusesNoFileAtAll)
{
    Mp3Stream stream;
    EXPECT_FALSE(stream.open(nullptr));
}

} // namespace
