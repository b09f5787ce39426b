#!/usr/bin/env python3
"""Reads the version resource back from built Windows programs: the numeric
version, the version text, the language and code page block, the name, and
the icon group.

Usage: version_resource_test.py VERSION DISPLAY_VERSION PROGRAM.exe...
"""
import os
import sys

import pefile


def read(path):
    pe = pefile.PE(path)
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
               fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    texts = {}
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                for key, value in table.entries.items():
                    texts[(table.LangID.decode(), key.decode())] = value.decode()
    icons = sum(len(entry.directory.entries) for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries
                if entry.id == pefile.RESOURCE_TYPE["RT_ICON"])
    groups = sum(len(entry.directory.entries) for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries
                 if entry.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    return ".".join(map(str, numbers)), texts, pe.is_exe(), (groups, icons)


def main():
    version, display, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = []
    for path in programs:
        name = os.path.splitext(os.path.basename(path))[0]
        numbers, texts, is_exe, icon = read(path)
        wanted = {("040904B0", "FileVersion"): display,
                  ("040904B0", "ProductVersion"): display,
                  ("040904B0", "ProductName"): name,
                  ("040904B0", "OriginalFilename"): name + ".exe"}
        if numbers != version:
            failures.append("%s: file version %s, not %s" % (name, numbers, version))
        for key, value in wanted.items():
            if texts.get(key) != value:
                failures.append("%s: %s %s is %r, not %r" %
                                (name, key[0], key[1], texts.get(key), value))
        if not is_exe:
            failures.append("%s: not a program" % name)
        # The icon group: 32x32 in 2 colours, 32x32 and 16x16 in 16.
        if icon != (1, 3):
            failures.append("%s: %d icon groups of %d icons, not 1 of 3" % ((name,) + icon))
        if not failures:
            print("ok: %s carries %s, \"%s\", block 040904B0, and its icon group" %
                  (name, numbers, display))
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
