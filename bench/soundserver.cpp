/*
 * Asks pactl and counts the lines it prints, one per stream, so a server with no streams gives 0
 * and an unanswered "pactl info" gives nothing.
 */
#include "soundserver.h"

#include <cstdio>
#include <cstdlib>

std::optional<int> soundServerStreams()
{
    if (std::system("pactl info >/dev/null 2>&1") != 0)
        return std::nullopt;
    FILE *pipe = popen("pactl list short sink-inputs 2>/dev/null", "r");
    if (!pipe)
        return std::nullopt;
    int lines = 0;
    for (int c = 0; (c = std::fgetc(pipe)) != EOF;)
        lines += c == '\n' ? 1 : 0;
    pclose(pipe);
    return lines;
}
