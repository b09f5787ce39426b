#pragma once

#include "backgroundmusic.h"
#include "musicplayer.h"

namespace trimora {

// The program's music: the SDL_mixer player behind start-up's interface.
class SdlBackgroundMusic : public BackgroundMusic
{
public:
    void setUrl(const QString &path) override;
    void setPlayCount(int count) override;

private:
    MusicPlayer player_;
};

} // namespace trimora
