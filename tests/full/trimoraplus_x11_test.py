#!/usr/bin/env python3
"""Starts the real trimoraplus in an X server of its own and checks what a
user would see: its window, the box at an occupied cell below the board, in
the frames of openbox and of GNOME's mutter too, its error at a missing or
spoiled picture, its silence at spoiled music, and its end.

Usage: trimoraplus_x11_test.py PROGRAM JPG_FOLDER CASE [INCOMPLETE_MODULE]

INCOMPLETE_MODULE is a loadable module with only some of the music player's
functions, for the case that puts it in place of the music module.
"""
import os
import shutil
import signal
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
                        keep_screenshot, suppressions_for_all)

FORM = forms.load("full")
# The inside of the picture panel Picture2's thin border.
PANEL = forms.inset(FORM.rect("Picture2"), 1)
# The nine cells, and the middle of the top-left one.
BOARD = FORM.board()
FIRST_CELL = forms.middle(FORM.cell(1, 1))


class Run(ProgramRun):
    """The program copied into a fresh folder with the data files a case asks
    for; `subfolder` puts it deeper, under a name of the case's choosing."""

    def __init__(self, program, jpg, files, display, subfolder=None):
        self.root = tempfile.mkdtemp(prefix="trimoraplus-")
        self.folder = (os.path.join(self.root, subfolder) if subfolder
                       else self.root)
        os.makedirs(os.path.join(self.folder, "jpg"))
        for name in files:
            shutil.copy(os.path.join(jpg, name),
                        os.path.join(self.folder, "jpg", name))
        self.program = os.path.join(self.folder, "trimoraplus")
        shutil.copy(program, self.program)
        # The music module beside the program, so that the player meets the
        # music file.
        built = os.path.dirname(program)
        for name in os.listdir(built):
            if name.startswith("trimoraplus-music."):
                shutil.copy(os.path.join(built, name), self.folder)
        self.env = program_environment(display, SDL_AUDIODRIVER="dummy",
                                       QT_QPA_PLATFORM="xcb")
        self.prefix = []
        self.process = None

    def has_module(self):
        return any(name.startswith("trimoraplus-music.")
                   for name in os.listdir(self.folder))

    def data_file(self, name):
        return os.path.join(self.folder, "jpg", name)

    def as_nobody(self):
        """Runs the program as nobody from here on, or ends the case as skipped
        when root cannot drop to nobody."""
        prefix = unprivileged()
        if prefix is None:
            print("SKIP: running as root without setpriv: permission bits "
                  "do not apply")
            sys.exit(SKIPPED)
        self.prefix = prefix
        folder = self.folder
        while folder != os.path.dirname(self.root):
            open_to_all(folder)
            folder = os.path.dirname(folder)
        open_to_all(os.path.join(self.folder, "jpg"))
        suppressions_for_all(self.env, self.root)

    def start(self, program=None, cwd=None, args=()):
        self.launch(self.prefix + [program or self.program, *args],
                    cwd or self.folder)

    def cleanup(self):
        self.stop()
        shutil.rmtree(self.root, ignore_errors=True)


def game_window(x):
    return [w for w in x.shown_windows() if w[1] == "Trimora"]


def case_shows_and_closes(x, run):
    run.start()
    window, _, width, height = wait_for(lambda: game_window(x),
                                        "the window")[0]
    check((width, height) == FORM.client, "client area %dx%d, expected %dx%d"
          % ((width, height) + FORM.client))
    check(len(x.shown_windows()) == 1,
          "more than one window: %s" % x.shown_windows())
    # The desktop groups and names the window by the application's name.
    wm_class = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"],
                              env=run.env, capture_output=True,
                              text=True).stdout
    check('"trimoraplus"' in wm_class, "WM_CLASS: %s" % wm_class.strip())
    refused_below_board(x, run, window)
    x.close(window)
    status, err = run.finish()
    check(status == 0,
          "exit status %d after closing, stderr: %s" % (status, err))


def refused_below_board(x, run, window, screenshot=None):
    """A second click on the cell taken by the first: the refusal opens below
    the board, which stays in view, and closes."""
    empty = settled(run.env, window, BOARD)
    click(run.env, window, *FIRST_CELL)
    wait_for(lambda: grab(run.env, window, BOARD) != empty,
             "the move on the board")
    # A window manager may show windows of its own: the box is the new one.
    before = [w[0] for w in x.shown_windows()]
    click(run.env, window, *FIRST_CELL)
    box = wait_for(lambda: [w[0] for w in x.shown_windows()
                            if w[0] not in before],
                   "the box")[0]
    check_board_in_view(x, box, window, BOARD)
    if screenshot:
        keep_screenshot(run.env, screenshot)
    x.close(box)
    wait_for(lambda: box not in [w[0] for w in x.shown_windows()],
             "the box to close")


def box_below_board_in_a_frame(manager):
    # A window manager draws a title bar over each window, which Qt does not
    # know of before the box first shows: the box's must not land on the
    # board all the same. Openbox stands for any manager that frames windows;
    # mutter is GNOME's on X11.
    def case(x, run):
        with window_manager(run.env, manager):
            run.start()
            window = wait_for(lambda: game_window(x), "the window")[0][0]
            wait_for(lambda: x.framed(window), "the window in a frame")
            refused_below_board(x, run, window, "trimoraplus-box-" + manager)
        x.close(window)
        status, err = run.finish()
        check(status == 0,
              "exit status %d after closing, stderr: %s" % (status, err))
    return case


def case_qt_options_reach_qt(x, run):
    # Qt's own options and their values pass the program's reading of its
    # command line: with no DISPLAY set only -display leads to the X server,
    # and -name becomes the window's instance name.
    display = run.env.pop("DISPLAY")
    run.start(args=["-display", display, "-name", "kolko", "-style=fusion",
                    "--reverse"])
    window = wait_for(lambda: game_window(x), "the window")[0][0]
    wm_class = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"],
                              env=dict(run.env, DISPLAY=display),
                              capture_output=True, text=True).stdout
    check('"kolko"' in wm_class, "WM_CLASS: %s" % wm_class.strip())
    x.close(window)
    status, err = run.finish()
    check(status == 0,
          "exit status %d after closing, stderr: %s" % (status, err))


def case_sigterm(x, run):
    run.start()
    wait_for(lambda: game_window(x), "the window")
    run.process.send_signal(signal.SIGTERM)
    status, _ = run.finish()
    check(status == -signal.SIGTERM, "exit status %d after SIGTERM" % status)


def game_goes_on(x, run, usable_module=True):
    """The game starts whatever became of its music: the window and nothing
    else, for as long as a message box would take to appear, and it answers a
    move; then it closes normally. Returns what the program said of itself on
    standard error."""
    run.start()
    window = wait_for(lambda: game_window(x), "the window")[0]
    time.sleep(1.5)
    shown = x.shown_windows()
    check(len(shown) == 1 and shown[0][1] == "Trimora",
          "windows shown: %s" % shown)
    check(run.process.poll() is None, "the program ended")
    if usable_module and run.has_module():
        # The player was there to meet the music file, whatever it made of it.
        with open("/proc/%d/maps" % run.process.pid) as maps:
            check("trimoraplus-music." in maps.read(),
                  "the music module was never loaded")
    empty = settled(run.env, window[0], BOARD)
    click(run.env, window[0], *FIRST_CELL)
    wait_for(lambda: grab(run.env, window[0], BOARD) != empty,
             "the move on the board")
    check(len(x.shown_windows()) == 1,
          "more than one window: %s" % x.shown_windows())
    x.close(window[0])
    status, err = run.finish()
    check(status == 0,
          "exit status %d after closing, stderr: %s" % (status, err))
    return [line for line in err.splitlines()
            if line.startswith("trimoraplus:")]


def case_no_music(x, run):
    said = game_goes_on(x, run)
    check(said == [], "words about missing music: %s" % said)


def shows_picture(x, run, program=None, cwd=None):
    """The window comes up, and a click on the panel paints the picture there:
    the panel is not left blank as if nothing had been loaded."""
    run.start(program=program, cwd=cwd)
    window = wait_for(lambda: game_window(x), "the window")[0][0]
    blank = settled(run.env, window, PANEL)
    check(len(set(blank[i:i + 3] for i in range(0, len(blank), 3))) == 1,
          "the panel is not blank before any click")
    click(run.env, window, PANEL[0] + PANEL[2] // 2, PANEL[1] + PANEL[3] // 2)
    wait_for(lambda: grab(run.env, window, PANEL) != blank,
             "the picture on the panel")
    check(len(x.shown_windows()) == 1,
          "more than one window: %s" % x.shown_windows())
    x.close(window)
    status, err = run.finish()
    check(status == 0,
          "exit status %d after closing, stderr: %s" % (status, err))


def refused(x, run, cwd=None, program=None):
    """The error box naming the picture, no game window, and a failed exit.
    Returns the seconds from the start to the box, and the program's
    message."""
    started = time.monotonic()
    run.start(program=program, cwd=cwd)
    expected = run.data_file("1.jpg")
    box = wait_for(lambda: [w for w in x.shown_windows()
                            if w[1] == "trimoraplus"],
                   "the error box")[0]
    seconds = time.monotonic() - started
    check(not game_window(x), "the game window showed")
    x.close(box[0])
    status, err = run.finish()
    check(status != 0, "exit status 0 without the picture")
    check(expected in err,
          "standard error does not name %s: %r" % (expected, err))
    return seconds, [line for line in err.splitlines() if expected in line][0]


def case_no_picture(x, run):
    refused(x, run)


def case_picture_only_in_working_folder(x, run):
    working = tempfile.mkdtemp(prefix="trimoraplus-cwd-")
    try:
        shutil.copytree(os.path.join(run.folder, "jpg"),
                        os.path.join(working, "jpg"))
        shutil.copy(os.path.join(sys.argv[2], "1.jpg"),
                    os.path.join(working, "jpg", "1.jpg"))
        refused(x, run, cwd=working)
    finally:
        shutil.rmtree(working, ignore_errors=True)


def case_started_through_a_link(x, run):
    # Installed programs are started through links (in bin/, or games/ in
    # the Debian package); the data lie beside the real program file, not
    # beside the link.
    links = tempfile.mkdtemp(prefix="trimoraplus-bin-")
    try:
        link = os.path.join(links, "trimoraplus")
        os.symlink(run.program, link)
        run.start(program=link, cwd=links)
        window = wait_for(lambda: game_window(x), "the window")[0]
        x.close(window[0])
        status, err = run.finish()
        check(status == 0, "exit status %d, stderr: %s" % (status, err))
    finally:
        shutil.rmtree(links, ignore_errors=True)


def case_folder_reached_through_a_link(x, run):
    # The whole program folder seen through a link: the data are found
    # through it as well as beside the real folder.
    links = tempfile.mkdtemp(prefix="trimoraplus-link-")
    try:
        linked = os.path.join(links, "Trimora")
        os.symlink(run.folder, linked)
        shows_picture(x, run, program=os.path.join(linked, "trimoraplus"),
                      cwd=links)
    finally:
        shutil.rmtree(links, ignore_errors=True)


def case_folder_with_blanks_and_polish_letters(x, run):
    shows_picture(x, run)


def case_no_picture_in_folder_with_blanks_and_polish_letters(x, run):
    refused(x, run)


def spoiled_picture(spoil):
    def case(x, run):
        with open(os.path.join(sys.argv[2], "1.jpg"), "rb") as shipped:
            badfiles.plant(run.data_file("1.jpg"), spoil, shipped.read())
        if spoil == "unreadable":
            run.as_nobody()
        if spoil in badfiles.STILL_A_PICTURE:
            shows_picture(x, run)
            print("%s: shown as far as it decodes" % spoil)
        else:
            print("%s: error box after %.2f s; %s"
                  % ((spoil,) + refused(x, run)))
    return case


def spoiled_music(spoil):
    def case(x, run):
        with open(os.path.join(sys.argv[2], "cb.mp3"), "rb") as shipped:
            badfiles.plant(run.data_file("cb.mp3"), spoil, shipped.read())
        if spoil == "unreadable":
            run.as_nobody()
        said = game_goes_on(x, run)
        check(said == [], "words about the spoiled music: %s" % said)
    return case


def unusable_module(make, reason):
    """A music module beside the program that cannot be used: the game goes on
    in silence, and one line on standard error names the module and what is
    wrong with it."""
    def case(x, run):
        module = os.path.join(run.folder, "trimoraplus-music.so")
        os.remove(module)
        make(module)
        said = game_goes_on(x, run, usable_module=False)
        # A copied program looks beside itself only, even with none there.
        expected = ("trimoraplus: no music: cannot use the music module %s: "
                    % module)
        check(len(said) == 1 and said[0].startswith(expected)
              and reason in said[0],
              "expected one line starting %r and naming %r, got %s"
              % (expected, reason, said))
        print(said[0])
    return case


def write_text(path):
    with open(path, "w") as text:
        text.write("To nie jest biblioteka.\n")


def copy_incomplete_module(path):
    shutil.copy(sys.argv[4], path)


POLISH_FOLDER = os.path.join("Gry i zabawy", "Kółko i krzyżyk ąćęłńóśźż")

CASES = {
    "shows_and_closes": (case_shows_and_closes, ["1.jpg", "cb.mp3"]),
    "box_below_board_in_a_frame": (box_below_board_in_a_frame("openbox"),
                                   ["1.jpg", "cb.mp3"]),
    "box_below_board_in_mutter": (box_below_board_in_a_frame("mutter"),
                                  ["1.jpg", "cb.mp3"]),
    "sigterm": (case_sigterm, ["1.jpg", "cb.mp3"]),
    "qt_options_reach_qt": (case_qt_options_reach_qt, ["1.jpg", "cb.mp3"]),
    "no_music": (case_no_music, ["1.jpg"]),
    "no_picture": (case_no_picture, ["cb.mp3"]),
    "picture_only_in_working_folder": (case_picture_only_in_working_folder,
                                       ["cb.mp3"]),
    "started_through_a_link": (case_started_through_a_link,
                               ["1.jpg", "cb.mp3"]),
    "folder_reached_through_a_link": (case_folder_reached_through_a_link,
                                      ["1.jpg", "cb.mp3"]),
    "folder_with_blanks_and_polish_letters":
        (case_folder_with_blanks_and_polish_letters, ["1.jpg", "cb.mp3"],
         POLISH_FOLDER),
    "no_picture_in_folder_with_blanks_and_polish_letters":
        (case_no_picture_in_folder_with_blanks_and_polish_letters,
         ["cb.mp3"], POLISH_FOLDER),
}
for spoil in ["empty", "truncated_halfway", "png_named_other", "directory",
              "unreadable", "huge_jpeg", "huge_png", "huge_bmp",
              "random_bytes"]:
    CASES["picture_" + spoil] = (spoiled_picture(spoil), ["1.jpg", "cb.mp3"])
for spoil in ["empty", "truncated_halfway", "text_named_other", "directory",
              "unreadable", "random_bytes"]:
    CASES["music_" + spoil] = (spoiled_music(spoil), ["1.jpg", "cb.mp3"])
for name, make, reason in [
        ("missing", lambda path: None, ": no such file"),
        ("text_file", write_text, "Cannot load library"),
        # One of an older make, say: some of the player's functions, not all.
        ("incomplete", copy_incomplete_module,
         "no function trimora_music_set_url")]:
    CASES["music_module_" + name] = (unusable_module(make, reason),
                                     ["1.jpg", "cb.mp3"])


def main():
    program, jpg, name = sys.argv[1:4]
    case, files, *subfolder = CASES[name]
    run_case(case,
             lambda display: Run(program, jpg, files, display, *subfolder),
             name)


if __name__ == "__main__":
    main()
