"""Data files spoiled in the ways a user's folder can spoil them: the Python
side of badfiles.h, for the tests that start the real programs."""
import os
import random
import struct
import zlib

HUGE = 30000

# Spoils after which a picture loader may still show something of the file.
STILL_A_PICTURE = {"truncated_halfway", "png_named_other"}


def png(width=800, height=600):
    """A PNG of a colour gradient, made here so that no tool is needed. As
    large as the shipped picture, so that any cut the panel takes shows some
    of it."""
    reds = bytes(x * 255 // width for x in range(width))
    rows = bytearray()
    for y in range(height):
        row = bytearray(3 * width)
        row[0::3] = reds
        row[1::3] = bytes([y * 255 // height]) * width
        row[2::3] = b"\x80" * width
        rows += b"\0" + row

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


def huge_png():
    """A real PNG whose header claims HUGE x HUGE pixels, with a right CRC so
    that only the size can be the reason to refuse it."""
    data = bytearray(png(16, 16))
    at = data.index(b"IHDR")
    data[at + 4:at + 12] = struct.pack(">II", HUGE, HUGE)
    data[at + 17:at + 21] = struct.pack(">I",
                                        zlib.crc32(bytes(data[at:at + 17])))
    return bytes(data)


def huge_jpeg(jpeg):
    """The JPEG `jpeg` with its baseline frame header claiming HUGE x HUGE."""
    data = bytearray(jpeg)
    at = data.index(b"\xff\xc0")
    data[at + 5:at + 9] = struct.pack(">HH", HUGE, HUGE)
    return bytes(data)


def huge_bmp():
    """A 24-bit BMP header claiming HUGE x HUGE, followed by a few pixels."""
    pixels = b"\x80" * 4096
    info = struct.pack("<IiiHHIIiiII", 40, HUGE, HUGE, 1, 24, 0, 0, 2835,
                       2835, 0, 0)
    return (b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 14 + 40)
            + info + pixels)


def random_bytes(count=64 * 1024):
    generator = random.Random(20240501)
    return bytes(generator.getrandbits(8) for _ in range(count))


def plant(path, spoil, good, jpeg=None):
    """Puts at `path` what `spoil` makes of `good`, the file's proper bytes;
    `jpeg`, a real JPEG, is what a forged JPEG header is made from when `good`
    is not one."""
    if os.path.lexists(path):
        os.remove(path)
    if spoil == "missing":
        return
    if spoil == "directory":
        os.mkdir(path)
        return
    contents = {
        "empty": lambda: b"",
        "truncated_halfway": lambda: good[:len(good) // 2],
        "png_named_other": png,
        "text_named_other":
            lambda: "To nie jest ten plik.\nZwykły tekst.\n".encode(),
        "unreadable": lambda: good,
        "huge_jpeg": lambda: huge_jpeg(jpeg or good),
        "huge_png": huge_png,
        "huge_bmp": huge_bmp,
        "random_bytes": random_bytes,
    }[spoil]()
    with open(path, "wb") as out:
        out.write(contents)
    if spoil == "unreadable":
        os.chmod(path, 0)
