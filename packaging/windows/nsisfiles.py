#!/usr/bin/env python3
"""Writes the installer's list of files from the folder it installs, so that
the installer and its uninstaller name exactly what ships: the macros
InstallFiles and UninstallFiles. The sample pictures (pict) are not part of
the installed folder; the installer puts them into C:\\pict itself.

Usage: nsisfiles.py STAGE OUT.nsh
"""
import os
import sys

LEFT_OUT = {"pict"}


def main():
    stage, out = sys.argv[1], sys.argv[2]
    folders, files = [], []
    for directory, dirs, names in os.walk(stage):
        dirs[:] = sorted(d for d in dirs
                         if directory != stage or d not in LEFT_OUT)
        relative = os.path.relpath(directory, stage)
        folders.append("" if relative == "."
                       else relative.replace(os.sep, "\\"))
        files.extend(os.path.join(relative, name) for name in sorted(names))
    lines = ["; Written by nsisfiles.py from the folder the installer ships.",
             "!macro InstallFiles"]
    for folder in folders:
        lines.append('    SetOutPath "$INSTDIR%s"'
                     % ("\\" + folder if folder else ""))
        for path in files:
            if os.path.dirname(path) == (folder.replace("\\", os.sep) or "."):
                lines.append('    File "${STAGE}/%s"'
                             % os.path.normpath(path).replace(os.sep, "/"))
    lines += ["    SetOutPath \"$INSTDIR\"", "!macroend", "",
              "!macro UninstallFiles"]
    for path in files:
        lines.append('    Delete "$INSTDIR\\%s"'
                     % os.path.normpath(path).replace(os.sep, "\\"))
    for folder in reversed(folders):
        if folder:
            lines.append('    RMDir "$INSTDIR\\%s"' % folder)
    lines.append("!macroend")
    with open(out, "w", encoding="utf-8") as nsh:
        nsh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
