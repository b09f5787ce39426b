#pragma once

#include <span>
#include <string>
#include <string_view>

namespace trimora {

// What a program says about itself in answer to --help and --version.
struct ProgramInfo
{
    std::string_view name;
    std::string_view summary; // one line: what the program is
    std::string_view version;
};

// The command line of either program, read before QApplication exists: its
// answers to --help and --version, and its refusals, need no display. Qt's
// own options (-platform NAME, -display NAME, -style STYLE, -reverse, ...)
// are let through, with their values, for QApplication to take.
class ProgramOptions
{
public:
    enum class Request { Play, Help, Version, Refused };

    // The exit status of a refused command line.
    static constexpr int badUsageStatus = 2;

    // arguments as main() has them, the program's own name first.
    explicit ProgramOptions(std::span<const char *const> arguments);

    Request request() const { return request_; }
    // Why the command line was refused, naming the argument at fault.
    const std::string &refusal() const { return refusal_; }

    // What the program says to a request, for its caller to print.
    struct Answer
    {
        enum class Stream { Out, Err };

        std::string text;
        Stream stream = Stream::Out;
        int status = 0; // the exit status
    };

    // The answer to any request but Play: help and version on standard output,
    // a refusal with the usage hint on standard error. Play has nothing to say.
    Answer answer(const ProgramInfo &program) const;

private:
    void refuse(std::string_view why, std::string_view argument);

    Request request_ = Request::Play;
    std::string refusal_;
};

} // namespace trimora
