#include "musicmodule.h"
#include "musicplayer.h"

using trimora::MusicPlayer;

void *trimora_music_create()
{
    return new MusicPlayer;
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
