#include "musicmodule.h"
#include "musicplayer.h"

#include <cstdio>

using trimora::MusicPlayer;

namespace {

// The one word the music ever says: the sound device went or came back. No box: the game goes
// on either way, and the terminal, when there is one, is where such news is looked for.
void printDeviceNews(trimora::SoundDeviceNews news)
{
    std::fprintf(stderr, "trimoraplus: %s\n", trimora::describe(news));
}

} // namespace

void *trimora_music_create()
{
    return new MusicPlayer(printDeviceNews);
}

void trimora_music_destroy(void *player)
{
    delete static_cast<MusicPlayer *>(player);
}

void trimora_music_set_url(void *player, const char *path)
{
    static_cast<MusicPlayer *>(player)->setUrl(path);
}

void trimora_music_set_play_count(void *player, int count)
{
    static_cast<MusicPlayer *>(player)->setPlayCount(count);
}

void trimora_music_set_volume(void *player, int volume)
{
    static_cast<MusicPlayer *>(player)->setVolume(volume);
}
