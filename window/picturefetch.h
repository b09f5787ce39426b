#pragma once

#include "pictureloader.h"

#include <QImage>
#include <QString>

#include <future>
#include <string_view>
#include <utility>

namespace trimora {

// A picture decoded on another thread, so that the caller can build its
// window meanwhile; take() waits for it and gives what loadPicture gives.
class PictureFetch
{
public:
    PictureFetch() = default;
    explicit PictureFetch(QString path);

    // The picture at path: this fetch's result when it was started for that
    // same path and not yet taken, or else the picture loaded here and now.
    // A failure's message ends with whatToDo.
    QImage take(const QString &path, QString *error, std::string_view whatToDo = {});

private:
    QString path_;
    std::future<LoadedPicture> result_;
};

} // namespace trimora
