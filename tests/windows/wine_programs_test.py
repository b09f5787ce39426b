#!/usr/bin/env python3
"""Starts a Windows program of Trimora, as laid out for users, under Wine in
an X server of its own, and checks what a Windows user would meet: the
window at the size of the Linux build, a move answered by the computer, the
occupied-cell box below the board, the picture swap of the plain edition, the
error of a missing picture, and the end.

Usage: wine_programs_test.py DEPLOYED_FOLDER WINE_PREFIX SAMPLE_PICT CASE

DEPLOYED_FOLDER is the unpacked zip's folder, with both programs; each case
copies it away, so that nothing but the folder itself can serve it.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The shared helpers, imported without leaving compiled files in the source
# tree.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import forms  # noqa: E402
from x11session import (check, check_board_in_view, click,  # noqa: E402
                        grab, ProgramRun, run_case, settled, wait_for)

WINE_RUN = os.path.join(HERE, "..", "support", "wine-run")
WINESERVER = "/usr/lib/wine/wineserver"

# Each program's form, in pixels as on Linux.
FORMS = {"trimoraplus": forms.load("full"), "trimora": forms.load("plain")}
# The plain edition's Picture1, inside its sunken border.
PICTURE1 = forms.inset(FORMS["trimora"].rect("Picture1"), 2)


def cell_face(form, row, column):
    """The middle of a cell's face, clear of its border and of the focus
    frame."""
    return forms.inset(form.cell(row, column), 10)


class Run(ProgramRun):
    def __init__(self, deployed, prefix, edition, display):
        self.root = tempfile.mkdtemp(prefix="trimora-wine-")
        self.folder = os.path.join(self.root, "trimora")
        shutil.copytree(deployed, self.folder)
        self.prefix = prefix
        self.program = os.path.join(self.folder, edition + ".exe")
        # Nothing on the DLL path: the program finds what it needs beside
        # itself.
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("QT_", "WINEPATH", "SDL_"))}
        # Wine names on standard error each DLL it loads, and from where.
        self.env.update(DISPLAY=display, WINEDEBUG="-all,+loaddll")
        self.process = None

    def start(self):
        self.launch([WINE_RUN, self.prefix, "-", "--", self.program],
                    self.folder)

    def cleanup(self):
        self.stop()
        # The next test of this prefix must not meet a Wine server still
        # going down.
        for how in ("-k", "-w"):
            subprocess.run([WINESERVER, how],
                           env=dict(self.env, WINEPREFIX=self.prefix),
                           stderr=subprocess.DEVNULL)
        shutil.rmtree(self.root, ignore_errors=True)


def loaded_style(run, err):
    """The style plugin from the program's own styles folder that Wine
    loaded, or None: without it Qt falls back to its plain Windows style
    unseen."""
    folder = "z:" + os.path.join(run.folder, "styles").replace("/", "\\")
    shipped = {name.lower() for name in os.listdir(
        os.path.join(run.folder, "styles"))}
    for path in re.findall(r'Loaded L"([^"]+)"', err):
        path = path.replace("\\\\", "\\").lower()
        where, _, name = path.rpartition("\\")
        if where == folder.lower() and name in shipped:
            return name
    return None


def seen(x):
    """The windows a user can see: Wine maps helper windows of its own, one
    pixel wide and untitled, that no user ever meets."""
    return [w for w in x.shown_windows() if w[1] or (w[2], w[3]) != (1, 1)]


def windows_titled(x, title):
    return [w for w in seen(x) if w[1] == title]


def others(x, window):
    return [w for w in seen(x) if w[0] != window]


def game_window(x, edition, run):
    window, _, width, height = wait_for(
        lambda: windows_titled(x, "Trimora"), "the window")[0]
    expected = FORMS[edition].client
    check((width, height) == expected,
          "client area %dx%d, expected %dx%d" % ((width, height) + expected))
    return window


def plays(x, run, edition, window):
    """A move answered with an "O", the occupied-cell box on the same cell,
    and a normal end once the window is closed."""
    form = FORMS[edition]
    faces = [cell_face(form, row, column)
             for row in (1, 2, 3) for column in (1, 2, 3)]
    before = [settled(run.env, window, face) for face in faces]
    click(run.env, window, faces[0][0] + 13, faces[0][1] + 13)

    def answered():
        now = [grab(run.env, window, face) for face in faces]
        changed = [i for i in range(9) if now[i] != before[i]]
        return changed if 0 in changed and len(changed) == 2 else None
    changed = wait_for(answered,
                       "an X on p11 and the computer's O on another cell")
    check(not others(x, window), "a window besides the game's after a move")
    print("the computer answered on cell %d" % (changed[1] + 1))

    click(run.env, window, faces[0][0] + 13, faces[0][1] + 13)
    box = wait_for(lambda: others(x, window), "the occupied-cell box")[0]
    check_board_in_view(x, box[0], window, form.board())
    x.close(box[0])
    wait_for(lambda: not others(x, window), "the box to close")
    x.close(window)
    status, err = run.finish()
    check(status == 0,
          "exit status %d after closing, stderr: %s" % (status, err))
    style = loaded_style(run, err)
    check(style is not None, "no style plugin loaded from the styles folder")
    print("the Windows style came from styles\\%s" % style)


def case_trimoraplus_plays(x, run):
    run.start()
    plays(x, run, "trimoraplus", game_window(x, "trimoraplus", run))


def case_trimoraplus_no_picture(x, run):
    os.remove(os.path.join(run.folder, "jpg", "1.jpg"))
    run.start()
    box = wait_for(lambda: windows_titled(x, "trimoraplus"),
                   "the error box")[0]
    check(not windows_titled(x, "Trimora"), "the game window showed")
    x.close(box[0])
    status, err = run.finish()
    check(status == 1,
          "exit status %d without the picture, stderr: %s" % (status, err))
    check("1.jpg" in err, "standard error does not name the picture: %r" % err)


def as_windows_11(run, program):
    """Wine tells the program that it runs on Windows 11 (the others keep
    Wine's Windows 10), whose own look Qt 6.7 and later then draws with its
    Windows 11 style."""
    subprocess.run([WINE_RUN, run.prefix, "-", "--", "reg", "add",
                    "HKCU\\Software\\Wine\\AppDefaults\\" + program,
                    "/v", "Version", "/d", "win11", "/f"],
                   env=run.env, check=True, capture_output=True)


def case_trimora_plays(x, run):
    as_windows_11(run, "trimora.exe")
    pict = os.path.join(run.prefix, "drive_c", "pict")
    shutil.rmtree(pict, ignore_errors=True)
    shutil.copytree(run.samples, pict)
    try:
        run.start()
        window = game_window(x, "trimora", run)
        shown = settled(run.env, window, PICTURE1)
        check(len(set(shown)) > 16, "no picture in Picture1")
        click(run.env, window, PICTURE1[0] + 40, PICTURE1[1] + 50)
        wait_for(lambda: grab(run.env, window, PICTURE1) != shown,
                 "bmw2.bmp in Picture1")
        plays(x, run, "trimora", window)
    finally:
        shutil.rmtree(pict, ignore_errors=True)


CASES = {
    "trimoraplus_plays": ("trimoraplus", case_trimoraplus_plays),
    "trimoraplus_no_picture": ("trimoraplus", case_trimoraplus_no_picture),
    "trimora_plays": ("trimora", case_trimora_plays),
}


def main():
    deployed, prefix, samples, name = sys.argv[1:5]
    edition, case = CASES[name]

    def make_run(display):
        run = Run(deployed, prefix, edition, display)
        run.samples = samples
        return run
    run_case(case, make_run, name)


if __name__ == "__main__":
    main()
