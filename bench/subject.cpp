/*
 * Builds a Subject with no measurements yet; argv must not be empty, since its first entry is
 * checked as a file path.
 */
#include "subject.h"

#include <filesystem>
#include <utility>

Subject subject(const std::string &name, std::vector<std::string> argv, ScreenLayout layout)
{
    Subject s{name, std::move(argv), layout, {}, {}, {}, {}, {}};
    if (!std::filesystem::exists(s.argv.front()))
        s.problem = "not built (" + s.argv.front() + ")";
    return s;
}
