#pragma once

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
