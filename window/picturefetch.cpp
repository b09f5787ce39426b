/*
 * Decodes a picture on a thread of its own and hands the result over once.
 */
#include "picturefetch.h"

namespace trimora {

PictureFetch::PictureFetch(QString path)
    : path_(std::move(path)),
      result_(std::async(std::launch::async, [path = path_] { return readPicture(path); }))
{
}

QImage PictureFetch::take(const QString &path, QString *error, std::string_view whatToDo)
{
    // get() below leaves the future invalid, so a second take() reads the file again.
    if (!result_.valid() || path != path_)
        return loadPicture(path, error, whatToDo);
    LoadedPicture loaded = result_.get();
    if (loaded.picture.isNull() && error)
        *error = pictureMessage(path, loaded.reason, whatToDo);
    return std::move(loaded.picture);
}

} // namespace trimora
