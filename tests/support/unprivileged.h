#pragma once

#ifdef _WIN32

// Windows has no permission bits that a test could set to keep a file from
// being read, so the tests of them are skipped there.
class Unprivileged
{
public:
    Unprivileged() {}
    ~Unprivileged() {}
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

    static bool bitsApply() { return false; }
    static bool available() { return false; }
};

#else

#include <sys/types.h>
#include <unistd.h>

// While it lives, files are opened as the user nobody, so that permission bits
// keep a file from being read even when the tests run as root. glibc changes
// the identity of every thread of the process; the destructor gives root back.
// Outside root nothing changes: the bits apply anyway.
class Unprivileged
{
public:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNogroup = 65534;

    Unprivileged()
    {
        if (geteuid() != 0)
            return;
        groupChanged_ = setegid(kNogroup) == 0;
        userChanged_ = seteuid(kNobody) == 0;
    }
    ~Unprivileged()
    {
        if (userChanged_ && seteuid(0) != 0)
            return;
        if (groupChanged_ && setegid(0) != 0)
            return;
    }
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

    // False only when running as root failed to change that: permission bits
    // would then mean nothing, and a test of them would prove nothing.
    static bool bitsApply() { return geteuid() != 0; }
    // Whether an Unprivileged would make them apply, tried and given back.
    static bool available()
    {
        const Unprivileged probe;
        return bitsApply();
    }

private:
    bool groupChanged_ = false;
    bool userChanged_ = false;
};

#endif
