#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A program under measurement, started with posix_spawn so that the clock can
// be read just before its exec. Its output goes to a log file.
class ChildProcess
{
public:
    using Clock = std::chrono::steady_clock;

    ChildProcess(const std::vector<std::string> &argv, const std::string &logPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; }
    Clock::time_point startedAt() const { return startedAt_; }
    bool running();
    // VmHWM from /proc/<pid>/status, in KiB; 0 once the process is gone.
    long peakResidentKiB() const;
    // SIGTERM, then SIGKILL if it has not gone within two seconds.
    void stop();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    Clock::time_point startedAt_;
};
