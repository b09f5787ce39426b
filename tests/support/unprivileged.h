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

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

// While it lives, files are opened as the user nobody, so that permission bits
// keep a file from being read even when the tests run as root. Root's
// supplementary groups go too: a root started through su or runuser keeps
// group 0 among them, which would still open a file of group root. glibc
// changes the identity of every thread of the process; the destructor gives
// root back. Outside root nothing changes: the bits apply anyway.
class Unprivileged
{
public:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNogroup = 65534;

    Unprivileged()
    {
        if (geteuid() != 0)
            return;
        const int count = getgroups(0, nullptr);
        if (count < 0)
            return;
        groups_.resize(count);
        if (getgroups(count, groups_.data()) != count)
            return;
        // Without a way to drop them, root stays: the tests of the bits skip
        // rather than pass or fail on what the groups allow.
        if (!groups_.empty()) {
            if (setgroups(0, nullptr) != 0)
                return;
            groupsCleared_ = true;
        }
        groupChanged_ = setegid(kNogroup) == 0;
        userChanged_ = seteuid(kNobody) == 0;
    }
    ~Unprivileged()
    {
        // The groups can only be given back once the user is root again.
        if (userChanged_ && seteuid(0) != 0)
            return;
        if (groupsCleared_ && setgroups(groups_.size(), groups_.data()) != 0)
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
    std::vector<gid_t> groups_;
    bool groupsCleared_ = false;
    bool groupChanged_ = false;
    bool userChanged_ = false;
};

#endif
