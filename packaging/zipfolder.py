#!/usr/bin/env python3
"""Zips a folder under its own name, the same bytes every time for the same
files: entries in name order, each dated the given day, with the same
attributes; nothing of the machine or the time of day goes in.

Usage: zipfolder.py FOLDER ZIP YYYY-MM-DD
"""
import os
import sys
import zipfile


def main():
    folder, out, day = sys.argv[1], sys.argv[2], sys.argv[3]
    stamp = tuple(int(part) for part in day.split("-")) + (0, 0, 0)
    top = os.path.basename(os.path.normpath(folder))
    paths = []
    for directory, dirs, names in os.walk(folder):
        dirs.sort()
        paths.extend(os.path.join(directory, name) for name in names)
    with zipfile.ZipFile(out + ".part", "w") as archive:
        for path in sorted(paths):
            name = (top + "/"
                    + os.path.relpath(path, folder).replace(os.sep, "/"))
            entry = zipfile.ZipInfo(name, stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            # MS-DOS: no Unix owner or mode that would differ
            entry.create_system = 0
            with open(path, "rb") as data:
                archive.writestr(entry, data.read(), compresslevel=9)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main()
