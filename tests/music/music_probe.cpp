// Plays a file through the music player, for tests that watch a whole process from outside.
//
//   music_probe <file> <play count> [wait | leave-at-once | leave-when-playing]
//
// Prints "playing" once the music has started. "wait" (the default) then stays until the music
// stops by itself; the other two return from main at once or as soon as the music plays.

#include "musicplayer.h"

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <file> <play count> [wait|leave-at-once|"
                     "leave-when-playing]\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argc > 3 ? argv[3] : "wait";

    trimora::MusicPlayer player;
    player.setUrl(argv[1]);
    player.setPlayCount(std::stoi(argv[2]));
    if (mode == "leave-at-once")
        return 0;

    using State = trimora::MusicPlayer::State;
    constexpr auto forever = std::chrono::hours(24);
    player.waitWhile(State::Opening, forever);
    if (player.state() == State::Playing) {
        std::puts("playing");
        std::fflush(stdout);
    }
    if (mode == "leave-when-playing")
        return 0;
    player.waitWhile(State::Playing, forever);
    return 0;
}
