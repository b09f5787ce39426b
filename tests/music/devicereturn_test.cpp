// The music outlives its sound device: a device that goes away while the music plays, or that is
// not there at start, is waited for, and once it is back the file plays from its beginning for
// the plays still due.
//
// SDL's disk driver plays the sound card. At first it writes into a named pipe that the test
// reads; the test then takes the pipe and its folder away, so that SDL's next write fails, which
// SDL reports as a lost device, and every try to open the device again fails as well. Making the
// folder again is the device's return: SDL then writes a plain file there.

#include "musicplayer.h"
#include "patience.h"
#include "rawaudio.h"
#include "testfolder.h"
#include "threadcount.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using trimora::MusicPlayer;
using trimora::SoundDeviceNews;
using State = MusicPlayer::State;

constexpr double toneSeconds = 1.0;
constexpr std::size_t bytesPerSecond = sizeof(std::int16_t) * 2 * RawAudio::frameRate;
// A play may differ from the tone by a few MP3 frames' rounding at most.
constexpr double lengthTolerance = 0.01;
constexpr std::size_t mostSilentFramesInARow = 4;

std::vector<std::int16_t> samplesOf(const fs::path &file)
{
    std::ifstream in{file, std::ios::binary};
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t),
                reinterpret_cast<char *>(samples.data()));
    return samples;
}

// Waits until the player is in `wanted`, through any states between.
bool waitUntil(const MusicPlayer &player, State wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (State now = player.state(); now != wanted; now = player.state()) {
        if (now == State::Stopped || std::chrono::steady_clock::now() > deadline)
            return false;
        player.waitWhile(now, 100ms);
    }
    return true;
}

// Waits until the player, finding no device, has gone from waiting to a new try `tries` times.
bool waitForTries(const MusicPlayer &player, int tries)
{
    for (int i = 0; i < tries; ++i) {
        if (!waitUntil(player, State::Waiting) || !player.waitWhile(State::Waiting, patience))
            return false;
    }
    return true;
}

// What the player tells of the device, kept for the test; told on the player's thread.
class NewsLog
{
public:
    std::function<void(SoundDeviceNews)> listener()
    {
        return [this](SoundDeviceNews news) {
            {
                const std::lock_guard lock(mutex_);
                news_.push_back(news);
            }
            told_.notify_all();
        };
    }

    // Waits for at least `count` items and gives all there are.
    std::vector<SoundDeviceNews> waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        told_.wait_for(lock, patience, [&] { return news_.size() >= count; });
        return news_;
    }

private:
    std::mutex mutex_;
    std::condition_variable told_;
    std::vector<SoundDeviceNews> news_;
};

// The sound card that the test unplugs: a named pipe in a folder of its own, read by a thread
// of the test until `cutAfter` bytes of music have come, kept in a file; then the pipe and the
// folder go.
class PipeCard
{
public:
    PipeCard(const fs::path &folder, const fs::path &device, const fs::path &keep,
             std::size_t cutAfter)
    {
        fs::create_directories(folder);
        if (mkfifo(device.c_str(), 0600) != 0)
            return;
        // Opened before the player comes, so that the pipe is made small before anything is
        // in it: SDL then runs at most a few buffers ahead of what the test has read.
        fd_ = open(device.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd_ < 0)
            return;
        fcntl(fd_, F_SETPIPE_SZ, 4096);
        reader_ = std::thread([this, folder, device, keep, cutAfter] {
            std::ofstream out(keep, std::ios::binary);
            char buffer[4096];
            // Counted from the music's first sound: the device plays silence until the file is
            // decoded, as long as the reader goes on reading.
            std::optional<std::size_t> heard;
            pollfd readable{fd_, POLLIN, 0};
            while (heard.value_or(0) < cutAfter &&
                   poll(&readable, 1, int(std::chrono::milliseconds(patience).count())) == 1) {
                const std::size_t wanted = heard ? cutAfter - *heard : sizeof buffer;
                const ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, wanted));
                if (got <= 0)
                    break;
                out.write(buffer, got);
                const auto end = buffer + got;
                if (heard)
                    *heard += std::size_t(got);
                else if (const auto sound = std::find_if(buffer, end, [](char b) { return b; });
                         sound != end)
                    heard = std::size_t(end - sound);
            }
            // Gone before the reading end closes, so that SDL finds nothing to open anew.
            fs::remove_all(folder);
            close(fd_);
        });
    }

    ~PipeCard()
    {
        if (reader_.joinable())
            reader_.join();
    }

    bool ready() const { return reader_.joinable(); }

    // Waits until the card is unplugged.
    void waitForCut()
    {
        if (reader_.joinable())
            reader_.join();
    }

private:
    int fd_ = -1;
    std::thread reader_;
};

class DeviceReturnTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = freshTestFolder("device");
        card = dir / "card";
        device = card / "heard.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", device.c_str(), 1);
        // No pause between buffers: the test's reading sets the pace, then the disk's.
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        // A write into a pipe whose reader has gone must fail, not end the process.
        previousSigpipe = std::signal(SIGPIPE, SIG_IGN);
        baselineThreads = threadcount::baseline();
    }

    void TearDown() override
    {
        std::signal(SIGPIPE, previousSigpipe);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        fs::remove_all(dir);
    }

    // The device's return: the folder of its file is there again.
    void plugIn() const { fs::create_directories(card); }

    fs::path dir;
    fs::path card;
    fs::path device;
    NewsLog news;
    std::size_t baselineThreads = 0;
    void (*previousSigpipe)(int) = nullptr;
};

struct LossCase
{
    std::string name;
    int playCount;
    double cutAfterSeconds;
    std::optional<int> countWhileAway;
    int playsAfterReturn;
};

void PrintTo(const LossCase &c, std::ostream *os)
{
    *os << c.name;
}

class LossTest : public DeviceReturnTest, public testing::WithParamInterface<LossCase>
{
};

TEST_P(LossTest, PlaysFromTheStartForThePlaysStillDueOnceTheDeviceIsBack)
{
    const LossCase &c = GetParam();
    const fs::path before = dir / "before.raw";
    PipeCard pipeCard(card, device, before, std::size_t(c.cutAfterSeconds * bytesPerSecond));
    ASSERT_TRUE(pipeCard.ready());
    {
        MusicPlayer player(news.listener());
        player.setPlayCount(c.playCount);
        player.setUrl(TONE_MP3);
        pipeCard.waitForCut();

        ASSERT_EQ(news.waitFor(1), std::vector{SoundDeviceNews::Lost});
        if (c.countWhileAway)
            player.setPlayCount(*c.countWhileAway);
        // The device stays away through several tries, which tell nothing new.
        ASSERT_TRUE(waitForTries(player, 2));
        plugIn();
        ASSERT_TRUE(waitUntil(player, State::Stopped));
        EXPECT_EQ(news.waitFor(2), (std::vector{SoundDeviceNews::Lost, SoundDeviceNews::Back}));
    }
    EXPECT_TRUE(threadcount::waitFor(baselineThreads, patience));

    // Heard up to the cut (the device may have begun with a buffer of silence)...
    const RawAudio first = RawAudio::read(before);
    ASSERT_FALSE(first.silent);
    EXPECT_LE(first.longestInnerSilence, mostSilentFramesInARow);
    EXPECT_GE(first.lastSound + 1 + mostSilentFramesInARow, first.frames);
    // ...then after the return the plays still due, in full and without a gap...
    const RawAudio again = RawAudio::read(device);
    EXPECT_NEAR(again.audibleSeconds(), c.playsAfterReturn * toneSeconds, lengthTolerance);
    EXPECT_LE(again.longestInnerSilence, mostSilentFramesInARow);
    // ...from the file's first sample: they begin as the music did at the start, to the sample.
    const std::vector<std::int16_t> earlier = samplesOf(before);
    const std::vector<std::int16_t> later = samplesOf(device);
    const std::size_t compared = std::size_t(RawAudio::frameRate / 10) * 2;
    ASSERT_GE(earlier.size(), 2 * first.firstSound + compared);
    ASSERT_GE(later.size(), 2 * again.firstSound + compared);
    EXPECT_TRUE(std::equal(later.begin() + std::ptrdiff_t(2 * again.firstSound),
                           later.begin() + std::ptrdiff_t(2 * again.firstSound + compared),
                           earlier.begin() + std::ptrdiff_t(2 * first.firstSound)));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LossTest,
    testing::Values(
        // The play that the loss cuts short is played again in full, then the rest.
        LossCase{"DuringTheFirstOfThreePlays", 3, 0.5, {}, 3},
        LossCase{"DuringTheSecondOfThreePlays", 3, 1.5, {}, 2},
        LossCase{"DuringTheOnlyPlay", 1, 0.5, {}, 1},
        // SDL plays on into nothing until the loss is seen, into the next play by then: that
        // one must not count.
        LossCase{"NearTheEndOfTheSecondPlay", 3, 1.85, {}, 2},
        // A count set while the device is away counts from the play that was cut short.
        LossCase{"CountRaisedWhileAway", 3, 1.5, 4, 4},
        LossCase{"CountLoweredWhileAway", 3, 1.5, 1, 1}),
    [](const auto &info) { return info.param.name; });

TEST_F(DeviceReturnTest, StartsWhenADeviceComesAfterTheStart)
{
    {
        MusicPlayer player(news.listener());
        player.setPlayCount(2);
        player.setUrl(TONE_MP3);
        ASSERT_EQ(news.waitFor(1), std::vector{SoundDeviceNews::Missing});
        ASSERT_TRUE(waitForTries(player, 2));
        plugIn();
        ASSERT_TRUE(waitUntil(player, State::Stopped));
        EXPECT_EQ(news.waitFor(2), (std::vector{SoundDeviceNews::Missing, SoundDeviceNews::Found}));
    }
    EXPECT_TRUE(threadcount::waitFor(baselineThreads, patience));

    const RawAudio heard = RawAudio::read(device);
    EXPECT_NEAR(heard.audibleSeconds(), 2 * toneSeconds, lengthTolerance);
    EXPECT_LE(heard.longestInnerSilence, mostSilentFramesInARow);
}

TEST_F(DeviceReturnTest, ANewFileWhileWaitingTellsNothingNewAndWaitsOn)
{
    MusicPlayer player(news.listener());
    player.setUrl(TONE_MP3);
    ASSERT_EQ(news.waitFor(1), std::vector{SoundDeviceNews::Missing});

    player.setUrl((dir / "missing.mp3").string());
    ASSERT_TRUE(player.waitWhile(State::Opening, patience));
    EXPECT_EQ(player.state(), State::Stopped);
    player.setUrl(TONE_MP3);
    ASSERT_TRUE(waitForTries(player, 1));
    plugIn();
    ASSERT_TRUE(waitUntil(player, State::Stopped));
    EXPECT_EQ(news.waitFor(2), (std::vector{SoundDeviceNews::Missing, SoundDeviceNews::Found}));
}

} // namespace
