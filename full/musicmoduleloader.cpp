#include "musicmoduleloader.h"

#include <QFile>
#include <QLibrary>

namespace trimora {

MusicModuleLoader::MusicModuleLoader(QString modulePath) : modulePath_(std::move(modulePath)) {}

MusicModuleLoader::~MusicModuleLoader()
{
    if (loader_.joinable())
        loader_.join();
    if (player_)
        api_.destroy(player_);
    // The module stays loaded: a player may leave a thread closing the sound
    // device for a moment after it is gone.
}

void MusicModuleLoader::setUrl(const QString &path)
{
    const std::lock_guard lock(mutex_);
    url_ = path;
    urlPending_ = true;
    forward();
}

void MusicModuleLoader::setPlayCount(int count)
{
    const std::lock_guard lock(mutex_);
    playCount_ = count;
    countPending_ = true;
    forward();
}

void MusicModuleLoader::start()
{
    if (!loader_.joinable() && !player_)
        loader_ = std::thread(&MusicModuleLoader::load, this);
}

void MusicModuleLoader::load()
{
    QLibrary module(modulePath_);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    Api api;
    api.create = reinterpret_cast<decltype(api.create)>(module.resolve("trimora_music_create"));
    api.destroy = reinterpret_cast<decltype(api.destroy)>(module.resolve("trimora_music_destroy"));
    api.setUrl = reinterpret_cast<decltype(api.setUrl)>(module.resolve("trimora_music_set_url"));
    api.setPlayCount = reinterpret_cast<decltype(api.setPlayCount)>(
        module.resolve("trimora_music_set_play_count"));
    if (!api.create || !api.destroy || !api.setUrl || !api.setPlayCount)
        return;

    void *player = api.create();
    const std::lock_guard lock(mutex_);
    api_ = api;
    player_ = player;
    forward();
}

// Hands on what start-up asked for, in the order it asked: the file first.
void MusicModuleLoader::forward()
{
    if (!player_)
        return;
    if (urlPending_) {
        api_.setUrl(player_, QFile::encodeName(url_).constData());
        urlPending_ = false;
    }
    if (countPending_) {
        api_.setPlayCount(player_, playCount_);
        countPending_ = false;
    }
}

} // namespace trimora
