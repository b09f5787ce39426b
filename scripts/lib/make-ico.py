#!/usr/bin/env python3
"""Writes a Windows .ico file with palettised images (1 or 4 bits a pixel).

ImageMagick only writes true-colour icon entries, and the program's icon
group carries a 2-colour and two 16-colour images, so the file is put
together here from RGBA pixels.

Usage: make-ico.py OUT.ico BITS=IMAGE.pam [BITS=IMAGE.pam ...]
BITS is 1 (black and white) or 4 (the 16 standard colours); each IMAGE is a
PAM file (P7, RGB_ALPHA) as ImageMagick writes it. Entries keep the order
given. Each pixel takes the nearest palette colour; a pixel less than half
opaque is transparent (set in the AND mask).
"""

import struct
import sys

PALETTES = {
    1: [(0, 0, 0), (255, 255, 255)],
    4: [
        (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
        (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
        (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
        (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
    ],
}


def read_pam(path):
    """Returns (width, height, rows of (r, g, b, a) tuples, top row first)."""
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    fields = {}
    for line in data[:end].decode("ascii").splitlines()[1:-1]:
        key, _, value = line.partition(" ")
        fields[key] = value.strip()
    width, height = int(fields["WIDTH"]), int(fields["HEIGHT"])
    depth, maxval = int(fields["DEPTH"]), int(fields["MAXVAL"])
    if maxval != 255 or depth not in (3, 4):
        raise SystemExit(f"{path}: need 8-bit RGB or RGBA, got depth "
                         f"{depth} maxval {maxval}")
    pixels = data[end:]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            i = (y * width + x) * depth
            px = tuple(pixels[i:i + depth])
            row.append(px if depth == 4 else px + (255,))
        rows.append(row)
    return width, height, rows


def nearest(palette, rgb):
    return min(range(len(palette)),
               key=lambda i: sum((a - b) ** 2
                                 for a, b in zip(palette[i], rgb)))


def pack_row(values, bits):
    """Packs palette indices (or mask bits) MSB first, padded to 4 bytes."""
    per_byte = 8 // bits
    out = bytearray()
    for start in range(0, len(values), per_byte):
        byte = 0
        for j in range(per_byte):
            v = values[start + j] if start + j < len(values) else 0
            byte |= v << (8 - bits * (j + 1))
        out.append(byte)
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def icon_image(bits, width, height, rows):
    palette = PALETTES[bits]
    xor_rows, and_rows = [], []
    for row in reversed(rows):  # bitmaps are stored bottom-up
        transparent = [1 if a < 128 else 0 for (_, _, _, a) in row]
        # Transparent pixels take index 0 (black) so that XOR leaves the
        # screen alone.
        indices = [0 if t else nearest(palette, px[:3])
                   for t, px in zip(transparent, row)]
        xor_rows.append(pack_row(indices, bits))
        and_rows.append(pack_row(transparent, 1))
    xor, mask = b"".join(xor_rows), b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0,
                         len(xor) + len(mask), 0, 0, len(palette), 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0)
                       for (r, g, b) in palette)
    return header + colours + xor + mask


def main(argv):
    if {"--help", "-h"} & set(argv[1:]):
        print(__doc__)
        return
    if len(argv) < 3:
        raise SystemExit(__doc__)
    entries = []
    for spec in argv[2:]:
        bits_text, _, path = spec.partition("=")
        bits = int(bits_text)
        if bits not in PALETTES:
            raise SystemExit(f"{spec}: bits must be 1 or 4")
        width, height, rows = read_pam(path)
        entries.append((bits, width, height,
                        icon_image(bits, width, height, rows)))

    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for bits, width, height, image in entries:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 1 << bits,
                           0, 1, bits, len(image), offset)
        offset += len(image)
    for *_, image in entries:
        out += image
    with open(argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv)
