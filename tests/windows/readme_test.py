#!/usr/bin/env python3
"""Checks the README.txt that ships in the Windows folder as Notepad shows
it: UTF-8 with a byte-order mark, Windows line ends, the Polish text first
and the English one after it, each naming the picture folder.

Usage: readme_test.py README.txt
"""
import sys

BOM = b"\xef\xbb\xbf"


def faults(raw):
    if not raw.startswith(BOM):
        return ["no UTF-8 byte-order mark: Notepad may not show the Polish "
                "letters"]
    found = []
    text = raw[len(BOM):].decode("utf-8")
    if "\n" in text.replace("\r\n", ""):
        found.append("a line end other than CRLF")
    polish = text.find("Kółko i krzyżyk")
    english = text.find("Noughts and crosses")
    if polish < 0 or english < 0:
        found.append("no Polish or no English text")
    elif polish > english:
        found.append("the English text comes before the Polish one")
    else:
        for name, part in (("Polish", text[:english]),
                           ("English", text[english:])):
            if "C:\\pict" not in part or "1.jpg" not in part:
                found.append("the %s text does not name C:\\pict and 1.jpg"
                             % name)
    return found


def main():
    with open(sys.argv[1], "rb") as readme:
        found = faults(readme.read())
    for fault in found:
        print("FAIL: README.txt: " + fault)
    if not found:
        print("PASS")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
