#!/usr/bin/env python3
"""Checks that a Windows program folder is complete: every DLL that a program,
module or DLL in it imports, directly or through another, is either in the
folder or part of Windows itself.

Usage: dll_imports_test.py OBJDUMP FOLDER...
"""
import os
import subprocess
import sys

# What every Windows (and Wine) has; nothing else may be taken from outside.
SYSTEM = {
    "advapi32.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll",
    "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
    "msvcrt.dll", "netapi32.dll", "ole32.dll", "oleaut32.dll",
    "opengl32.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll",
    "ws2_32.dll",
    "wtsapi32.dll", "authz.dll", "mpr.dll", "crypt32.dll", "cfgmgr32.dll",
    "d3d12.dll", "dcomp.dll", "shcore.dll",
}


def imports(objdump, path):
    out = subprocess.run([objdump, "-p", path], capture_output=True, text=True,
                         check=True).stdout
    return [line.split("DLL Name:", 1)[1].strip().lower()
            for line in out.splitlines() if "DLL Name:" in line]


def check_folder(objdump, folder):
    binaries = {}
    for directory, _, names in os.walk(folder):
        for name in names:
            if name.lower().endswith((".exe", ".dll")):
                binaries[os.path.join(directory, name)] = name.lower()
    beside = {name for path, name in binaries.items()
              if os.path.dirname(path) == folder}
    missing = []
    for path in sorted(binaries):
        for dll in imports(objdump, path):
            # The C runtime's API sets resolve to parts of Windows.
            if dll in SYSTEM or dll in beside or dll.startswith("api-ms-win-"):
                continue
            missing.append("%s imports %s"
                           % (os.path.relpath(path, folder), dll))
    return len(binaries), missing


def main():
    objdump, folders = sys.argv[1], sys.argv[2:]
    failed = False
    for folder in folders:
        count, missing = check_folder(objdump, folder)
        if count < 2:
            print("FAIL: %s holds no program and DLLs" % folder)
            failed = True
        for line in missing:
            print("FAIL: %s: %s, which is neither beside it nor part of "
                  "Windows" % (os.path.basename(folder), line))
            failed = True
        if not missing:
            print("ok: %s: the %d programs and DLLs find all they import" %
                  (os.path.basename(folder), count))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
