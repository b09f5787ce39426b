/*
 * Starts a program, follows it with waitpid and /proc, and ends it when the object goes. The
 * constructor spawns it, running() collects its exit status as soon as there is one, and stop()
 * relies on running() both to poll and to reap.
 */
#include "childprocess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <stdexcept>
#include <thread>

extern char **environ;

ChildProcess::ChildProcess(const std::vector<std::string> &argv, const std::string &logPath)
{
    std::vector<char *> args;
    args.reserve(argv.size() + 1);
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    // posix_spawn finds the end of the list by this null.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // The actions run in order, so standard error joins the log that descriptor 1 already points
    // to.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);

    startedAt_ = Clock::now();
    const int error = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::~ChildProcess()
{
    stop();
}

bool ChildProcess::running()
{
    // After reaping, the system may give the pid to another process, so it must not be waited for
    // or signalled again.
    if (reaped_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        reaped_ = true;
    return !reaped_;
}

long ChildProcess::peakResidentKiB() const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

void ChildProcess::stop()
{
    if (!running())
        return;
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (running() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // SIGKILL cannot be ignored, so the blocking wait ends and leaves no zombie.
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
}
