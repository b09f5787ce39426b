#pragma once

#include <optional>
#include <string>

// What bench/run asks of the start-up benchmark.
struct Options
{
    std::string build = "build";
    std::string plainProgram; // empty: <build>/bench/trimora_benchpict
    int rounds = 15;
    int clicks = 20;
    int settleRuns = 2;
    int holdMs = 2500;
    std::string shots; // folder for screenshots of the checked frames, if given
};

// The command line, or nothing where it names what is not an option.
std::optional<Options> parseOptions(int argc, char *argv[]);
