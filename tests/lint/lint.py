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
import subprocess
import sys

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


def shell(args):
    files = project_files(args.source, is_shell_script)
    return run([args.tool, "--severity=warning", "--external-sources",
                *map(str, files)])


def python(args):
    files = project_files(args.source, lambda p: p.suffix == ".py")
    return run([args.tool, *map(str, files)])


def answers_help(args):
    """Every command a person may run answers --help at once, and does
    nothing else: no build, no install (which a timeout would show)."""
    commands = [p for folder in ("scripts", "bench")
                for p in project_files(args.source / folder,
                                       lambda p: os.access(p, os.X_OK))]
    failed = 0
    for command in commands:
        try:
            result = subprocess.run([command, "--help"], capture_output=True,
                                    text=True, timeout=30)
        except subprocess.TimeoutExpired:
            print(f"{command} --help: still running after 30 s")
            failed = 1
            continue
        if result.returncode != 0 or not result.stdout.strip():
            print(f"{command} --help: status {result.returncode}, "
                  f"{len(result.stdout)} characters of help\n{result.stderr}")
            failed = 1
    return failed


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
    checks.add_parser("python").set_defaults(do=python)
    checks.add_parser("help").set_defaults(do=answers_help)
    args = parser.parse_args()
    code = args.do(args)
    sys.exit(code if code in (0, SKIPPED_CODE) else 1)


if __name__ == "__main__":
    main()
