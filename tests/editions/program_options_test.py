#!/usr/bin/env python3
"""Runs a real program with a command line of one case and no display at all,
and checks its exit status, standard output and standard error. A program
that opened a window, or only tried to, would fail here: Qt cannot reach a
display that is not there.

Usage: program_options_test.py PROGRAM NAME VERSION CASE
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "support"))
from x11session import WAIT, check, sanitizer_report  # noqa: E402


def help_text(name, status, out, err):
    lines = out.splitlines()
    check(status == 0, "exit status %d" % status)
    check(err == "", "standard error: %r" % err)
    check(lines and lines[0].startswith("Usage: %s " % name),
          "first line %r" % lines[:1])
    check(any("--help" in line for line in lines[1:]), "--help not described")
    check(any("--version" in line for line in lines[1:]),
          "--version not described")


def version_text(name, version):
    def expect(_, status, out, err):
        check(status == 0, "exit status %d" % status)
        check(err == "", "standard error: %r" % err)
        check(out == "%s %s\n" % (name, version), "standard output %r" % out)
    return expect


def refused(name, complaint):
    def expect(_, status, out, err):
        check(status == 2, "exit status %d" % status)
        check(out == "", "standard output: %r" % out)
        check(err == "%s: %s\nTry '%s --help'.\n" % (name, complaint, name),
              "standard error %r" % err)
    return expect


def cases(name, version):
    return {
        "help": (["--help"], help_text),
        "version": (["--version"], version_text(name, version)),
        # Qt's options with their values are passed over, not mistaken for
        # ours.
        "help_after_qt_options": (["-platform", "xcb", "-display", ":99",
                                   "-reverse", "--help"],
                                  help_text),
        "version_after_joined_style": (["--style=fusion", "--version"],
                                       version_text(name, version)),
        "unknown_option": (["--colour"],
                           refused(name, "unknown option '--colour'")),
        "unknown_option_before_help": (["-x", "--help"],
                                       refused(name, "unknown option '-x'")),
        "unexpected_argument": (["plansza.jpg"],
                                refused(name,
                                        "unexpected argument 'plansza.jpg'")),
        "missing_value": (["-reverse", "-platform"],
                          refused(name,
                                  "missing value for option '-platform'")),
    }


def main():
    program, name, version, case = sys.argv[1:5]
    arguments, expect = cases(name, version)[case]
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    # The X11 plugin, which gives up loudly without a display, rather than a
    # platform that would quietly draw nowhere.
    env["QT_QPA_PLATFORM"] = "xcb"
    result = subprocess.run([program] + arguments, env=env,
                            capture_output=True, text=True,
                            timeout=WAIT)
    report = sanitizer_report(result.stderr)
    check(report is None, "sanitizer report: %s\n%s" % (report, result.stderr))
    try:
        expect(name, result.returncode, result.stdout, result.stderr)
    except AssertionError:
        print("exit status %d\nstdout: %s\nstderr: %s" %
              (result.returncode, result.stdout, result.stderr),
              file=sys.stderr)
        raise
    print("PASS", case)


if __name__ == "__main__":
    main()
