#!/usr/bin/env python3
"""Reads the headers and imports of every .exe and .dll in a Windows folder, as
a security review of it would, and fails on one that lacks any of:

- ASLR (dynamic base) with high-entropy (64-bit) addresses, and DEP;
- a base relocation table, without which Windows cannot move it anyway;
- stack protection: a call of __stack_chk_fail, imported from libssp-0.dll.

It also counts the fortified calls (__memcpy_chk and the like) each imports.
The PE format is read here directly, so no tool's own reading can hide a
missing flag. Last, it spoils copies of one shipped program, one protection
each, and checks that each copy is refused for it.

The installer, if given, is Debian's NSIS stub, built without relocations or
stack protection (makensis 3.08 cannot keep a relocation table when it grows
the stub), so of it only the header flags that makensis sets are asked: DEP
and ASLR, which take effect once a stub with relocations can be used.

Usage: pe_hardening_test.py FOLDER [INSTALLER]
"""
import os
import struct
import sys

# The toolchain's runtime, as Debian's MinGW-w64 ships it built: these have
# ASLR, DEP and relocations, but GCC's runtime and winpthreads are not built
# with the stack protector, and libssp is the stack protector's own check.
NOT_STACK_PROTECTED = {
    "libstdc++-6.dll":
        "GCC's C++ runtime, prebuilt by Debian without stack protection",
    "libgcc_s_seh-1.dll":
        "GCC's runtime, prebuilt by Debian without stack protection",
    "libwinpthread-1.dll":
        "MinGW-w64's thread library, prebuilt by Debian without it",
    "libssp-0.dll": "the stack protector's own check, which the others import",
}

IMAGE_FILE_RELOCS_STRIPPED = 0x0001
DLL_FLAGS = {
    0x0020: "high-entropy ASLR",
    0x0040: "ASLR (dynamic base)",
    0x0100: "DEP (NX compatible)",
}
PE32_PLUS = 0x20B
IMPORT_DIRECTORY, RELOCATION_DIRECTORY = 1, 5


class PeFile:
    """The parts of a 64-bit PE file that the checks need."""

    def __init__(self, path=None, data=None):
        if data is None:
            with open(path, "rb") as f:
                data = f.read()
        self.data = data
        if self.data[:2] != b"MZ":
            raise ValueError("no MZ header")
        (pe,) = struct.unpack_from("<I", self.data, 0x3C)
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.characteristics_at = pe + 22
        _, sections, _, _, _, optional_size, self.characteristics = \
            struct.unpack_from("<HHIIIHH", self.data, pe + 4)
        optional = pe + 24
        self.dll_characteristics_at = optional + 70
        self.directories_at = optional + 112
        (magic,) = struct.unpack_from("<H", self.data, optional)
        if magic != PE32_PLUS:
            raise ValueError("not a 64-bit (PE32+) image")
        (self.dll_characteristics,) = struct.unpack_from("<H", self.data,
                                                         optional + 70)
        (directories,) = struct.unpack_from("<I", self.data, optional + 108)
        self.directories = [struct.unpack_from("<II", self.data,
                                               optional + 112 + 8 * i)
                            for i in range(directories)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, address, raw_size, raw_offset = \
                struct.unpack_from("<8sIIII", self.data, table + 40 * i)
            self.sections.append(
                (name.rstrip(b"\0").decode("ascii", "replace"), address,
                 max(virtual_size, raw_size), raw_offset))

    def directory(self, index):
        return (self.directories[index] if index < len(self.directories)
                else (0, 0))

    def offset(self, rva):
        for _, address, size, raw in self.sections:
            if address <= rva < address + size:
                return rva - address + raw
        raise ValueError("address %#x is in no section" % rva)

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode(
            "ascii", "replace")

    def imports(self):
        """{dll name in lower case: [function names]}."""
        rva, size = self.directory(IMPORT_DIRECTORY)
        found = {}
        if not rva or not size:
            return found
        entry = self.offset(rva)
        while True:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII",
                                                            self.data, entry)
            if not name:
                return found
            functions = found.setdefault(self.string(name).lower(), [])
            at = self.offset(lookup or thunks)
            while True:
                (thunk,) = struct.unpack_from("<Q", self.data, at)
                if not thunk:
                    break
                if not thunk & (1 << 63):  # by name, not by ordinal
                    functions.append(self.string((thunk & 0x7FFFFFFF) + 2))
                at += 8
            entry += 20


def findings(path, data=None):
    """What a review would hold against one binary, and its fortified calls."""
    pe = PeFile(path, data)
    faults = ["no %s" % what for bit, what in DLL_FLAGS.items()
              if not pe.dll_characteristics & bit]
    if pe.characteristics & IMAGE_FILE_RELOCS_STRIPPED:
        faults.append("relocations stripped")
    _, reloc_size = pe.directory(RELOCATION_DIRECTORY)
    if not reloc_size or not any(name == ".reloc" for name, *_ in pe.sections):
        faults.append("no base relocation table")
    imports = pe.imports()
    name = os.path.basename(path).lower()
    checks = imports.get("libssp-0.dll", [])
    if name not in NOT_STACK_PROTECTED and "__stack_chk_fail" not in checks:
        faults.append("no stack protection (no __stack_chk_fail from "
                      "libssp-0.dll)")
    fortified = sorted(f for f in checks
                       if f.endswith("_chk") and f != "__stack_chk_fail")
    return faults, fortified


def spoiled_copies(path):
    """(what is taken away, the words of the finding, the spoiled bytes) for
    one program."""
    pe = PeFile(path)
    copies = []
    for bit, what in DLL_FLAGS.items():
        data = bytearray(pe.data)
        struct.pack_into("<H", data, pe.dll_characteristics_at,
                         pe.dll_characteristics & ~bit)
        copies.append((what, "no " + what, bytes(data)))
    data = bytearray(pe.data)
    struct.pack_into("<H", data, pe.characteristics_at,
                     pe.characteristics | IMAGE_FILE_RELOCS_STRIPPED)
    copies.append(("relocations", "relocations stripped", bytes(data)))
    data = bytearray(pe.data)
    struct.pack_into("<II", data,
                     pe.directories_at + 8 * RELOCATION_DIRECTORY, 0, 0)
    copies.append(("the relocation table", "no base relocation table",
                   bytes(data)))
    # The import's name, renamed in place: the program no longer calls the
    # check.
    data = pe.data.replace(b"__stack_chk_fail\0", b"__stack_chk_faiL\0")
    copies.append(("stack protection", "no stack protection", data))
    return copies


def check_spoiled(path):
    """Each protection taken away from a copy is found missing; False if one
    is not."""
    good = True
    for taken, finding, data in spoiled_copies(path):
        faults, _ = findings(path, data)
        if not any(fault.startswith(finding) for fault in faults):
            print("FAIL: %s without %s passes as %s" % (
                os.path.basename(path), taken, faults or "hardened"))
            good = False
    if good:
        print("ok: a copy of %s without any one of its protections is "
              "refused for it" %
              os.path.basename(path))
    return good


# What the installer's stub cannot have, as Debian 12 builds it.
INSTALLER_LACKS = ("relocations stripped", "no base relocation table",
                   "no stack protection")


def check_installer(path):
    faults, _ = findings(path)
    left = [fault for fault in faults if not fault.startswith(INSTALLER_LACKS)]
    if left:
        print("FAIL: %s: %s" % (os.path.basename(path), "; ".join(left)))
        return False
    print("ok: %s: DEP and the ASLR flags; as Debian's NSIS stub, it has %s" %
          (os.path.basename(path), "; ".join(faults) or "nothing missing"))
    return True


def main():
    folder = sys.argv[1]
    binaries = sorted(os.path.join(d, n) for d, _, names in os.walk(folder)
                      for n in names
                      if n.lower().endswith((".exe", ".dll")))
    if len(binaries) < 2:
        print("FAIL: %s holds no programs and DLLs" % folder)
        sys.exit(1)
    failed = False
    for path in binaries:
        shown = os.path.relpath(path, folder)
        try:
            faults, fortified = findings(path)
        except (ValueError, struct.error) as error:
            faults, fortified = [
                "cannot be read as a 64-bit PE file: %s" % error], []
        if faults:
            failed = True
            print("FAIL: %s: %s" % (shown, "; ".join(faults)))
        else:
            exempt = NOT_STACK_PROTECTED.get(os.path.basename(path).lower())
            print("ok: %s: ASLR, high-entropy ASLR, DEP, relocations, %s%s" %
                  (shown,
                   "no stack protection asked of " + exempt if exempt
                   else "stack protection",
                   ", fortified: " + " ".join(fortified) if fortified
                   else ""))
    programs = [path for path in binaries if path.lower().endswith(".exe")]
    if not programs or not check_spoiled(programs[0]):
        failed = True
    if len(sys.argv) > 2 and not check_installer(sys.argv[2]):
        failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
