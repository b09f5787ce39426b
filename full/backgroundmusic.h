#pragma once

#include <QString>

namespace trimora {

// The music player the full edition's window hosts, as start-up uses it: it
// starts playing by itself once given a file, and never reports trouble.
class BackgroundMusic
{
public:
    virtual ~BackgroundMusic() = default;

    virtual void setUrl(const QString &path) = 0;
    virtual void setPlayCount(int count) = 0;
};

} // namespace trimora
