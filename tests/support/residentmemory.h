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

// What a leak grows: the bytes in use on the process's heaps, which hold what
// malloc and new hand out. Under Wine the working set moves on its own, by a
// megabyte at a time, at any moment of a long run.
inline long heldKiB()
{
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    unsigned long long busy = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return static_cast<long>(busy / 1024);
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

// What a leak grows: resident memory.
inline long heldKiB()
{
    return currentKiB();
}

} // namespace residentmemory

#endif
