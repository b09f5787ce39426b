#pragma once

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QString>

// Data files spoiled in the ways a user's folder can spoil them, for tables of
// cases that put each of them where a program looks for its files.
namespace badfiles {

enum class Spoil {
    Missing,
    Empty,
    TruncatedHalfway,
    // A picture of another format under the name: a PNG named .jpg or .bmp.
    OtherFormat,
    Directory,
    Unreadable,
    // A real picture whose header claims 30000 x 30000 pixels, in each format
    // a picture loader tells by content.
    HugeJpeg,
    HugePng,
    HugeBmp,
    RandomBytes,
};

const char *name(Spoil spoil);

// Whether a picture loader may still show something of the file: the picture
// under another name, or the part of it before the cut.
bool stillAPicture(Spoil spoil);

QByteArray encode(const QImage &image, const char *format);
// A small picture of `format` ("JPG", "PNG" or "BMP") whose header says it is
// 30000 x 30000 pixels: about 3.4 GB once decoded.
QByteArray hugeHeader(const char *format);
QByteArray randomBytes(qsizetype count);

// The side of oneRowBmp's picture.
inline constexpr int kOneRowSide = 64;
// An 8-bit BMP whose header says kOneRowSide pixels square, with a colour
// table of 256 greys, but whose pixel data end after the first row stored
// (the bottom one, BMP storing rows bottom up): pixel x of it has index x.
QByteArray oneRowBmp();

// Puts at `path` what `spoil` makes of `good`, the proper contents of the
// file. For Unreadable the file gets no permission bits at all; reading it as
// root takes Unprivileged. False when the file system refused.
bool plant(const QString &path, Spoil spoil, const QByteArray &good);

} // namespace badfiles

Q_DECLARE_METATYPE(badfiles::Spoil)
