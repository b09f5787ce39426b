#!/usr/bin/env python3
"""Starts a build of trimora that reads its pictures from PICTURE_FOLDER, in an
X server of its own, with one of those pictures spoiled, and checks what the
user meets: a spoiled start-up picture shows as far as it decodes or ends the
program before its window, naming the path; a spoiled picture of the click
shows, or is reported in a box "Błąd", below the board, while the game goes
on; that box stands below the board in the frames of openbox and mutter too.

Usage: trimora_x11_test.py PROGRAM PICTURE_FOLDER SAMPLE_FOLDER CASE
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

# The shared helpers, imported without leaving compiled files in the source
# tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "support"))
import badfiles  # noqa: E402
import forms  # noqa: E402
from x11session import (SKIPPED, check, check_board_in_view,  # noqa: E402
                        click, grab, open_to_all, ProgramRun,
                        program_environment, run_case, settled,
                        unprivileged, wait_for, window_manager,
                        keep_screenshot)

# In pixels of the client area: the inside of Picture1's sunken border (2 px),
# the nine cells, the middle of the cell button p11 and its face, clear of its
# border and of the focus frame.
FORM = forms.load("plain")
PICTURE1 = forms.inset(FORM.rect("Picture1"), 2)
BOARD = FORM.board()
P11 = forms.middle(FORM.cell(1, 1))
P11_FACE = forms.inset(FORM.cell(1, 1), 10)


def title(env, window):
    """The window's title as UTF-8, which XFetchName cannot give for "Błąd"."""
    out = subprocess.run(["xprop", "-id", str(window), "_NET_WM_NAME"],
                         env=env, capture_output=True, text=True).stdout
    return out.split("=", 1)[1].strip().strip('"') if "=" in out else ""


class Run(ProgramRun):
    def __init__(self, program, folder, samples, display):
        self.program, self.folder, self.samples = program, folder, samples
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name in ("1.jpg", "bmw.bmp", "bmw2.bmp"):
            shutil.copy(os.path.join(samples, name),
                        os.path.join(folder, name))
        self.env = program_environment(display, QT_QPA_PLATFORM="xcb")
        self.prefix = []
        self.process = None
        self.temporary = []

    def spoil(self, name, spoil):
        with open(os.path.join(self.samples, name), "rb") as sample, \
                open(os.path.join(self.samples, "1.jpg"), "rb") as jpeg:
            badfiles.plant(os.path.join(self.folder, name), spoil,
                           sample.read(), jpeg.read())
        if spoil == "unreadable":
            prefix = unprivileged()
            if prefix is None:
                print("SKIP: running as root without setpriv: permission "
                      "bits do not apply")
                sys.exit(SKIPPED)
            # The folder itself must be open to nobody, or the case proves
            # nothing.
            readable = subprocess.run(prefix + ["test", "-r", os.path.join(
                self.folder,
                "bmw.bmp" if name != "bmw.bmp" else "1.jpg")]).returncode == 0
            if not readable:
                print("SKIP: the picture folder %s is closed to nobody"
                      % self.folder)
                sys.exit(SKIPPED)
            self.prefix = prefix

    def start(self, program=None, args=()):
        scratch = tempfile.mkdtemp(prefix="trimora-cwd-")
        self.temporary.append(scratch)
        open_to_all(scratch)
        self.launch(self.prefix + [program or self.program, *args], scratch)

    def cleanup(self):
        self.stop()
        for folder in self.temporary:
            shutil.rmtree(folder, ignore_errors=True)


def game_window(x):
    return [w[0] for w in x.shown_windows() if w[1] == "Trimora"]


def other_windows(x, window):
    return [w[0] for w in x.shown_windows() if w[0] != window]


def uniform(pixels):
    return len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3))) == 1


def plays_on(x, run, window):
    """A move of the player still lands on the board, and the window closes
    normally."""
    before = settled(run.env, window, P11_FACE)
    click(run.env, window, *P11)
    wait_for(lambda: grab(run.env, window, P11_FACE) != before, "an X on p11")
    check(not other_windows(x, window), "a message box after a move")
    x.close(window)
    status, err = run.finish()
    check(status == 0,
          "exit status %d after closing, stderr: %s" % (status, err))


def starts(x, run, program=None):
    """The window with a picture in Picture1, and a game to play."""
    run.start(program)
    window = wait_for(lambda: game_window(x), "the window")[0]
    wait_for(lambda: not uniform(settled(run.env, window, PICTURE1)),
             "a picture in Picture1")
    return window


def refused_at_start(x, run):
    started = time.monotonic()
    run.start()
    box = wait_for(lambda: [w[0] for w in x.shown_windows()
                            if w[1] == "trimora"],
                   "the error box")[0]
    seconds = time.monotonic() - started
    check(not game_window(x), "the game window showed")
    x.close(box)
    status, err = run.finish()
    expected = os.path.join(run.folder, "1.jpg")
    check(status != 0, "exit status 0 without the picture")
    check(expected in err,
          "standard error does not name %s: %r" % (expected, err))
    return seconds, [line for line in err.splitlines() if expected in line][0]


def spoiled_start(spoil):
    def case(x, run):
        run.spoil("1.jpg", spoil)
        if spoil in badfiles.STILL_A_PICTURE:
            plays_on(x, run, starts(x, run))
            print("1.jpg %s: shown as far as it decodes" % spoil)
        else:
            print("1.jpg %s: error box after %.2f s; %s"
                  % ((spoil,) + refused_at_start(x, run)))
    return case


def spoiled_click(name, spoil):
    def case(x, run):
        run.spoil(name, spoil)
        window = starts(x, run)
        shown = settled(run.env, window, PICTURE1)
        started = time.monotonic()
        click(run.env, window, PICTURE1[0] + 40, PICTURE1[1] + 50)
        if spoil in badfiles.STILL_A_PICTURE and name == "bmw2.bmp":
            wait_for(lambda: grab(run.env, window, PICTURE1) != shown,
                     "bmw2.bmp in Picture1")
            print("%s %s: shown as far as it decodes" % (name, spoil))
        elif spoil in badfiles.STILL_A_PICTURE:
            # bmw.bmp goes to p33, which shows no picture: nothing to see, no
            # box.
            time.sleep(1.0)
            check(not other_windows(x, window),
                  "a message box at a picture that loads")
            print("%s %s: loaded, no box" % (name, spoil))
        else:
            box = wait_for(lambda: other_windows(x, window), "the box")[0]
            seconds = time.monotonic() - started
            check(title(run.env, box) == "Błąd",
                  "box titled %r" % title(run.env, box))
            check_board_in_view(x, box, window, BOARD)
            x.close(box)
            wait_for(lambda: not other_windows(x, window), "the box to close")
            check(settled(run.env, window, PICTURE1) == shown,
                  "Picture1 changed")
            print("%s %s: box \"Błąd\" after %.2f s, play goes on"
                  % (name, spoil, seconds))
        plays_on(x, run, window)
    return case


def case_program_folder_with_blanks_and_polish_letters(x, run):
    # The pictures' folder is built in; where the program lies does not matter.
    folder = tempfile.mkdtemp(prefix="trimora-")
    run.temporary.append(folder)
    inner = os.path.join(folder, "Gry i zabawy", "Kółko i krzyżyk ąćęłńóśźż")
    os.makedirs(inner)
    program = os.path.join(inner, "trimora")
    shutil.copy(run.program, program)
    plays_on(x, run, starts(x, run, program))


def case_program_folder_reached_through_a_link(x, run):
    folder = tempfile.mkdtemp(prefix="trimora-")
    run.temporary.append(folder)
    os.mkdir(os.path.join(folder, "real"))
    shutil.copy(run.program, os.path.join(folder, "real", "trimora"))
    os.symlink(os.path.join(folder, "real"), os.path.join(folder, "linked"))
    plays_on(x, run, starts(x, run, os.path.join(folder, "linked", "trimora")))


def case_starts_and_swaps(x, run):
    window = starts(x, run)
    shown = settled(run.env, window, PICTURE1)
    click(run.env, window, PICTURE1[0] + 40, PICTURE1[1] + 50)
    wait_for(lambda: grab(run.env, window, PICTURE1) != shown,
             "bmw2.bmp in Picture1")
    plays_on(x, run, window)


def case_qt_options_reach_qt(x, run):
    # Qt's own options and their values pass the program's reading of its
    # command line: with no DISPLAY set only -display leads to the X server,
    # and -name becomes the window's instance name.
    display = run.env.pop("DISPLAY")
    run.start(args=["--display", display, "-name", "kolko", "-style",
                    "fusion", "-reverse"])
    window = wait_for(lambda: game_window(x), "the window")[0]
    shown_on = dict(run.env, DISPLAY=display)
    wait_for(lambda: not uniform(settled(shown_on, window, PICTURE1)),
             "a picture in Picture1")
    wm_class = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"],
                              env=shown_on, capture_output=True,
                              text=True).stdout
    check('"kolko"' in wm_class, "WM_CLASS: %s" % wm_class.strip())
    run.env = shown_on  # for the clicks of plays_on
    plays_on(x, run, window)


def box_below_board_in_a_frame(manager):
    """Under a window manager that frames windows, openbox or GNOME's mutter:
    a second click on p11, taken by the first, opens "Błąd" below the
    board, title bar included."""
    def case(x, run):
        with window_manager(run.env, manager):
            run.start()
            window = wait_for(lambda: game_window(x), "the window")[0]
            wait_for(lambda: x.framed(window), "the window in a frame")
            wait_for(lambda: not uniform(settled(run.env, window, PICTURE1)),
                     "a picture in Picture1")
            before = settled(run.env, window, P11_FACE)
            click(run.env, window, *P11)
            wait_for(lambda: grab(run.env, window, P11_FACE) != before,
                     "an X on p11")
            # A window manager may show windows of its own: the box is the
            # new one.
            shown = other_windows(x, window)
            click(run.env, window, *P11)
            box = wait_for(lambda: [w for w in other_windows(x, window)
                                    if w not in shown],
                           "the box")[0]
            check(title(run.env, box) == "Błąd",
                  "box titled %r" % title(run.env, box))
            check_board_in_view(x, box, window, BOARD)
            keep_screenshot(run.env, "trimora-box-" + manager)
            x.close(box)
            wait_for(lambda: box not in other_windows(x, window),
                     "the box to close")
        x.close(window)
        status, err = run.finish()
        check(status == 0,
              "exit status %d after closing, stderr: %s" % (status, err))
    return case


def case_no_start_picture(x, run):
    run.spoil("1.jpg", "missing")
    refused_at_start(x, run)


CASES = {
    "program_folder_with_blanks_and_polish_letters":
        case_program_folder_with_blanks_and_polish_letters,
    "program_folder_reached_through_a_link":
        case_program_folder_reached_through_a_link,
    "starts_and_swaps": case_starts_and_swaps,
    "no_start_picture": case_no_start_picture,
    "qt_options_reach_qt": case_qt_options_reach_qt,
    "box_below_board_in_a_frame": box_below_board_in_a_frame("openbox"),
    "box_below_board_in_mutter": box_below_board_in_a_frame("mutter"),
}
for spoil in ["empty", "truncated_halfway", "png_named_other", "directory",
              "unreadable", "huge_jpeg", "huge_png", "huge_bmp",
              "random_bytes"]:
    CASES["start_" + spoil] = spoiled_start(spoil)
for spoil in ["missing", "empty", "truncated_halfway", "png_named_other",
              "directory", "unreadable", "huge_jpeg", "huge_png", "huge_bmp",
              "random_bytes"]:
    CASES["click_bmw_" + spoil] = spoiled_click("bmw.bmp", spoil)
    CASES["click_bmw2_" + spoil] = spoiled_click("bmw2.bmp", spoil)


def main():
    program, folder, samples, name = sys.argv[1:5]
    run_case(CASES[name],
             lambda display: Run(program, folder, samples, display), name)


if __name__ == "__main__":
    main()
