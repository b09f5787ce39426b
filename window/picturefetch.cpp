/*
 * Starts a picture loading on its own thread and hands the result over once.
 */
#include "picturefetch.h"
#include "pictureloader.h"

namespace trimora {

PictureFetch::PictureFetch(QString path)
    : path_(std::move(path)), result_(std::async(std::launch::async, [path = path_] {
          // The lambda holds its own copy of the path, so the thread never touches this object.
          QString error;
          QImage picture = loadPicture(path, &error);
          return std::pair(std::move(picture), std::move(error));
      }))
{
}

QImage PictureFetch::take(const QString &path, QString *error)
{
    if (!result_.valid() || path != path_)
        return loadPicture(path, error);
    // get() leaves the future invalid, so a second take() loads the file again.
    auto [picture, message] = result_.get();
    if (error)
        *error = std::move(message);
    return picture;
}

} // namespace trimora
