#!/usr/bin/env python3
"""Reads the resources back from built Windows programs: the numeric version,
the version text, the language and code page block, the name, the icon
group, and the application manifest (Windows 10 and 11, per-monitor DPI
awareness v2, the user's own rights).

Usage: program_resources_test.py VERSION DISPLAY_VERSION PROGRAM.exe...
"""
import os
import sys
import xml.etree.ElementTree as ElementTree

import pefile

WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
NS = {"asm1": "urn:schemas-microsoft-com:asm.v1",
      "asm3": "urn:schemas-microsoft-com:asm.v3",
      "compat": "urn:schemas-microsoft-com:compatibility.v1",
      "dpi2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}


def manifests(pe):
    """The texts of the program's RT_MANIFEST resources, by their id."""
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            continue
        for entry in kind.directory.entries:
            data = entry.directory.entries[0].data.struct
            found[entry.id] = pe.get_data(data.OffsetToData, data.Size)
    return found


def manifest_faults(pe):
    found = manifests(pe)
    if list(found) != [1]:
        return ["manifests %s, not one with id 1" % sorted(found)]
    root = ElementTree.fromstring(found[1])
    faults = []
    systems = [e.get("Id") for e in root.findall(".//compat:supportedOS", NS)]
    if WINDOWS_10 not in systems:
        faults.append("no supportedOS for Windows 10 and 11 (%s)" % systems)
    awareness = [e.text for e in root.findall(".//dpi2016:dpiAwareness", NS)]
    if awareness != ["PerMonitorV2"]:
        faults.append("dpiAwareness %s, not PerMonitorV2" % awareness)
    levels = [e.get("level")
              for e in root.findall(".//asm3:requestedExecutionLevel", NS)]
    if levels != ["asInvoker"]:
        faults.append("requestedExecutionLevel %s, not asInvoker" % levels)
    return faults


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
                    texts[(table.LangID.decode(), key.decode())] = \
                        value.decode()
    icons = sum(len(entry.directory.entries)
                for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries
                if entry.id == pefile.RESOURCE_TYPE["RT_ICON"])
    groups = sum(len(entry.directory.entries)
                 for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries
                 if entry.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    return (".".join(map(str, numbers)), texts, pe.is_exe(), (groups, icons),
            manifest_faults(pe))


def main():
    version, display, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = []
    for path in programs:
        name = os.path.splitext(os.path.basename(path))[0]
        numbers, texts, is_exe, icon, manifest = read(path)
        failures += ["%s: %s" % (name, fault) for fault in manifest]
        wanted = {("040904B0", "FileVersion"): display,
                  ("040904B0", "ProductVersion"): display,
                  ("040904B0", "ProductName"): name,
                  ("040904B0", "OriginalFilename"): name + ".exe"}
        if numbers != version:
            failures.append("%s: file version %s, not %s"
                            % (name, numbers, version))
        for key, value in wanted.items():
            if texts.get(key) != value:
                failures.append("%s: %s %s is %r, not %r" %
                                (name, key[0], key[1], texts.get(key), value))
        if not is_exe:
            failures.append("%s: not a program" % name)
        # The icon group: 32x32 in 2 colours, 32x32 and 16x16 in 16.
        if icon != (1, 3):
            failures.append("%s: %d icon groups of %d icons, not 1 of 3"
                            % ((name,) + icon))
        if not failures:
            print("ok: %s carries %s, \"%s\", block 040904B0, its icon group "
                  "and manifest" % (name, numbers, display))
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
