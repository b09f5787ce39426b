#pragma once

// The music player as a loadable module with a C interface. The full edition
// loads it only after its window is on screen: the sound libraries behind it
// are many, and linking them into the program would make every start wait
// for them before the first frame.

// The program that loads the module reads the same declarations, for the types it looks the
// functions up as: a change here that the loader does not follow fails to compile.
#if !defined(TRIMORA_MUSIC_MODULE)
#define TRIMORA_MUSIC_EXPORT
#elif defined(_WIN32)
#define TRIMORA_MUSIC_EXPORT __declspec(dllexport)
#else
#define TRIMORA_MUSIC_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// A new player; nothing plays until it is given a file. It writes a line on
// standard error when the sound device goes away and when the music plays again.
TRIMORA_MUSIC_EXPORT void *trimora_music_create();
TRIMORA_MUSIC_EXPORT void trimora_music_destroy(void *player);
// path in the file system's own encoding
TRIMORA_MUSIC_EXPORT void trimora_music_set_url(void *player, const char *path);
TRIMORA_MUSIC_EXPORT void trimora_music_set_play_count(void *player, int count);
// 0 to 100; the player starts at 100, the file as it is
TRIMORA_MUSIC_EXPORT void trimora_music_set_volume(void *player, int volume);
}
