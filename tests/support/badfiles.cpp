/*
 * Makes picture files that are broken or misleading, first as bytes in memory, then on disk.
 * plant() turns a Spoil into either a file system state or contents to write, taking the bytes
 * from the helpers above it. The oversized headers start as a real encoded picture and have only
 * their size fields overwritten, so the rest stays well formed. oneRowBmp() is laid out by hand
 * and is not reached through plant().
 */
#include "badfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <array>
#include <random>

namespace badfiles {
namespace {

// Must fit the narrowest field it is written to, the 16-bit height and width of a JPEG frame.
constexpr quint32 kHuge = 30000;

// PNG chunks carry a CRC-32 over their type and data; a header with a wrong
// one is refused for that alone, which would hide the size check.
quint32 crc32(const char *data, qsizetype size)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // PNG's CRC starts from all ones and is inverted at the end; a reader rejects the chunk if
    // either step is left out.
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QImage sample()
{
    // The size keeps the colours in range: x * 4 ends at 252 and y * 5 at 235, both below 256.
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    return image;
}

} // namespace

const char *name(Spoil spoil)
{
    switch (spoil) {
    case Spoil::Missing:
        return "missing";
    case Spoil::Empty:
        return "empty";
    case Spoil::TruncatedHalfway:
        return "truncated halfway";
    case Spoil::OtherFormat:
        return "another format";
    case Spoil::Directory:
        return "a directory";
    case Spoil::Unreadable:
        return "no read permission";
    case Spoil::HugeJpeg:
        return "JPEG header of 30000x30000";
    case Spoil::HugePng:
        return "PNG header of 30000x30000";
    case Spoil::HugeBmp:
        return "BMP header of 30000x30000";
    case Spoil::RandomBytes:
        return "random bytes";
    }
    return "?";
}

bool stillAPicture(Spoil spoil)
{
    return spoil == Spoil::TruncatedHalfway || spoil == Spoil::OtherFormat;
}

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

QByteArray hugeHeader(const char *format)
{
    QByteArray data = encode(sample(), format);
    // Compared by content and case, so "jpg" ends in the empty array below.
    const QByteArrayView kind(format);
    if (kind == "JPG") {
        // Baseline frame header: marker, length, precision, then height and width.
        const qsizetype frame = data.indexOf(QByteArray("\xFF\xC0", 2));
        if (frame < 0)
            return {};
        // Marker 2, length 2 and precision 1 put the height 5 bytes in and the width 2 further.
        qToBigEndian<quint16>(kHuge, data.data() + frame + 5);
        qToBigEndian<quint16>(kHuge, data.data() + frame + 7);
    } else if (kind == "PNG") {
        // Signature, then IHDR: length, type, width, height, ..., CRC.
        const qsizetype ihdr = data.indexOf("IHDR");
        if (ihdr < 0)
            return {};
        qToBigEndian<quint32>(kHuge, data.data() + ihdr + 4);
        qToBigEndian<quint32>(kHuge, data.data() + ihdr + 8);
        // Must follow both size writes, since the sum covers them: 4 bytes of type and 13 of data,
        // with the CRC stored right after, at 17.
        qToBigEndian<quint32>(crc32(data.constData() + ihdr, 4 + 13), data.data() + ihdr + 17);
    } else if (kind == "BMP") {
        // File header of 14 bytes, then the info header: size, width, height.
        qToLittleEndian<qint32>(kHuge, data.data() + 18);
        qToLittleEndian<qint32>(kHuge, data.data() + 22);
    } else {
        return {};
    }
    return data;
}

QByteArray randomBytes(qsizetype count)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(20240501);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator() & 0xFF);
    return bytes;
}

QByteArray oneRowBmp()
{
    constexpr int side = kOneRowSide;
    constexpr int colours = 256;
    constexpr int fileHeader = 14;
    constexpr int infoHeader = 40;
    constexpr int pixels = fileHeader + infoHeader + colours * 4;
    // 1078 bytes before the pixels plus one row of 64 make 1142, while the header claims 5174.
    // Zero filling covers the fields not set below. A side divisible by 4 needs no row padding.
    QByteArray data(pixels + side, '\0');
    char *at = data.data();
    at[0] = 'B';
    at[1] = 'M';
    // What a whole file would hold.
    qToLittleEndian<quint32>(pixels + side * side, at + 2);
    qToLittleEndian<quint32>(pixels, at + 10);
    qToLittleEndian<quint32>(infoHeader, at + 14);
    qToLittleEndian<qint32>(side, at + 18);
    qToLittleEndian<qint32>(side, at + 22);
    qToLittleEndian<quint16>(1, at + 26); // planes
    qToLittleEndian<quint16>(8, at + 28); // bits a pixel
    qToLittleEndian<quint32>(0, at + 30); // not compressed
    qToLittleEndian<quint32>(side * side, at + 34);
    qToLittleEndian<quint32>(colours, at + 46);
    for (int i = 0; i < colours; ++i)
        for (int channel = 0; channel < 3; ++channel)
            at[fileHeader + infoHeader + 4 * i + channel] = char(i);
    for (int x = 0; x < side; ++x)
        at[pixels + x] = char(x);
    return data;
}

bool plant(const QString &path, Spoil spoil, const QByteArray &good)
{
    QByteArray contents;
    switch (spoil) {
    case Spoil::Missing:
        return !QFile::exists(path) || QFile::remove(path);
    case Spoil::Directory:
        return (!QFile::exists(path) || QFile::remove(path)) && QDir().mkpath(path);
    case Spoil::Empty:
        break;
    case Spoil::TruncatedHalfway:
        contents = good.left(good.size() / 2);
        break;
    case Spoil::OtherFormat:
        // Contents that do not decode give a null image, and so an empty file.
        contents = encode(QImage::fromData(good), "PNG");
        break;
    case Spoil::Unreadable:
        contents = good;
        break;
    case Spoil::HugeJpeg:
        contents = hugeHeader("JPG");
        break;
    case Spoil::HugePng:
        contents = hugeHeader("PNG");
        break;
    case Spoil::HugeBmp:
        contents = hugeHeader("BMP");
        break;
    case Spoil::RandomBytes:
        contents = randomBytes(qsizetype{64} * 1024);
        break;
    }
    QFile file(path);
    // Opening for writing also cuts off whatever the file held before.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return false;
    file.close();
    // The permissions go last, because a file without them could not be opened for writing above.
    return spoil != Spoil::Unreadable || file.setPermissions({});
}

} // namespace badfiles
