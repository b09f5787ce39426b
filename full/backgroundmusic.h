#pragma once

#include <QString>

namespace trimora::full {

// The music player the full edition's window hosts, as start-up uses it: it
// starts playing by itself once given a file, and never reports trouble.
class BackgroundMusic
{
public:
    virtual ~BackgroundMusic() = default;

    // 0 to 100; set before the file, so that the music is never heard louder.
    virtual void setVolume(int volume) = 0;
    virtual void setUrl(const QString &path) = 0;
    virtual void setPlayCount(int count) = 0;
};

} // namespace trimora::full
