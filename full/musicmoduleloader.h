#pragma once

#include "backgroundmusic.h"
#include "musicmodule.h"

#include <QString>

#include <mutex>
#include <thread>

namespace trimora::full {

// The program's music: the player module beside the program, loaded on a
// thread of its own once start() is called, so that neither the sound
// libraries nor the sound device hold up the window's first frame. What
// start-up asked for before then is handed on as soon as the player exists.
// A missing or broken module means silence, like any other trouble with music,
// and one line on standard error that names the module and what is wrong.
class MusicModuleLoader : public BackgroundMusic
{
public:
    // modulePath: the module's file, suffix and all
    explicit MusicModuleLoader(QString modulePath);
    ~MusicModuleLoader() override;

    void setVolume(int volume) override;
    void setUrl(const QString &path) override;
    void setPlayCount(int count) override;

    // Loads the module and plays what was asked for; returns at once.
    void start();

private:
    // The module's functions, typed as its header declares them.
    struct Api
    {
        decltype(&trimora_music_create) create = nullptr;
        decltype(&trimora_music_destroy) destroy = nullptr;
        decltype(&trimora_music_set_url) setUrl = nullptr;
        decltype(&trimora_music_set_volume) setVolume = nullptr;
        decltype(&trimora_music_set_play_count) setPlayCount = nullptr;
    };
    void load();
    void forward();

    const QString modulePath_;
    std::mutex mutex_;
    std::thread loader_;
    Api api_;
    void *player_ = nullptr; // set once the module is loaded
    QString url_;
    int volume_ = 0;
    int playCount_ = 0;
    bool volumePending_ = false;
    bool urlPending_ = false;
    bool countPending_ = false;
};

} // namespace trimora::full
