// Plays a file through the music player, for tests that watch a whole process from outside.
//
//   music_probe <file> <play count> [wait | leave-at-once | leave-when-playing |
//                                    leave-when-waiting]
//
// Prints "playing" once the music has started, or "waiting" when there is no sound device yet
// and the mode is leave-when-waiting. "wait" (the default) then stays until the music stops for
// good, through any wait for the sound device; the others return from main at once, as soon as
// the music plays, or as soon as the player waits for a device. It plays at the full edition's
// volume, and the player's news of the sound device goes to standard error, as the full
// edition's does.

#include "fullform.h"
#include "musicplayer.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using State = trimora::MusicPlayer::State;

void printDeviceNews(trimora::SoundDeviceNews news)
{
    std::fprintf(stderr, "music_probe: %s\n", trimora::describe(news));
}

// Waits until the state is `wanted` or Stopped.
State waitFor(const trimora::MusicPlayer &player, State wanted)
{
    constexpr auto forever = std::chrono::hours(24);
    for (State now = player.state(); now != wanted && now != State::Stopped; now = player.state())
        player.waitWhile(now, forever);
    return player.state();
}

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <file> <play count> [wait|leave-at-once|"
                     "leave-when-playing|leave-when-waiting]\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argc > 3 ? argv[3] : "wait";

    trimora::MusicPlayer player(printDeviceNews);
    player.setVolume(trimora::FullForm::kMusicVolume);
    player.setUrl(argv[1]);
    player.setPlayCount(std::stoi(argv[2]));
    if (mode == "leave-at-once")
        return 0;
    if (mode == "leave-when-waiting") {
        if (waitFor(player, State::Waiting) == State::Waiting)
            say("waiting");
        return 0;
    }
    if (waitFor(player, State::Playing) == State::Playing)
        say("playing");
    if (mode == "leave-when-playing")
        return 0;
    waitFor(player, State::Stopped);
    return 0;
}
