#pragma once

#include <QImage>
#include <QString>

#include <future>
#include <utility>

namespace trimora {

// A picture decoded on another thread, so that the caller can build its
// window meanwhile; take() waits for it and gives what loadPicture gives.
class PictureFetch
{
public:
    PictureFetch() = default;
    explicit PictureFetch(QString path);

    const QString &path() const { return path_; }
    bool started() const { return result_.valid(); }
    // Once only.
    QImage take(QString *error);

private:
    QString path_;
    std::future<std::pair<QImage, QString>> result_;
};

} // namespace trimora
