// What the device is given, asked for directly, with no device at all: the stream at its volume,
// its plays in a row as long as they are wanted, silence after them and while the device is away.

#include "mp3stream.h"
#include "soundfill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using trimora::Mp3Stream;
using trimora::SoundFill;

// One device buffer's worth, as SDL asks for it.
constexpr std::size_t bufferBytes = 2048 * Mp3Stream::bytesPerFrame;

std::vector<std::int16_t> samplesOf(const std::vector<unsigned char> &bytes)
{
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Every buffer the fill gives until it is over, and `tail` buffers more.
std::vector<std::int16_t> fillToTheEnd(SoundFill &fill, int tail)
{
    std::vector<unsigned char> all;
    std::vector<unsigned char> buffer(bufferBytes);
    for (int left = tail; left > 0; fill.over() && --left) {
        std::fill(buffer.begin(), buffer.end(), 0x55);
        fill.fill(buffer.data(), buffer.size());
        all.insert(all.end(), buffer.begin(), buffer.end());
        // A one-second tone plays in about 22 buffers: far fewer than this.
        if (all.size() > bufferBytes * 100 * 1000)
            break;
    }
    return samplesOf(all);
}

std::size_t soundingFrames(const std::vector<std::int16_t> &samples)
{
    const auto last =
        std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; });
    return std::size_t(samples.rend() - last) / 2;
}

int peak(const std::vector<std::int16_t> &samples)
{
    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

struct PlaysCase
{
    int plays;
    int volume;
};

void PrintTo(const PlaysCase &c, std::ostream *os)
{
    *os << c.plays << " plays at " << c.volume;
}

class SoundFillTest : public testing::TestWithParam<PlaysCase>
{
};

TEST_P(SoundFillTest, GivesThePlaysWantedAtTheVolumeThenSilence)
{
    Mp3Stream stream;
    ASSERT_TRUE(stream.open(std::fopen(TONE_MP3, "rb")));
    const std::atomic<int> volume = GetParam().volume;
    int ended = 0;
    SoundFill fill(stream, volume, [&](bool canPlayAgain) {
        EXPECT_TRUE(canPlayAgain);
        return ++ended < GetParam().plays;
    });

    const std::vector<std::int16_t> heard = fillToTheEnd(fill, 3);
    EXPECT_EQ(ended, GetParam().plays);
    EXPECT_NEAR(double(peak(heard)), 32767 * TONE_AMPLITUDE * GetParam().volume / 100,
                0.05 * 32767 * TONE_AMPLITUDE + 1);
    if (GetParam().volume > 0) {
        const double seconds = double(soundingFrames(heard)) / Mp3Stream::frameRate;
        EXPECT_NEAR(seconds, GetParam().plays * 1.0, 0.05);
    }
    // Everything after the last play is silence, never what the buffer held before.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::int16_t(0x5555)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundFillTest,
                         testing::Values(PlaysCase{1, 100}, PlaysCase{3, 100}, PlaysCase{2, 50},
                                         PlaysCase{2, 0}),
                         [](const auto &info) {
                             return std::to_string(info.param.plays) + "_plays_at_" +
                                    std::to_string(info.param.volume);
                         });

TEST(SoundFillTest, GivesSilenceWhileTheDeviceIsLostAndGoesOnWhereItWas)
{
    Mp3Stream stream;
    ASSERT_TRUE(stream.open(std::fopen(TONE_MP3, "rb")));
    const std::atomic<int> volume = 100;
    int ended = 0;
    SoundFill fill(stream, volume, [&](bool) { return ++ended < 1; });

    std::vector<unsigned char> lost(bufferBytes, 0x55);
    fill.fill(lost.data(), lost.size(), true);
    EXPECT_EQ(std::count(lost.begin(), lost.end(), 0), std::ptrdiff_t(lost.size()));

    const std::vector<std::int16_t> heard = fillToTheEnd(fill, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(double(soundingFrames(heard)) / Mp3Stream::frameRate, 1.0, 0.05);
}

TEST(SoundFillTest, EndsAPlayThatGaveNoSound)
{
    Mp3Stream stream; // never opened: no sound at all
    const std::atomic<int> volume = 100;
    int ended = 0;
    SoundFill fill(stream, volume, [&](bool canPlayAgain) {
        EXPECT_FALSE(canPlayAgain);
        ++ended;
        return true; // asked for more, but there is nothing to play again
    });
    std::vector<unsigned char> buffer(bufferBytes, 0x55);
    fill.fill(buffer.data(), buffer.size());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), std::ptrdiff_t(buffer.size()));
}

} // namespace
