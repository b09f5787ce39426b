"""Screenshots read as pixels, and where two of them differ."""
import subprocess


class Image:
    """RGB pixels, three bytes each, row after row."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def row(self, y, left=0, right=None):
        start = 3 * (y * self.width + left)
        return self.pixels[start:3 * (y * self.width + (
            self.width if right is None else right))]


def read_png(path):
    """The picture of a PNG file, decoded by ImageMagick."""
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    # "P6\nWIDTH HEIGHT\n255\n" and the pixels
    magic, size, depth, pixels = ppm.split(b"\n", 3)
    if magic != b"P6" or depth != b"255":
        raise AssertionError("%s is not an 8-bit RGB picture" % path)
    width, height = (int(n) for n in size.split())
    return Image(width, height, pixels)


def changed_area(a, b, region=None):
    """(x, y, width, height) around every pixel that differs between two
    pictures of one size, within region (x, y, width, height) if given;
    None where none differs."""
    if (a.width, a.height) != (b.width, b.height):
        raise AssertionError("pictures of %dx%d and %dx%d" % (
            a.width, a.height, b.width, b.height))
    left, top, width, height = region or (0, 0, a.width, a.height)
    xs, ys = [], []
    for y in range(max(top, 0), min(top + height, a.height)):
        first, second = (a.row(y, left, left + width),
                         b.row(y, left, left + width))
        if first == second:
            continue
        columns = [i // 3 for i in range(0, len(first), 3)
                   if first[i:i + 3] != second[i:i + 3]]
        xs += [columns[0], columns[-1]]
        ys.append(y)
    if not ys:
        return None
    return (left + min(xs), min(ys), max(xs) - min(xs) + 1,
            max(ys) - min(ys) + 1)
