#pragma once

#include "backgroundmusic.h"

#include <QStringList>

// Keeps every call start-up makes on the music, in order.
class RecordingMusic : public trimora::full::BackgroundMusic
{
public:
    void setVolume(int volume) override { calls << QStringLiteral("setVolume %1").arg(volume); }
    void setUrl(const QString &path) override { calls << QStringLiteral("setUrl ") + path; }
    void setPlayCount(int count) override { calls << QStringLiteral("setPlayCount %1").arg(count); }

    QStringList calls;
};
