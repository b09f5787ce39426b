"""The sources' form, checked by the tools a reviewer would run.

Each check finds its files itself, so that a new file is checked without a
new line anywhere, and fails on the first finding with the tool's own words.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

# CTest's mark of a test that had nothing to check in this build.
SKIPPED_CODE = 77
# Folders that hold no file of the project's own.
SKIPPED_FOLDERS = {".git", "node_modules", "__pycache__"}


def project_files(root, wanted):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(
            s for s in subfolders
            if s not in SKIPPED_FOLDERS and not s.startswith("build"))
        for name in sorted(files):
            path = pathlib.Path(folder, name)
            if wanted(path):
                yield path


def is_shell_script(path):
    if path.suffix == ".sh":
        return True
    if path.suffix or not os.access(path, os.X_OK):
        return False
    with open(path, "rb") as f:
        first = f.readline()
    return first.startswith(b"#!") and (b"sh" in first.split(b"/")[-1])


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    if result.stdout.strip():
        print(result.stdout, end="")
    return result.returncode


def cpp_format(args):
    files = project_files(args.source,
                          lambda p: p.suffix in {".cpp", ".h"})
    return run([args.tool, "--dry-run", "--Werror", *map(str, files)])


def tidy_cache():
    base = os.environ.get("TRIMORA_CACHE_DIR") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"),
        "trimora")
    return pathlib.Path(base, "tidy")


def tidy_key(entry, root, build, settings):
    """What clang-tidy's verdict on a unit depends on: the unit as the
    compiler sees it after preprocessing, the checks, and the tool. Paths of
    the checkout are taken out, so that another clone of the same sources
    finds the verdict too."""
    words = shlex.split(entry["command"])
    at = words.index("-o")
    del words[at:at + 2]
    words = [w for w in words if w != "-c"] + ["-E", "-P", "-o", "-"]
    seen = subprocess.run(words, cwd=entry["directory"], capture_output=True)
    if seen.returncode != 0:
        return None
    text = seen.stdout.replace(str(build).encode(), b"<build>")
    text = text.replace(str(root).encode(), b"<source>")
    unit = str(pathlib.Path(entry["file"]).resolve().relative_to(root))
    digest = hashlib.sha256(settings)
    digest.update(unit.encode() + b"\0" + text)
    return digest.hexdigest()


def cpp_tidy(args):
    """The translation units of one folder, as the build compiles them. A
    unit found clean once is not checked again while it and the checks stay
    the same (kept in the cache folder, tidy/)."""
    root = args.source.resolve()
    build = args.build.resolve()
    folder = (root / args.folder).resolve()
    with open(build / "compile_commands.json") as f:
        entries = {pathlib.Path(e["directory"], e["file"]).resolve(): e
                   for e in json.load(f)}
    units = sorted(u for u in entries if folder in u.parents)
    if not units:
        print(f"no file of {args.folder} in this build's compile commands")
        return SKIPPED_CODE
    # Headers are judged where they are the project's own, never in the
    # build tree's generated ones (moc's output).
    ours = "|".join(args.headers)
    header_filter = f"^{root}/({ours})/"
    command = [args.tool, "--quiet", f"-p={build}",
               f"--header-filter={header_filter}", "--warnings-as-errors=*"]
    version = subprocess.run([args.tool, "--version"], capture_output=True)
    settings = (version.stdout + (root / ".clang-tidy").read_bytes()
                + ours.encode())
    cache = tidy_cache()

    def check(unit):
        key = tidy_key(entries[unit], root, build, settings)
        if key and (cache / key).exists():
            return 0
        result = subprocess.run([*command, str(unit)], text=True,
                                stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
        # Its count of the warnings it kept to itself (in the libraries'
        # headers) says nothing about ours.
        said = [line for line in result.stdout.splitlines()
                if not re.fullmatch(r"\d+ warnings? generated\.", line)]
        if said:
            print("\n".join(said))
        code = result.returncode
        if code == 0 and key:
            cache.mkdir(parents=True, exist_ok=True)
            (cache / key).touch()
        return code

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        return max(pool.map(check, units))


# Info level holds the unquoted word (SC2086) that splits a path with a
# space; a sourced file is looked for beside the script that sources it.
SHELLCHECK_OPTIONS = ["--severity=info", "--external-sources",
                      "--source-path=SCRIPTDIR"]


def shell(args):
    files = project_files(args.source, is_shell_script)
    return run([args.tool, *SHELLCHECK_OPTIONS, *map(str, files)])


# Faults the shell check must find, each beside its mended line.
SHELL_FAULTS = [
    ("SC2086", 'tar -C $out -xf "$out/a.tar"',
     'tar -C "$out" -xf "$out/a.tar"'),
    ("SC2086", "rm -rf $1/build", 'rm -rf "$1/build"'),
    ("SC2046", "ls $(dirname \"$0\")", 'ls "$(dirname "$0")"'),
    ("SC2162", "read line", "read -r line"),
    ("SC1091", 'source "$(dirname "$0")/none.sh"',
     'source "$(dirname "$0")/lib.sh"'),
]


def shell_finds(args):
    """The shell check's options, tried on scripts with one known fault
    each: every fault is reported by its code, and its mended line is not."""
    failed = 0
    with tempfile.TemporaryDirectory(prefix="lint shell ") as scratch:
        folder = pathlib.Path(scratch)
        (folder / "lib.sh").write_text("# shellcheck shell=bash\nx=1\n")
        for code, faulty, mended in SHELL_FAULTS:
            for line, wanted in ((faulty, True), (mended, False)):
                script = folder / "check"
                script.write_text(f"#!/bin/bash\nout=$1 line=\n{line}\n"
                                  'echo "$out" "$line"\n')
                result = subprocess.run(
                    [args.tool, *SHELLCHECK_OPTIONS, "--format=gcc",
                     str(script)], capture_output=True, text=True)
                found = f"[{code}]" in result.stdout
                if found != wanted or (result.returncode != 0) != wanted:
                    print(f"{line!r}: {'' if found else 'no '}{code}, "
                          f"status {result.returncode}\n{result.stdout}")
                    failed = 1
    return failed


def python(args):
    files = project_files(args.source, lambda p: p.suffix == ".py")
    return run([args.tool, *map(str, files)])


# The tools that install, build, fetch or start something; while the commands
# are asked for help these are stand-ins that note their call and fail.
ACTING_TOOLS = [
    "sudo", "apt-get", "apt", "dpkg-query", "dpkg-source", "sbuild",
    "mmdebstrap", "unshare", "cmake", "ctest", "ninja", "make", "git", "tar",
    "xz", "xvfb-run", "chromium", "node", "npm", "npx", "wine", "wine64",
    "convert", "sox", "lame", "xdotool", "import", "pulseaudio", "pactl",
    "mpg123", "setsid", "nice", "mktemp",
]

# Beside the bare --help and -h, the first words each command takes, so that
# help is seen to come before any of them is acted on. Any other command is
# tried after a word of no meaning.
HELP_FORMS = {
    "scripts/play": [["full"], ["plain"], ["web"]],
    "scripts/screenshot": [["full"], ["plain", "shot.png"]],
    "scripts/install-deps": [["play"], ["test", "web", "windows"],
                             ["--release", "trixie", "--print", "test"]],
    "scripts/package-check": [["--suite", "trixie"], ["--suite"],
                              ["--suite", "sid", "--arch", "i386"]],
    "scripts/make-orig-tarball": [["out"]],
    "scripts/lib/debian-chroot": [["bookworm", "base"],
                                  ["--arch", "i386", "sid", "base"],
                                  ["bookworm", "build", "debian/control"]],
    "scripts/lib/in-chroot": [["--bind", "/tmp"], ["chroot.tar"],
                              ["--bind", "/tmp", "chroot.tar"]],
    "scripts/lib/fuzz": [["now"]],
    "scripts/lib/make-ico.py": [["out.ico"], ["out.ico", "4=icon.pam"]],
    "bench/run": [["build"], ["build", "--benchmark_filter=x"]],
    "bench/run-web": [["build-web"], ["build-web", "3"]],
    "bench/music-cpu": [["build"], ["build", "5"]],
}


def opening_comment(path):
    """What help.sh prints: the comment under the first line, unmarked."""
    lines = path.read_text().splitlines()[1:]
    text = []
    for line in lines:
        if not line.startswith("#"):
            break
        text.append(re.sub(r"^# ?", "", line) + "\n")
    return "".join(text)


def help_forms(name):
    forms = HELP_FORMS.get(name, [["anything"]])
    return ([["--help"], ["-h"]]
            + [[*words, "--help"] for words in forms]
            + [[*forms[-1], "-h"]])


def answers_help(args):
    """Every command a person may run answers --help wherever it stands
    among the arguments, and does nothing else: no tool that installs,
    builds or starts something is called (each is a stand-in that notes its
    call), and no file is left in the working, home or temporary folder."""
    source = args.source.resolve()
    commands = [p for folder in ("scripts", "bench")
                for p in project_files(source / folder,
                                       lambda p: os.access(p, os.X_OK))]
    names = {str(p.relative_to(source)) for p in commands}
    failed = 0
    for name in sorted(set(HELP_FORMS) - names):
        print(f"{name}: no such command, but forms of it are listed")
        failed = 1
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        stubs, calls = scratch / "stubs", scratch / "calls"
        stubs.mkdir()
        for tool in ACTING_TOOLS:
            stub = stubs / tool
            stub.write_text(f'#!/bin/sh\necho "{tool} $*" >>"{calls}"\n'
                            "exit 1\n")
            stub.chmod(0o755)
        for command in commands:
            name = str(command.relative_to(source))
            wanted = (opening_comment(command)
                      if is_shell_script(command) else None)
            for words in help_forms(name):
                failed |= asks_help(command, name, words, wanted,
                                    scratch, stubs, calls)
    return failed


def asks_help(command, name, words, wanted, scratch, stubs, calls):
    """Runs one form in empty folders; 0 when it printed its help alone."""
    shown = shlex.join([name, *words])
    places = [scratch / folder for folder in ("work", "home", "tmp")]
    for place in places:
        place.mkdir()
    environment = dict(os.environ, HOME=str(places[1]),
                       TMPDIR=str(places[2]),
                       PATH=f"{stubs}{os.pathsep}{os.environ['PATH']}")
    environment.pop("DISPLAY", None)
    environment.pop("WAYLAND_DISPLAY", None)
    result = subprocess.run([command, *words], capture_output=True,
                            text=True, cwd=places[0], env=environment,
                            stdin=subprocess.DEVNULL)
    faults = []
    if result.returncode != 0:
        faults.append(f"status {result.returncode}")
    if not result.stdout.strip():
        faults.append("no help printed")
    elif wanted is not None and result.stdout != wanted:
        faults.append("printed something else than its opening comment")
    if calls.exists():
        called = calls.read_text().splitlines()
        more = f" and {len(called) - 3} more" if len(called) > 3 else ""
        faults.append("called " + "; ".join(called[:3]) + more)
        calls.unlink()
    for place in places:
        left = sorted(p.name for p in place.iterdir())
        if left:
            faults.append(f"left {', '.join(left)} in {place.name}/")
        shutil.rmtree(place)
    if not faults:
        return 0
    print(f"{shown}: {'; '.join(faults)}\n{result.stdout}{result.stderr}")
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", type=pathlib.Path, required=True)
    parser.add_argument("--tool", help="the checking program (not for help)")
    checks = parser.add_subparsers(dest="check", required=True)
    checks.add_parser("format").set_defaults(do=cpp_format)
    tidy = checks.add_parser("tidy")
    tidy.add_argument("--build", type=pathlib.Path, required=True)
    tidy.add_argument("--folder", required=True)
    tidy.add_argument("--headers", nargs="+", required=True)
    tidy.add_argument("--jobs", type=int, default=1)
    tidy.set_defaults(do=cpp_tidy)
    checks.add_parser("shell").set_defaults(do=shell)
    checks.add_parser("shell-finds").set_defaults(do=shell_finds)
    checks.add_parser("python").set_defaults(do=python)
    checks.add_parser("help").set_defaults(do=answers_help)
    args = parser.parse_args()
    code = args.do(args)
    sys.exit(code if code in (0, SKIPPED_CODE) else 1)


if __name__ == "__main__":
    main()
