#!/usr/bin/env python3
"""Plays one move in an installed edition through the accessibility bus, as
a screen reader's user would: presses a cell and sees the computer answer,
then closes the window. Runs inside the caller's X server and session bus,
such as those of xvfb-run -a dbus-run-session.

Usage: one_move.py EDITION PROGRAM
"""
import os
import random
import subprocess
import sys
import tempfile
import warnings

# The shared helpers, imported without leaving compiled files in the source
# tree.
sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "support"))
from atspitree import CELL_NAME, Vanished, children  # noqa: E402
from x11session import WAIT, Display, check, wait_for  # noqa: E402

import gi  # noqa: E402
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

CELLS = [(row, column) for row in (1, 2, 3) for column in (1, 2, 3)]

# The binding marks the action's name deprecated, yet offers no other call
# that gives it unlocalised.
warnings.filterwarnings("ignore", "Atspi.Action.get_action_name is deprecated")


def show(board):
    return "/".join("".join(board.get((r, c), "?") for c in (1, 2, 3))
                    for r in (1, 2, 3))


class Game:
    """The program, as its accessibility tree shows it."""

    def __init__(self, process):
        self.process = process
        self.app = self.wait(self._application,
                             "the program on the accessibility bus")
        # Ask the program each time: nothing here runs an event loop to hear
        # of changes.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        try:
            self.window = self.wait(self._window,
                                    "a window \"Trimora\" with nine cells")
        except AssertionError as error:
            # A box instead, such as the one for a picture that does not load.
            raise AssertionError("%s; the program shows windows %s"
                                 % (error, self.titles()))

    def wait(self, condition, what):
        def attempt():
            if self.process.poll() is not None:
                raise AssertionError("the program ended with status %d "
                                     "while waiting for %s"
                                     % (self.process.returncode, what))
            try:
                return condition()
            except (GLib.Error, Vanished):
                # not there yet, or changing under the look
                return None
        return wait_for(attempt, what)

    def titles(self):
        try:
            return [node.get_name() for node in children(self.app)]
        except (GLib.Error, Vanished):
            return "that cannot be read"

    def _application(self):
        return next((app for app in children(Atspi.get_desktop(0))
                     if app.get_process_id() == self.process.pid), None)

    def _window(self):
        return next((window for window in children(self.app)
                     if window.get_name() == "Trimora"
                     and len(self.cells(window)) == 9), None)

    def cells(self, window=None):
        """{(row, column): (button, mark)}, mark "." for an empty cell."""
        found = {}
        for node in children(window or self.window):
            match = CELL_NAME.fullmatch(node.get_name())
            if match and node.get_role() == Atspi.Role.PUSH_BUTTON:
                found[(int(match[1]), int(match[2]))] = (
                    node, match[3].replace("puste", "."))
        return found

    def board(self):
        """{(row, column): mark} and the titles of any other windows, such as
        a box."""
        board = {cell: mark for cell, (_, mark) in self.cells().items()}
        others = [node.get_name() for node in children(self.app)
                  if node != self.window]
        return board, others

    def settled(self, condition, what):
        """A look that condition accepts and the next look repeats: one taken
        while the program works may be half before and half after."""
        seen = [None]

        def steady():
            first = self.board()
            seen[0] = first
            return (first if condition(*first) and self.board() == first
                    else None)
        try:
            return self.wait(steady, what)
        except AssertionError as error:
            if seen[0] is None:
                raise
            raise AssertionError("%s; last seen: %s, other windows %s"
                                 % (error, show(seen[0][0]), seen[0][1]))

    def press(self, cell):
        node = self.cells()[cell][0]
        actions = [node.get_action_name(i)
                   for i in range(node.get_n_actions())]
        check("Press" in actions,
              "cell %s offers no Press action, only %s" % (cell, actions))
        check(node.do_action(actions.index("Press")),
              "cell %s refused Press" % (cell,))


def play(process):
    game = Game(process)
    board, others = game.settled(lambda board, others: len(board) == 9,
                                 "the board at start-up")
    check(set(board.values()) == {"."} and not others,
          "at start-up: %s, other windows %s" % (show(board), others))

    cell = random.choice(CELLS)
    game.press(cell)
    board, others = game.settled(
        lambda board, others: "O" in board.values() or others,
        "the computer's answer to X on %s" % (cell,))
    held = {c: mark for c, mark in board.items() if mark != "."}
    check(held.get(cell) == "X" and sorted(held.values()) == ["O", "X"]
          and not others,
          "after X on %s: %s, other windows %s" % (cell, show(board), others))
    print("X on %s, answered: %s" % (cell, show(board)))

    x = Display(os.environ["DISPLAY"])
    windows = wait_for(lambda: [w for w, title, _, _ in x.shown_windows()
                                if title == "Trimora"],
                       "the window \"Trimora\" on the X server")
    check(len(windows) == 1,
          "%d windows \"Trimora\" on the X server" % len(windows))
    x.close(windows[0])
    try:
        status = process.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise AssertionError(
            "the program did not end when its window was closed")
    check(status == 0, "exit status %d after the window was closed" % status)
    print("closed, exit status 0")


def main():
    edition, program = sys.argv[1:3]
    Atspi.init()
    with tempfile.TemporaryFile("w+") as output:
        process = subprocess.Popen(
            [program], stdout=output, stderr=subprocess.STDOUT,
            env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                     SDL_AUDIODRIVER="dummy"))
        try:
            play(process)
            # The installed full edition finds its music module where the
            # package put it: it speaks of the music only when it cannot.
            output.seek(0)
            said = output.read()
            check("no music:" not in said,
                  "the music did not start: %s" % said.strip())
        except AssertionError as error:
            output.seek(0)
            sys.exit("FAIL %s (%s): %s\n---- what it said\n%s"
                     % (edition, program, error, output.read()))
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    print("PASS", edition)


if __name__ == "__main__":
    main()
