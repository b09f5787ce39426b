#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

// An empty folder of the running test's own, named after the process and the test, so that
// tests run side by side, or the leftovers of an earlier run, never share one.
inline std::filesystem::path freshTestFolder(const std::string &kind)
{
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("trimora-" + kind + "-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
