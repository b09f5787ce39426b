// A loadable module with only two of the music player's functions, as one of an older make left
// beside the program might be. The program must find it unusable before it calls anything in it;
// a call would show on standard error.

#include "musicmodule.h"

#include <cstdio>

void *trimora_music_create()
{
    std::fputs("trimoraplus: the incomplete music module was called\n", stderr);
    return nullptr;
}

void trimora_music_destroy(void *) {}
