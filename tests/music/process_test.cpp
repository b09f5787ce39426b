// A process that plays music must end as it would without it: killed by SIGTERM, and with its
// own exit status when main returns, whatever the music is doing at that moment.

#include "patience.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h> // NOLINT(modernize-deprecated-headers): kill() and the POSIX signals
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The probe program (music_probe.cpp) running with its standard output on a pipe.
class Probe
{
public:
    Probe(const fs::path &file, const std::string &playCount, const std::string &mode)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string program = MUSIC_PROBE;
        std::string path = file.string();
        std::string count = playCount;
        std::string how = mode;
        char *argv[] = {program.data(), path.data(), count.data(), how.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }

    ~Probe()
    {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }

    bool started() const { return pid_ > 0; }

    // The next line that the probe prints, or "" when it prints none.
    std::string readLine()
    {
        std::string line;
        char c = 0;
        pollfd readable{out_, POLLIN, 0};
        while (poll(&readable, 1, int(std::chrono::milliseconds(patience).count())) == 1 &&
               read(out_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    void signal(int number) { kill(pid_, number); }

    // How the probe ended, or nothing when it did not end within the guard's patience.
    std::optional<int> waitForEnd()
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return {};
            std::this_thread::sleep_for(10ms);
        }
        status_ = status;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::optional<int> status_;
};

class MusicProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = freshTestFolder("probe");
        // The disk driver at the pace of a sound card: the music goes on while the test acts.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir / "heard.raw").c_str(), 1);
        unsetenv("SDL_DISKAUDIODELAY");
    }

    void TearDown() override
    {
        unsetenv("SDL_DISKAUDIOFILE");
        fs::remove_all(dir);
    }

    fs::path dir;
};

TEST_F(MusicProcessTest, EndsOnSigtermWhilePlaying)
{
    Probe probe(TONE_MP3, "10000", "wait");
    ASSERT_TRUE(probe.started());
    ASSERT_EQ(probe.readLine(), "playing");

    probe.signal(SIGTERM);
    const std::optional<int> status = probe.waitForEnd();
    ASSERT_TRUE(status) << "the probe lived on after SIGTERM";
    const int ended = status.value_or(0);
    ASSERT_TRUE(WIFSIGNALED(ended));
    EXPECT_EQ(WTERMSIG(ended), SIGTERM);
}

struct LeaveCase
{
    std::string name;
    bool stuckOpening; // the file is a named pipe that nobody writes to
    bool noDevice;     // the sound device cannot be opened: the player waits for one
    std::string mode;
    std::string printed;
};

void PrintTo(const LeaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class LeaveTest : public MusicProcessTest, public testing::WithParamInterface<LeaveCase>
{
};

TEST_P(LeaveTest, EndsNormallyWhenMainReturns)
{
    fs::path file = TONE_MP3;
    if (GetParam().stuckOpening) {
        file = dir / "cb.mp3";
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    }
    if (GetParam().noDevice)
        setenv("SDL_DISKAUDIOFILE", (dir / "no-such-folder" / "heard.raw").c_str(), 1);
    Probe probe(file, "10000", GetParam().mode);
    ASSERT_TRUE(probe.started());

    EXPECT_EQ(probe.readLine(), GetParam().printed);
    const std::optional<int> status = probe.waitForEnd();
    ASSERT_TRUE(status) << "the music kept the probe alive";
    const int ended = status.value_or(-1);
    ASSERT_TRUE(WIFEXITED(ended));
    EXPECT_EQ(WEXITSTATUS(ended), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LeaveTest,
    testing::Values(LeaveCase{"WhilePlaying", false, false, "leave-when-playing", "playing"},
                    LeaveCase{"RightAfterStarting", false, false, "leave-at-once", ""},
                    LeaveCase{"WhileOpeningIsStuck", true, false, "leave-at-once", ""},
                    LeaveCase{"WhileWaitingForADevice", false, true, "leave-when-waiting",
                              "waiting"}),
    [](const auto &info) { return info.param.name; });

} // namespace
