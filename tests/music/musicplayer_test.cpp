#include "musicplayer.h"
#include "patience.h"
#include "rawaudio.h"
#include "testfolder.h"
#include "threadcount.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using trimora::MusicPlayer;
using State = MusicPlayer::State;

constexpr double toneSeconds = 1.0;
// A play may differ from the tone by a few MP3 frames' rounding at most.
constexpr double lengthTolerance = 0.01;
// A sine crossing zero gives a silent frame now and then; a gap between plays gives hundreds.
constexpr std::size_t mostSilentFramesInARow = 4;

// Each test hears through SDL's disk driver, into a file of its own.
class MusicPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = freshTestFolder("music");
        output = dir / "heard.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        // No pause between buffers: a second of music is written in a few milliseconds.
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        baselineThreads = threadcount::baseline();
    }

    void TearDown() override
    {
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        unsetenv("AUDIODEV");
        unsetenv("PULSE_SERVER");
        fs::remove_all(dir);
    }

    // At the pace of a sound card, for tests that act while the music plays.
    static void inRealTime() { unsetenv("SDL_DISKAUDIODELAY"); }

    RawAudio heard() const { return RawAudio::read(output); }

    // Sets the tone to play for good and waits until it plays.
    static void playForGood(MusicPlayer &player)
    {
        player.setPlayCount(10000);
        player.setUrl(TONE_MP3);
        ASSERT_TRUE(player.waitWhile(State::Opening, patience));
        ASSERT_EQ(player.state(), State::Playing);
    }

    // Sets the file, waits until the music has played to its end, and lets the player go.
    // The count goes first: at the disk driver's pace a whole play can be over before a
    // count set after the file arrives (that order has a test of its own, in real time).
    void playToTheEnd(const fs::path &file, std::optional<int> playCount = {},
                      std::optional<int> volume = {})
    {
        MusicPlayer player;
        if (playCount)
            player.setPlayCount(*playCount);
        if (volume)
            player.setVolume(*volume);
        player.setUrl(file.string());
        ASSERT_TRUE(player.waitWhile(State::Opening, patience));
        ASSERT_TRUE(player.waitWhile(State::Playing, patience));
    }

    fs::path dir;
    fs::path output;
    std::size_t baselineThreads = 0;
};

TEST_F(MusicPlayerTest, StartsWithTheControlsSettingsAndRefusesWhatIsOutOfRange)
{
    MusicPlayer player;
    EXPECT_EQ(player.volume(), 100);
    EXPECT_EQ(player.playCount(), 1);
    EXPECT_EQ(player.state(), State::Stopped);

    player.setPlayCount(10000);
    player.setPlayCount(0);
    player.setPlayCount(-1);
    EXPECT_EQ(player.playCount(), 10000);

    player.setVolume(0);
    EXPECT_EQ(player.volume(), 0);
    player.setVolume(30);
    player.setVolume(-1);
    player.setVolume(101);
    EXPECT_EQ(player.volume(), 30);
}

// --- play count -------------------------------------------------------------------------------

struct PlayCountCase
{
    std::optional<int> playCount; // none: the player's own setting
    int plays;
};

void PrintTo(const PlayCountCase &c, std::ostream *os)
{
    *os << (c.playCount ? std::to_string(*c.playCount) : "unset") << " -> " << c.plays;
}

class PlayCountTest : public MusicPlayerTest, public testing::WithParamInterface<PlayCountCase>
{
};

TEST_P(PlayCountTest, PlaysTheFileThatManyTimesWithoutAGap)
{
    playToTheEnd(TONE_MP3, GetParam().playCount);

    const RawAudio audio = heard();
    ASSERT_FALSE(audio.silent);
    EXPECT_NEAR(audio.audibleSeconds(), GetParam().plays * toneSeconds, lengthTolerance);
    EXPECT_LE(audio.longestInnerSilence, mostSilentFramesInARow);
    EXPECT_EQ(threadcount::now(), baselineThreads);
}

INSTANTIATE_TEST_SUITE_P(Counts, PlayCountTest,
                         testing::Values(PlayCountCase{{}, 1}, PlayCountCase{1, 1},
                                         PlayCountCase{2, 2}, PlayCountCase{3, 3}),
                         [](const auto &info) {
                             const auto &count = info.param.playCount;
                             return count ? "count" + std::to_string(*count) : "unset";
                         });

TEST_F(MusicPlayerTest, CountSetWhileTheFirstPlayRunsStillCountsIt)
{
    inRealTime();
    MusicPlayer player;
    player.setUrl(TONE_MP3);
    ASSERT_TRUE(player.waitWhile(State::Opening, patience));
    ASSERT_EQ(player.state(), State::Playing);
    player.setPlayCount(2);
    ASSERT_TRUE(player.waitWhile(State::Playing, patience));

    const RawAudio audio = heard();
    EXPECT_NEAR(audio.audibleSeconds(), 2 * toneSeconds, 0.05);
    EXPECT_LE(audio.longestInnerSilence, mostSilentFramesInARow);
}

// --- volume -----------------------------------------------------------------------------------

struct VolumeCase
{
    std::optional<int> volume; // none: the player's own setting
    double share;              // of the file's own loudness
};

void PrintTo(const VolumeCase &c, std::ostream *os)
{
    *os << (c.volume ? std::to_string(*c.volume) : "unset") << " -> " << c.share;
}

class VolumeTest : public MusicPlayerTest, public testing::WithParamInterface<VolumeCase>
{
};

TEST_P(VolumeTest, PlaysAtThatShareOfTheFilesLoudness)
{
    playToTheEnd(TONE_MP3, {}, GetParam().volume);

    const double fileScale = 32767 * TONE_AMPLITUDE;
    EXPECT_NEAR(heard().peak, GetParam().share * fileScale, 0.05 * fileScale);
}

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeTest,
                         testing::Values(VolumeCase{{}, 1.0}, VolumeCase{100, 1.0},
                                         VolumeCase{50, 0.5}, VolumeCase{20, 0.2},
                                         VolumeCase{0, 0.0}),
                         [](const auto &info) {
                             const auto &volume = info.param.volume;
                             return volume ? "volume" + std::to_string(*volume) : "unset";
                         });

TEST_F(MusicPlayerTest, VolumeSetWhileTheMusicPlaysIsHeardAtOnce)
{
    inRealTime();
    MusicPlayer player;
    player.setPlayCount(2);
    player.setUrl(TONE_MP3);
    ASSERT_TRUE(player.waitWhile(State::Opening, patience));
    ASSERT_EQ(player.state(), State::Playing);
    player.setVolume(0);
    ASSERT_TRUE(player.waitWhile(State::Playing, patience));

    // Whatever was heard before the change, the second play was not.
    const RawAudio audio = heard();
    EXPECT_LT(audio.audibleSeconds(), 1.5 * toneSeconds);
}

TEST_F(MusicPlayerTest, OpensPathsWithBlanksAndPolishLetters)
{
    const fs::path folder = dir / fs::u8path("muzyka w tle ąćęłńóśźż");
    fs::create_directories(folder);
    const fs::path file = folder / fs::u8path("Zażółć gęślą jaźń.mp3");
    fs::copy_file(TONE_MP3, file);

    playToTheEnd(file, 2);

    EXPECT_NEAR(heard().audibleSeconds(), 2 * toneSeconds, lengthTolerance);
}

// --- trouble means silence --------------------------------------------------------------------

struct TroubleCase
{
    std::string name;
    // Prepares the trouble in the test's folder and gives the path to play.
    std::function<fs::path(const fs::path &dir)> prepare;
    // Trouble with the sound device rather than the file: the player waits for one to come.
    bool device = false;
    // Played as the user nobody, so that permission bits count even for root.
    bool asNobody = false;
};

fs::path writeFile(const fs::path &path, const std::string &contents)
{
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

std::string randomBytes(std::size_t count)
{
    std::mt19937 generator(20240501);
    std::string bytes(count, '\0');
    for (char &byte : bytes)
        byte = char(generator() & 0xff);
    return bytes;
}

const TroubleCase troubleCases[] = {
    {"MissingFile", [](const fs::path &dir) { return dir / "cb.mp3"; }},
    {"EmptyFile", [](const fs::path &dir) { return writeFile(dir / "cb.mp3", ""); }},
    {"Folder",
     [](const fs::path &dir) {
         fs::create_directory(dir / "cb.mp3");
         return dir / "cb.mp3";
     }},
    {"TextNamedMp3",
     [](const fs::path &dir) {
         return writeFile(dir / "cb.mp3", "To nie jest muzyka.\nZwykły tekst w pliku.\n");
     }},
    {"RandomBytes",
     [](const fs::path &dir) {
         return writeFile(dir / "cb.mp3", randomBytes(std::size_t{64} * 1024));
     }},
    {"NoReadPermission",
     [](const fs::path &dir) {
         // The folder takes the disk driver's output from anyone: only the music's own bits
         // may keep it silent.
         fs::permissions(dir, fs::perms::all);
         fs::copy_file(TONE_MP3, dir / "cb.mp3");
         fs::permissions(dir / "cb.mp3", fs::perms::none);
         return dir / "cb.mp3";
     },
     false, true},
    {"NoSuchSoundDriver",
     [](const fs::path &) {
         setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
         return fs::path(TONE_MP3);
     },
     true},
    {"NoSoundServer",
     [](const fs::path &dir) {
         setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
         setenv("PULSE_SERVER", ("unix:" + (dir / "no-server").string()).c_str(), 1);
         return fs::path(TONE_MP3);
     },
     true},
    {"NoSoundCard",
     [](const fs::path &) {
         setenv("SDL_AUDIODRIVER", "alsa", 1);
         setenv("AUDIODEV", "hw:99", 1);
         return fs::path(TONE_MP3);
     },
     true},
};

void PrintTo(const TroubleCase &c, std::ostream *os)
{
    *os << c.name;
}

class TroubleTest : public MusicPlayerTest, public testing::WithParamInterface<TroubleCase>
{
};

TEST_P(TroubleTest, IsSilentQuietAndLeavesNoThread)
{
    const fs::path path = GetParam().prepare(dir);

    std::vector<trimora::SoundDeviceNews> news;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
        std::optional<Unprivileged> asNobody;
        if (GetParam().asNobody)
            asNobody.emplace();
        if (GetParam().asNobody && !Unprivileged::bitsApply()) {
            testing::internal::GetCapturedStdout();
            testing::internal::GetCapturedStderr();
            GTEST_SKIP()
                << "running as root and cannot become nobody: permission bits do not apply";
        }
        // Told on the player's thread before it waits, so read once it waits.
        MusicPlayer player([&news](trimora::SoundDeviceNews item) { news.push_back(item); });
        player.setUrl(path.string());
        player.setPlayCount(10000);
        EXPECT_TRUE(player.waitWhile(State::Opening, patience));
        if (GetParam().device) {
            // Between two tries: waiting, or already at the next one.
            EXPECT_NE(player.state(), State::Stopped);
            EXPECT_NE(player.state(), State::Playing);
            EXPECT_EQ(news, std::vector{trimora::SoundDeviceNews::Missing});
        } else {
            EXPECT_EQ(player.state(), State::Stopped);
            EXPECT_TRUE(news.empty());
        }
    }
    const std::string printed =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

    EXPECT_TRUE(heard().silent);
    EXPECT_EQ(printed, "");
    // A player let go while it waits for a device ends its thread at once, unless the moment
    // fell on one of its tries; then the thread ends with the try.
    if (GetParam().device)
        EXPECT_TRUE(threadcount::waitFor(baselineThreads, patience));
    else
        EXPECT_EQ(threadcount::now(), baselineThreads);
}

INSTANTIATE_TEST_SUITE_P(Cases, TroubleTest, testing::ValuesIn(troubleCases),
                         [](const auto &info) { return info.param.name; });

TEST_F(MusicPlayerTest, PlaysTheDecodablePartOfAFileCutInHalfQuietly)
{
    std::ifstream tone(TONE_MP3, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(tone), {}};
    const fs::path cut = writeFile(dir / "cb.mp3", whole.substr(0, whole.size() / 2));

    testing::internal::CaptureStderr();
    playToTheEnd(cut, 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Both plays of the half that is left, and the player stops by itself.
    EXPECT_NEAR(heard().audibleSeconds(), 2 * toneSeconds / 2, 0.1);
    EXPECT_EQ(threadcount::now(), baselineThreads);
}

// --- letting go -------------------------------------------------------------------------------

TEST_F(MusicPlayerTest, LetsGoWhileOpeningIsStuckAndTheWorkerEndsWhenItComesLoose)
{
    // Opening a named pipe waits for a writer: an opening that does not return by itself.
    const fs::path pipe = dir / "cb.mp3";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    {
        MusicPlayer player;
        player.setUrl(pipe.string());
        EXPECT_EQ(player.state(), State::Opening);
    }

    const int writer = open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    close(writer);
    EXPECT_TRUE(threadcount::waitFor(baselineThreads, patience));
    EXPECT_TRUE(heard().silent);
}

// A socket that takes connections but never speaks, where the player looks for its sound
// server: the server's greeting never comes, and opening the device hangs until it closes.
class SilentSoundServer
{
public:
    explicit SilentSoundServer(const fs::path &socketPath)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socketPath.string().copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = fd_ >= 0 &&
                     bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                     listen(fd_, 4) == 0;
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        setenv("PULSE_SERVER", ("unix:" + socketPath.string()).c_str(), 1);
    }
    ~SilentSoundServer() { close(); }

    bool listening() const { return listening_; }
    // Until a player has connected, at most `patience`.
    bool waitForCaller() const
    {
        pollfd connecting{fd_, POLLIN, 0};
        return poll(&connecting, 1, int(std::chrono::milliseconds(patience).count())) == 1;
    }
    // Takes the next caller, if one comes within a tenth of a second, and hangs up on it.
    void dropACaller() const
    {
        pollfd connecting{fd_, POLLIN, 0};
        if (poll(&connecting, 1, 100) == 1) {
            const int caller = accept(fd_, nullptr, nullptr);
            if (caller >= 0)
                ::close(caller);
        }
    }
    // The waiting connection breaks, and the player's try fails.
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool listening_ = false;
};

TEST_F(MusicPlayerTest, LetsGoWhileTheSoundServerDoesNotAnswer)
{
    SilentSoundServer server(dir / "silent-server");
    ASSERT_TRUE(server.listening());
    {
        MusicPlayer player;
        player.setUrl(TONE_MP3);
        ASSERT_TRUE(server.waitForCaller());
        EXPECT_EQ(player.state(), State::Opening);
    }

    server.close();
    EXPECT_TRUE(threadcount::waitFor(baselineThreads, patience));
}

TEST_F(MusicPlayerTest, TellsNothingOnceItIsGoneThoughItsTryEndsLater)
{
    SilentSoundServer server(dir / "silent-server");
    ASSERT_TRUE(server.listening());
    // What the listener captures lives no longer than the player, as in any program.
    auto listenerAlive = std::make_shared<std::atomic<bool>>(true);
    auto toldTooLate = std::make_shared<std::atomic<int>>(0);
    {
        MusicPlayer player([listenerAlive, toldTooLate](trimora::SoundDeviceNews) {
            if (!*listenerAlive)
                ++*toldTooLate;
        });
        player.setUrl(TONE_MP3);
        ASSERT_TRUE(server.waitForCaller());
    }
    *listenerAlive = false;

    server.close(); // the try fails now, long after the player went
    EXPECT_TRUE(threadcount::waitFor(baselineThreads, patience));
    EXPECT_EQ(*toldTooLate, 0);
}

// Where the player looks for its sound server, something that takes each connection and drops it
// at once, as a server does that refuses the client: every try fails after it has begun.
class RefusingSoundServer
{
public:
    explicit RefusingSoundServer(const fs::path &socketPath) : server_(socketPath)
    {
        if (server_.listening())
            dropper_ = std::thread([this] {
                while (!stopping_)
                    server_.dropACaller();
            });
    }
    ~RefusingSoundServer()
    {
        stopping_ = true;
        if (dropper_.joinable())
            dropper_.join();
    }
    RefusingSoundServer(const RefusingSoundServer &) = delete;
    RefusingSoundServer &operator=(const RefusingSoundServer &) = delete;

    bool listening() const { return server_.listening(); }

private:
    SilentSoundServer server_;
    std::atomic<bool> stopping_ = false;
    std::thread dropper_;
};

TEST_F(MusicPlayerTest, TriesAgainAndAgainWithoutPilingUpThreads)
{
    RefusingSoundServer server(dir / "refusing-server");
    ASSERT_TRUE(server.listening());
    // The server's own thread belongs to the test.
    const std::size_t threadsBefore = threadcount::now();
    std::vector<trimora::SoundDeviceNews> news;
    {
        MusicPlayer player([&news](trimora::SoundDeviceNews item) { news.push_back(item); });
        player.setUrl(TONE_MP3);
        // Each try ends waiting for the next one; whatever a failed try left behind shows by
        // the last of them.
        constexpr int tries = 8;
        for (int i = 0; i < tries; ++i) {
            ASSERT_TRUE(player.waitWhile(State::Opening, patience)) << "try " << i;
            ASSERT_TRUE(player.waitWhile(State::Waiting, patience)) << "try " << i;
        }
        ASSERT_TRUE(player.waitWhile(State::Opening, patience));
        // It neither plays nor gives up.
        EXPECT_NE(player.state(), State::Playing);
        EXPECT_NE(player.state(), State::Stopped);
        // The player's own thread, and nothing of its tries.
        EXPECT_LE(threadcount::now(), threadsBefore + 1);
        EXPECT_EQ(news, std::vector{trimora::SoundDeviceNews::Missing});
    }
    EXPECT_TRUE(threadcount::waitFor(threadsBefore, patience));
    EXPECT_TRUE(heard().silent);
}

TEST_F(MusicPlayerTest, APlayerLetGoWhileAnotherHeldTheDeviceNeverOpensIt)
{
    inRealTime();
    MusicPlayer first;
    ASSERT_NO_FATAL_FAILURE(playForGood(first));

    // The disk driver makes its file when a device opens: the second player's would be this.
    const fs::path secondDevice = dir / "second.raw";
    setenv("SDL_DISKAUDIOFILE", secondDevice.c_str(), 1);
    {
        MusicPlayer second;
        second.setUrl(TONE_MP3);
        // It waits for the first one to let go of the sound device.
        EXPECT_FALSE(second.waitWhile(State::Opening, 300ms));
    }
    first.setUrl({});

    EXPECT_TRUE(threadcount::waitFor(baselineThreads, patience));
    EXPECT_FALSE(fs::exists(secondDevice));
}

TEST_F(MusicPlayerTest, StopsAndClosesTheDeviceWhenDestroyedWhilePlaying)
{
    inRealTime();
    {
        MusicPlayer player;
        ASSERT_NO_FATAL_FAILURE(playForGood(player));
        std::this_thread::sleep_for(200ms); // a few buffers of music reach the file
    }
    EXPECT_TRUE(threadcount::waitFor(baselineThreads, patience));

    const auto written = fs::file_size(output);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fs::file_size(output), written);
    EXPECT_FALSE(heard().silent);
}

TEST_F(MusicPlayerTest, ANewFileReplacesThePlayingOne)
{
    inRealTime();
    MusicPlayer player;
    ASSERT_NO_FATAL_FAILURE(playForGood(player));

    player.setUrl((dir / "missing.mp3").string());
    EXPECT_TRUE(player.waitWhile(State::Opening, patience));
    EXPECT_EQ(player.state(), State::Stopped);

    const auto written = fs::file_size(output);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fs::file_size(output), written);
}

} // namespace
