#pragma once

#ifdef _WIN32

#include <windows.h>

#include <psapi.h>

// The working set of this process, in KiB, as Windows counts it.
namespace residentmemory {

inline PROCESS_MEMORY_COUNTERS counters()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

inline long currentKiB()
{
    return static_cast<long>(counters().WorkingSetSize / 1024);
}

inline long peakKiB()
{
    return static_cast<long>(counters().PeakWorkingSetSize / 1024);
}

// Windows keeps the peak for the life of the process.
inline bool resetPeak()
{
    return false;
}

} // namespace residentmemory

#else

#include <fstream>
#include <string>

// What the kernel says about this process's memory in /proc/self/status, in KiB;
// -1 where it says nothing.
namespace residentmemory {

inline long statusField(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// Resident memory now.
inline long currentKiB()
{
    return statusField("VmRSS");
}

// The most resident memory since the start, or since the last resetPeak().
inline long peakKiB()
{
    return statusField("VmHWM");
}

// False where the kernel does not let the peak be reset.
inline bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

} // namespace residentmemory

#endif
