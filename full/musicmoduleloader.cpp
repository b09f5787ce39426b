#include "musicmoduleloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>

namespace trimora::full {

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

void MusicModuleLoader::setVolume(int volume)
{
    const std::lock_guard lock(mutex_);
    volume_ = volume;
    volumePending_ = true;
    forward();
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

namespace {

// Looks `symbol` up unless an earlier one was missing; remembers the first one that is.
template <typename Function>
void resolveInto(QLibrary &module, const char *symbol, Function &function, const char *&missing)
{
    if (missing)
        return;
    function = reinterpret_cast<Function>(module.resolve(symbol));
    if (!function)
        missing = symbol;
}

// The name looked up is the declared function's own, so the two cannot drift apart.
#define TRIMORA_RESOLVE(module, function, into, missing)                                           \
    resolveInto<decltype(&(function))>(module, #function, into, missing)

} // namespace

void MusicModuleLoader::load()
{
    QLibrary module(modulePath_);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    Api api;
    QString trouble;
    if (!QFileInfo::exists(modulePath_)) {
        // The loader's own reason would name the other file names it tried.
        trouble = QStringLiteral("no such file");
    } else if (module.load()) {
        const char *missing = nullptr;
        TRIMORA_RESOLVE(module, trimora_music_create, api.create, missing);
        TRIMORA_RESOLVE(module, trimora_music_destroy, api.destroy, missing);
        TRIMORA_RESOLVE(module, trimora_music_set_url, api.setUrl, missing);
        TRIMORA_RESOLVE(module, trimora_music_set_play_count, api.setPlayCount, missing);
        TRIMORA_RESOLVE(module, trimora_music_set_volume, api.setVolume, missing);
        if (missing)
            trouble = QStringLiteral("it has no function %1").arg(QLatin1String(missing));
    } else {
        trouble = module.errorString();
    }
    if (!trouble.isEmpty()) {
        // The game goes on without music. No box for it, but a line for whoever wonders why
        // it is quiet: a module left behind by another version, or none at all.
        std::fprintf(stderr, "%s: no music: cannot use the music module %s: %s\n", TRIMORA_PROGRAM,
                     qUtf8Printable(QDir::toNativeSeparators(modulePath_)),
                     qUtf8Printable(trouble));
        return;
    }

    void *player = api.create();
    const std::lock_guard lock(mutex_);
    api_ = api;
    player_ = player;
    forward();
}

// Hands on what start-up asked for: the volume before the file, so that not a moment of the
// music is louder, and the file before its count.
void MusicModuleLoader::forward()
{
    if (!player_)
        return;
    if (volumePending_) {
        api_.setVolume(player_, volume_);
        volumePending_ = false;
    }
    if (urlPending_) {
        api_.setUrl(player_, QFile::encodeName(url_).constData());
        urlPending_ = false;
    }
    if (countPending_) {
        api_.setPlayCount(player_, playCount_);
        countPending_ = false;
    }
}

} // namespace trimora::full
