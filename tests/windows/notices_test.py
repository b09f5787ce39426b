#!/usr/bin/env python3
"""Checks the licences that ship in the Windows folder: Trimora's own
LICENSE.txt, and THIRD-PARTY-NOTICES.txt naming every DLL in the folder with
its component's version, licence and source, and carrying the licence texts
that those licences ask to be given along.

Usage: notices_test.py FOLDER PROJECT_LICENSE
"""
import os
import re
import sys

# Texts that must be there in full: a heading line of each.
TEXTS = {
    "the LGPL-3.0 (Qt)": "GNU LESSER GENERAL PUBLIC LICENSE\r\n"
                         "                       Version 3",
    "the GPL-3.0 it builds on": "GNU GENERAL PUBLIC LICENSE\r\n"
                                "                       Version 3",
    "the LGPL-2.1 (mpg123)": "Version 2.1, February 1999",
    "the zlib licence (SDL)": "This software is provided 'as-is', without "
                              "any express or implied",
    "the GCC runtime exception": "GCC RUNTIME LIBRARY EXCEPTION",
}


def faults(folder, project_licence):
    found = []
    with open(project_licence, "rb") as text:
        wanted = text.read().replace(b"\n", b"\r\n")
    licence = os.path.join(folder, "LICENSE.txt")
    if not os.path.isfile(licence):
        return ["no LICENSE.txt"]
    with open(licence, "rb") as text:
        if text.read() != wanted:
            found.append("LICENSE.txt is not Trimora's LICENSE with Windows "
                         "line ends")

    with open(os.path.join(folder, "THIRD-PARTY-NOTICES.txt"), "rb") as text:
        notices = text.read().decode("utf-8")
    entries = re.split(r"\r\n(?=\d+\. )",
                       notices.split("The licence texts", 1)[0])[1:]
    named = {}
    for entry in entries:
        fields = dict(re.findall(r"^   (\w+): (.*?)\r$", entry, re.M))
        for field in ("Version", "Files", "Licence", "Source"):
            if not fields.get(field):
                found.append("notice %r has no %s"
                             % (entry.splitlines()[0], field))
        for path in fields.get("Files", "").split(", "):
            named[path.lower()] = entry.splitlines()[0]
        if not re.search(r"Debian source package \S+ \S+",
                         fields.get("Version", "")):
            found.append("notice %r names no Debian source package"
                         % entry.splitlines()[0])
    ours = {"trimoraplus.exe", "trimora.exe", "trimoraplus-music.dll"}
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.relpath(os.path.join(directory, name),
                                   folder).replace(os.sep, "\\")
            if name.lower().endswith((".dll", ".exe")) \
                    and name.lower() not in ours \
                    and path.lower() not in named:
                found.append("%s ships without a notice" % path)
    for what, heading in TEXTS.items():
        if heading not in notices:
            found.append("the notices lack %s" % what)
    if "\n" in notices.replace("\r\n", ""):
        found.append("THIRD-PARTY-NOTICES.txt has lines that Notepad would "
                     "run together")
    return found


def main():
    folder, project_licence = sys.argv[1], sys.argv[2]
    found = faults(folder, project_licence)
    for fault in found:
        print("FAIL:", fault)
    if not found:
        print("ok: LICENSE.txt, and a notice with its licence texts for "
              "every DLL shipped")
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
