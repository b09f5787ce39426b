#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <thread>

// How many threads this process has, as the kernel lists them: the player
// must not leave one behind.
namespace threadcount {

inline std::size_t now()
{
    const std::filesystem::directory_iterator tasks{"/proc/self/task"};
    return std::size_t(std::distance(begin(tasks), end(tasks)));
}

// The count to come back to once a test's players are gone. ThreadSanitizer starts a thread of
// its own with the first thread the process makes, so one is made and ended first.
inline std::size_t baseline()
{
    std::thread([] {}).join();
    return now();
}

// Waits, at most `limit`, until there are `count` threads; true when there are.
inline bool waitFor(std::size_t count, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (now() != count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace threadcount
