/*
 * Walks the arguments once and fills an Options from them. A recognised flag uses up the argument
 * after it as its value, and a flag not given keeps its default.
 */
#include "benchoptions.h"

#include <algorithm>
#include <cstdlib>

std::optional<Options> parseOptions(int argc, char *argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag that comes last has no value and ends in nullopt, just as an unknown word does.
        const bool hasValue = i + 1 < argc;
        if (arg == "--build" && hasValue)
            options.build = argv[++i];
        else if (arg == "--plain-program" && hasValue)
            options.plainProgram = argv[++i];
        else if (arg == "--rounds" && hasValue)
            options.rounds = std::atoi(argv[++i]);
        else if (arg == "--clicks" && hasValue)
            options.clicks = std::atoi(argv[++i]);
        else if (arg == "--settle-runs" && hasValue)
            options.settleRuns = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--hold-ms" && hasValue)
            options.holdMs = std::atoi(argv[++i]);
        else if (arg == "--shots" && hasValue)
            options.shots = argv[++i];
        else
            return std::nullopt;
    }
    return options;
}
