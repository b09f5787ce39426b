#!/usr/bin/env python3
"""Writes THIRD-PARTY-NOTICES.txt for the Windows folder: each library that
ships beside the programs, its version, its licence with the licence's text,
and the exact source it was built from (Debian's source package and version).
Stops with an error when a program or DLL in the folder belongs to no
component below, so that nothing new ships without its notice.

Usage: notices.py --folder STAGE --deps PREFIX... --compiler CXX
                  --runtime DLL... --out FILE

Each PREFIX is a folder that scripts/lib/windows-deps built; its
licences/.complete names its source packages ("name=version" a line) and
licences/<name>/ holds their licence files. The runtime DLLs come from the
MinGW packages of this machine, whose Debian copyright files are installed.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys

# What ships and under which licence; "texts" are paths inside the source's
# licence folder (built here) or absolute (the machine's own packages).
COMPONENTS = [
    {"name": "Qt Base (Core, Gui, Widgets; the Windows platform, JPEG and "
             "style plugins)",
     "source": "qt6-base",
     "files": ["Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "qwindows.dll",
               "qjpeg.dll", "qwindowsvistastyle.dll",
               "qmodernwindowsstyle.dll"],
     "licence": "GNU Lesser General Public License v3 (LGPL-3.0-only); the "
                "LGPL-3.0 adds permissions to the GNU General Public License "
                "v3, so both texts follow",
     "texts": ["LICENSES/LGPL-3.0-only.txt", "LICENSES/GPL-3.0-only.txt"]},
    {"name": "SDL (Simple DirectMedia Layer) 2",
     "source": "libsdl2",
     "files": ["SDL2.dll"],
     "licence": "zlib licence (Zlib)",
     "texts": ["LICENSE.txt"]},
    {"name": "mpg123's decoder library, libmpg123",
     "source": "mpg123",
     "files": ["libmpg123.dll"],
     "licence": "GNU Lesser General Public License v2.1 (LGPL-2.1-only)",
     "texts": ["COPYING"]},
    {"name": "GCC's runtime libraries (libstdc++, libgcc, libssp) for "
             "MinGW-w64",
     "runtime": "libstdc++-6.dll",
     "files": ["libstdc++-6.dll", "libgcc_s_seh-1.dll", "libssp-0.dll"],
     "licence": "GNU General Public License v3 or later with the GCC Runtime "
                "Library Exception 3.1 (GPL-3.0-or-later WITH "
                "GCC-exception-3.1); the exception's text is in Debian's "
                "copyright file below",
     "texts": ["/usr/share/common-licenses/GPL-3"]},
    {"name": "MinGW-w64's POSIX threads library, winpthreads",
     "runtime": "libwinpthread-1.dll",
     "files": ["libwinpthread-1.dll"],
     "licence": "MIT licence and ZPL-2.1 (Zope Public License), as Debian's "
                "copyright file below gives them for "
                "mingw-w64-libraries/winpthreads",
     "texts": []},
]

# Trimora's own files, under LICENSE.txt.
OURS = {"trimoraplus.exe", "trimora.exe", "trimoraplus-music.dll"}

# Code that Qt Base bundles for other systems or for parts not shipped here:
# other platforms' plugins, D-Bus, networking, the test library, build tools.
QT_NOT_SHIPPED = ("cmake/", "util/", "src/3rdparty/android",
                  "src/3rdparty/gradle", "src/3rdparty/libpsl",
                  "src/3rdparty/wasm", "src/3rdparty/xcb",
                  "src/3rdparty/forkfd", "src/corelib/kernel", "src/dbus",
                  "src/network", "src/plugins/platforms/cocoa",
                  "src/testlib")
# Bundled code that Qt builds only with a feature of Gui: Vulkan where its
# headers are; the text shaper and the Markdown reader only when not
# switched off.
QT_BY_FEATURE = {"src/3rdparty/VulkanMemoryAllocator/": "vulkan",
                 "src/gui/vulkan/": "vulkan",
                 "src/3rdparty/harfbuzz-ng/": "harfbuzz",
                 "src/3rdparty/md4c/": "textmarkdownreader"}

SNAPSHOT = "https://snapshot.debian.org/package/{0}/{1}/"


def upstream(version):
    """6.4.2+dfsg-10 -> 6.4.2: the upstream part of a Debian version."""
    version = version.split(":", 1)[-1]
    version = version.rsplit("-", 1)[0] if "-" in version else version
    return re.split(r"[+~]", version, maxsplit=1)[0]


def sources_of(prefixes):
    """Source package -> (version, licence folder) of the prefixes built
    here."""
    sources = {}
    for prefix in prefixes:
        stamp = os.path.join(prefix, "licences", ".complete")
        with open(stamp, encoding="utf-8") as lines:
            for line in lines.read().split():
                name, version = line.split("=", 1)
                sources[name] = (version,
                                 os.path.join(prefix, "licences", name))
    return sources


def debian_release():
    """The release of the machine that built the libraries, such as
    Debian 13: its apt-get source has exactly those versions."""
    try:
        with open("/etc/os-release", encoding="utf-8") as release:
            fields = dict(line.rstrip("\n").split("=", 1)
                          for line in release if "=" in line)
    except OSError:
        return "Debian"
    number = fields.get("VERSION_ID", "").strip('"')
    return "Debian " + number if number else "Debian"


def dpkg_query(fields, package):
    return subprocess.run(["dpkg-query", "-W", "-f=" + fields, package],
                          capture_output=True, text=True, check=True).stdout


def runtime_source(dll_path):
    """The machine's package holding a runtime DLL: its source, version and
    copyright file."""
    owner = subprocess.run(["dpkg", "-S", os.path.realpath(dll_path)],
                           capture_output=True, text=True,
                           check=True).stdout.split(":", 1)[0].strip()
    name, version = dpkg_query("${source:Package} ${source:Version}",
                               owner).split()
    # GCC's runtime comes from gcc-mingw-w64, which builds it from Debian's
    # GCC source.
    built_using = re.findall(r"([a-z0-9.+-]+) \(= ([^)]+)\)",
                             dpkg_query("${Built-Using}", owner))
    return (name, version, built_using,
            os.path.realpath("/usr/share/doc/%s/copyright" % owner))


def qt_features_off(prefixes):
    """The features of QT_BY_FEATURE that the Qt built here has switched
    off."""
    for prefix in prefixes:
        config = os.path.join(prefix, "include", "QtGui", "qtgui-config.h")
        if os.path.exists(config):
            with open(config, encoding="utf-8") as header:
                text = header.read()
            return {feature for feature in QT_BY_FEATURE.values()
                    if re.search(r"QT_FEATURE_%s\s+1\b" % feature,
                                 text) is None}
    return set()  # cannot tell: list them all rather than leave one out


def qt_bundled(licences, features_off):
    """What Qt Base's sources record of the code they bundle, for the parts
    shipped."""
    bundled = []
    for record in sorted(glob.glob(os.path.join(licences, "**",
                                                "qt_attribution.json"),
                                   recursive=True)):
        where = os.path.relpath(os.path.dirname(record),
                                licences).replace(os.sep, "/") + "/"
        if where.startswith(QT_NOT_SHIPPED) or any(
                where.startswith(folder) and feature in features_off
                for folder, feature in QT_BY_FEATURE.items()):
            continue
        with open(record, encoding="utf-8") as text:
            entries = json.loads(text.read(), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            licence_file = entry.get("LicenseFile")
            path = os.path.normpath(os.path.join(os.path.dirname(record),
                                                 licence_file)) \
                if licence_file else None
            bundled.append({"name": entry.get("Name", "?"),
                            "version": entry.get("Version"),
                            "licence": entry.get("LicenseId")
                            or entry.get("License")
                            or "see Debian's copyright file",
                            "where": where,
                            "text": path if path and os.path.isfile(path)
                            else None})
    return bundled


def read(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        return text.read().rstrip() + "\n"


def common_licences(text):
    return re.findall(
        r"/usr/share/common-licenses/([A-Za-z0-9.+-]*[A-Za-z0-9+])", text)


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--folder", required=True)
    arguments.add_argument("--deps", nargs="+", required=True)
    arguments.add_argument("--compiler", required=True)
    arguments.add_argument("--runtime", nargs="+", required=True)
    arguments.add_argument("--out", required=True)
    options = arguments.parse_args()

    shipped = {}
    for directory, _, names in os.walk(options.folder):
        for name in names:
            if name.lower().endswith((".dll", ".exe")):
                shipped[name] = os.path.relpath(os.path.join(directory, name),
                                                options.folder)
    named = set(OURS).union(*(component["files"] for component in COMPONENTS))
    unnamed = sorted(set(shipped) - named)
    if unnamed:
        sys.exit("notices.py: no notice names " + ", ".join(unnamed))

    sources = sources_of(options.deps)
    runtime = {os.path.basename(path): path for path in options.runtime}
    compiler = subprocess.run([options.compiler, "--version"],
                              capture_output=True, text=True,
                              check=True).stdout.splitlines()[0]

    title = "Trimora for Windows: third-party notices"
    out = [title, "=" * len(title), "",
           "Trimora itself (trimoraplus.exe, trimora.exe, "
           "trimoraplus-music.dll) is under the MIT licence, in LICENSE.txt. "
           "Beside it ship the libraries below, each under its own licence. "
           "Each was built from the Debian source package named with it, at "
           "the version given: that exact source can be had from "
           + SNAPSHOT.format("NAME", "VERSION")
           + " or with \"apt-get source NAME=VERSION\" on "
           + debian_release() + ". "
           "Trimora's own source builds them with scripts/lib/windows-deps, "
           "which lists every build option.", "",
           "The programs load the libraries as separate DLLs from their own "
           "folder, so a DLL can be replaced by another build of the same "
           "library, as the GNU LGPL allows.", ""]
    texts, appendix = [], []
    for number, component in enumerate(COMPONENTS, 1):
        present = [name for name in component["files"] if name in shipped]
        if not present:
            continue
        if "source" in component:
            version, licences = sources[component["source"]]
            source = component["source"]
            copyright_file = os.path.join(licences, "debian", "copyright")
            version_line = "%s (Debian source package %s %s)" % (
                upstream(version), source, version)
        else:
            source, version, built_using, copyright_file = runtime_source(
                runtime[component["runtime"]])
            licences = "/"
            version_line = "%s (Debian source package %s %s" % (
                upstream(version), source, version)
            for other, other_version in built_using:
                version_line = ("%s (Debian source package %s %s, "
                                "built from %s %s" % (
                                    upstream(other_version), source, version,
                                    other, other_version))
            version_line += "; the programs were built with %s)" % compiler
        out += ["%d. %s" % (number, component["name"]),
                "   Version: " + version_line,
                "   Files: " + ", ".join(shipped[name].replace(os.sep, "\\")
                                         for name in present),
                "   Licence: " + component["licence"],
                "   Source: " + SNAPSHOT.format(source, version)]
        for text in component["texts"]:
            texts.append(("%s: %s" % (component["name"],
                                      os.path.basename(text)),
                          os.path.join(licences, text)))
        if source == "qt6-base":
            out.append("   Code from other projects inside Qt Base, as its "
                       "sources record it:")
            for part in qt_bundled(licences, qt_features_off(options.deps)):
                version_text = " " + part["version"] if part["version"] else ""
                out.append("   - %s%s (%s), in %s" % (
                    part["name"], version_text, part["licence"],
                    part["where"]))
                if part["text"]:
                    texts.append(("Qt Base bundles %s: %s" % (
                        part["name"], os.path.basename(part["text"])),
                        part["text"]))
        appendix.append(("Debian's copyright file of %s %s" % (
            source, version), copyright_file))
        out.append("")

    seen = set()
    body = []
    for title, path in texts + appendix:
        if (title, path) in seen:
            continue
        seen.add((title, path))
        text = read(path)
        body += ["", "-" * 78, title, "-" * 78, "", text]
    shown = set()
    included = {os.path.realpath(path) for _, path in texts}
    for _, path in appendix:
        for licence in common_licences(read(path)):
            full = "/usr/share/common-licenses/" + licence
            if licence not in shown \
                    and os.path.realpath(full) not in included \
                    and os.path.isfile(full) and not os.path.islink(full):
                shown.add(licence)
                body += ["", "-" * 78, "Debian's common licence " + licence
                         + ", named by a copyright file above", "-" * 78, "",
                         read(full)]

    out += ["The licence texts, then Debian's copyright file of each source "
            "package, follow."]
    with open(options.out, "w", encoding="utf-8", newline="\r\n") as notices:
        notices.write("\n".join(out + body))


if __name__ == "__main__":
    main()
