#!/usr/bin/env python3
"""Plays one of the programs natively on Wayland, the way a screen reader's
user would: in a headless Weston or GNOME Shell of the test's own, with no X
server to fall back on, through the accessibility bus alone. It finds the
window and its nine cells, presses an occupied cell and answers that box,
plays until a game is won, answers the box, and closes the window.

Each box must stand inside the game window, below the board and clear of it,
as an alert with its title, its text and one OK, and the board must
take no press while it is open. In GNOME Shell the boxes are answered from
the keyboard, and the Shell's screenshots show the box where the program
says it is, with the board around it untouched.

The computer's moves are random, so every course of a game must pass: each
look at the board is checked against the one before it.

Usage: wayland_atspi_test.py weston CLOSE_MODULE full PROGRAM
       wayland_atspi_test.py weston CLOSE_MODULE plain PROGRAM
                             PICTURE_FOLDER SAMPLE_FOLDER
       wayland_atspi_test.py gnome SCREENSHOT_FOLDER full PROGRAM
       wayland_atspi_test.py gnome SCREENSHOT_FOLDER plain PROGRAM
                             PICTURE_FOLDER SAMPLE_FOLDER
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import time
import warnings

# The shared helpers, imported without leaving compiled files in the source
# tree.
sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "support"))
from atspitree import CELL_NAME, Vanished, children, descendants  # noqa: E402
from x11session import WAIT, check, sanitizer_report, wait_for  # noqa: E402
from waylandsession import WaylandSession  # noqa: E402
from gnomesession import GnomeSession  # noqa: E402
from screenshot import changed_area  # noqa: E402

CELLS = [(row, column) for row in (1, 2, 3) for column in (1, 2, 3)]
LINES = ([[(r, c) for c in (1, 2, 3)] for r in (1, 2, 3)]
         + [[(r, c) for r in (1, 2, 3)] for c in (1, 2, 3)]
         + [[(1, 1), (2, 2), (3, 3)], [(1, 3), (2, 2), (3, 1)]])
EMPTY = ""

# What each edition says at a click on an occupied cell, where it differs
# from "Pole jest już zajęte".
OCCUPIED = {"full": {(1, 1): "Pole  zajęte"}, "plain": {}}

# About half the games are draws; sixty in a row do not happen.
GAMES = 60

Atspi = None  # loaded once the session bus is known; see connect()
GLibError = None


def connect(env):
    """Atspi on this test's own buses: it finds them through the session bus
    named in the environment when it starts."""
    global Atspi, GLibError
    os.environ.clear()
    os.environ.update(env)
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi as atspi, GLib
    Atspi, GLibError = atspi, GLib.Error
    # The binding marks the action's name deprecated, yet offers no other
    # call that gives it unlocalised.
    warnings.filterwarnings("ignore",
                            "Atspi.Action.get_action_name is deprecated")
    Atspi.init()
    # A sanitized program may take its time over a call.
    Atspi.set_timeout(WAIT * 1000, WAIT * 1000)


def extents(node):
    """(x, y, width, height) of a node in its window."""
    rect = node.get_extents(Atspi.CoordType.WINDOW)
    return rect.x, rect.y, rect.width, rect.height


def inside(inner, outer):
    return (outer[0] <= inner[0] and outer[1] <= inner[1]
            and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def press(node, what):
    """The "Press" action that Qt gives every button, as a screen reader
    uses it."""
    actions = [node.get_action_name(i) for i in range(node.get_n_actions())]
    check("Press" in actions,
          "%s offers no Press action, only %s" % (what, actions))
    check(node.do_action(actions.index("Press")), "%s refused Press" % what)


def line_of(board, mark):
    return any(all(board[cell] == mark for cell in line) for line in LINES)


def marks(board, mark):
    return sum(1 for cell in CELLS if board[cell] == mark)


def player_move(board):
    """A careful player: completes a line of X, else blocks a line of O,
    else takes any empty cell. Against the computer's own rules that brings
    wins of either side and draws alike."""
    for mark in ("X", "O"):
        for line in LINES:
            held = [board[cell] for cell in line]
            if held.count(mark) == 2 and held.count(EMPTY) == 1:
                return line[held.index(EMPTY)]
    return random.choice([cell for cell in CELLS if board[cell] == EMPTY])


def show(board):
    return "/".join("".join(board[(r, c)] or "." for c in (1, 2, 3))
                    for r in (1, 2, 3))


class Look:
    """What the accessibility tree shows at one moment: the board, and the
    message box if one is open (title, text, its buttons), with `placed`:
    where the box and the cells stand in the window."""

    def __init__(self, board, box, placed=None):
        self.board, self.box, self.placed = board, box, placed

    def __eq__(self, other):
        return ((self.board, self.box and self.box[:2])
                == (other.board, other.box and other.box[:2]))

    def __repr__(self):
        return "%s%s" % (show(self.board),
                         " box %r: %r" % self.box[:2] if self.box else "")


class Game:
    """The program under test, through its accessibility tree."""

    def __init__(self, process, edition):
        self.process, self.edition = process, edition
        self.app = wait_for(self._application,
                            "the program on the accessibility bus")
        # Ask the program each time: the tree changes while no event loop
        # runs here.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.window = wait_for(self._window,
                               "the window \"Trimora\" with nine cells")

    def _running(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended with status %d"
                                 % self.process.returncode)

    def _application(self):
        self._running()
        try:
            return next((app for app in children(Atspi.get_desktop(0))
                         if app.get_process_id() == self.process.pid), None)
        except (GLibError, Vanished):  # the program has not registered yet
            return None

    def _window(self):
        self._running()
        try:
            return next((window for window in children(self.app)
                         if window.get_name() == "Trimora"
                         and len(self.cells(window)) == 9), None)
        except (GLibError, Vanished):
            return None

    def cells(self, window=None):
        """{(row, column): button} of the buttons named as cells."""
        found = {}
        for node in children(window or self.window):
            match = CELL_NAME.fullmatch(node.get_name())
            if match and node.get_role() == Atspi.Role.PUSH_BUTTON:
                found[(int(match[1]), int(match[2]))] = node
        return found

    def _read(self):
        self._running()
        board = {}
        cells = self.cells()
        for cell, node in cells.items():
            mark = CELL_NAME.fullmatch(node.get_name())[3]
            board[cell] = EMPTY if mark == "puste" else mark
        check(sorted(board) == CELLS, "the cells' names: %s" % sorted(board))
        windows = [node for node in children(self.app) if node != self.window]
        check(not windows, "a box in a window of its own: %s"
              % [w.get_name() for w in windows])
        boxes = [node for node in descendants(self.window)
                 if node.get_role() == Atspi.Role.ALERT
                 and node.get_state_set().contains(Atspi.StateType.SHOWING)]
        check(len(boxes) <= 1, "%d boxes open at once" % len(boxes))
        box = placed = None
        if boxes:
            alert = boxes[0]
            texts = [n.get_name() for n in descendants(alert)
                     if n.get_role() == Atspi.Role.LABEL and n.get_name()]
            buttons = [n for n in descendants(alert)
                       if n.get_role() == Atspi.Role.PUSH_BUTTON]
            box = (alert.get_name(), texts, buttons)
            frame = alert.get_parent()
            titles = [n for n in children(frame)
                      if n.get_role() == Atspi.Role.LABEL]
            placed = {"frame": extents(frame),
                      "title": titles and titles[0].get_name(),
                      "title label": titles and extents(titles[0]),
                      "window": extents(self.window),
                      "cells": [extents(node) for node in cells.values()]}
        return Look(board, box, placed)

    def look(self):
        """One look, or None while a box is coming or going under it."""
        try:
            return self._read()
        except (GLibError, Vanished):
            return None

    def settled(self, condition, what):
        """The first look that condition accepts and the next look repeats: a
        look taken while the program works may hold some cells from before
        and some from after."""
        last = [None]

        def steady():
            first = self.look()
            last[0] = first
            if first is None or not condition(first):
                return None
            return first if self.look() == first else None
        try:
            return wait_for(steady, what)
        except AssertionError:
            raise AssertionError("gave up waiting for %s; last look: %r"
                                 % (what, last[0]))


def check_on_wayland(session, game, title):
    """The compositor itself shows a window of the program: the program
    speaks Wayland, not X through XWayland (which is not even loaded)."""
    try:
        wait_for(lambda: session.shows(game.process, title),
                 "the compositor to show %r" % title)
    except AssertionError:
        raise AssertionError("the compositor shows %s, not %r of PID %d" % (
            session.windows(), title, game.process.pid))


def check_box_placed(session, look):
    """The box stands in the game window, the only window the compositor
    shows, below the board and clear of every cell, centred on the window,
    under a title strip with its title."""
    title = look.box[0]
    check(title not in session.windows(),
          "the box %r is a window of its own" % title)
    placed = look.placed
    frame, window, cells = placed["frame"], placed["window"], placed["cells"]
    board_bottom = max(cell[1] + cell[3] for cell in cells)
    check(inside(frame, (0, 0, window[2], window[3])),
          "the box at %s is not in the window %s" % (frame, window))
    check(frame[1] >= board_bottom,
          "the box at %s is not below the board, which ends at %d" % (
              frame, board_bottom))
    check(abs(2 * frame[0] + frame[2] - window[2]) <= 2,
          "the box at %s is not centred on %s" % (frame, window))
    check(placed["title"] == title,
          "the title strip says %r" % placed["title"])
    check(inside(placed["title label"], frame),
          "the title strip at %s is out of the box at %s" % (
              placed["title label"], frame))


def check_board_takes_no_press(game, look):
    """A press on a cell while the box is open is no move."""
    cell = next((c for c in CELLS if look.board[c] == EMPTY), CELLS[0])
    press(game.cells()[cell], "cell %s behind the box" % (cell,))
    time.sleep(0.3)
    again = game.settled(lambda seen: seen.box, "the box still open")
    check(again == look,
          "a press behind the box changed %r into %r" % (look, again))


def move(game, before, cell):
    """Presses an empty cell and checks what follows; returns the look
    after."""
    press(game.cells()[cell], "cell %s" % (cell,))
    after = game.settled(lambda look: look != before,
                         "the answer to X on %s" % (cell,))
    board, was = after.board, before.board
    if after.box:
        title, texts, _ = after.box
        check(title == "Winer", "box %r after a move" % (after,))
        check(texts in (["Wygrał gracz"], ["Wygrał komputer"]),
              "a win box saying %s" % texts)
        check(board[cell] == "X",
              "X not on %s while the box is open: %r" % (cell, after))
        if texts == ["Wygrał gracz"]:
            # The line stays on the board until the box is answered, and the
            # computer has not answered yet.
            check(line_of(board, "X"), "no line of X behind %r" % (after,))
            check(marks(board, "O") == marks(was, "O"),
                  "O moved before the box: %r" % after)
        else:
            check(line_of(board, "O"), "no line of O behind %r" % (after,))
            check(marks(board, "O") == marks(was, "O") + 1,
                  "not one new O: %r" % after)
    elif all(board[c] == EMPTY for c in CELLS):
        # A game that nobody won is cleared at once: the board was full but
        # one.
        check(marks(was, EMPTY) == 1,
              "board cleared after %r -> X on %s" % (before, cell))
    else:
        added = [c for c in CELLS if board[c] != was[c]]
        check(all(was[c] == EMPTY for c in added),
              "a mark overwritten: %r -> %r" % (before, after))
        check(board[cell] == "X", "no X on %s: %r" % (cell, after))
        check(sorted(board[c] for c in added) == ["O", "X"],
              "not one X and one O added: %r -> %r" % (before, after))
        check(not line_of(board, "X") and not line_of(board, "O"),
              "a completed line without a box: %r" % after)
    return after


# The keys that close a box, taken in turn where the compositor takes keys.
ANSWER_KEYS = ["Return", "space", "Escape"]


def focused_cells(game):
    return [cell for cell, node in game.cells().items()
            if node.get_state_set().contains(Atspi.StateType.FOCUSED)]


def answer(session, game, box_look, expected_board, what):
    """Answers the box: from the keyboard where the compositor can be given
    keys, else by pressing its one button, OK; waits for the board it
    leaves. Returns that look, and the screen while the box was open and
    after it, where the compositor takes screenshots."""
    title, texts, buttons = box_look.box
    check([b.get_name() for b in buttons] == ["OK"],
          "box %r has buttons %s" % (title, [b.get_name() for b in buttons]))
    check_box_placed(session, box_look)
    check_board_takes_no_press(game, box_look)
    during = session.screenshot_image(title + "-open")
    if session.takes_keys:
        check(buttons[0].get_state_set().contains(Atspi.StateType.FOCUSED),
              "OK of box %r has no keyboard focus" % title)
        key = ANSWER_KEYS[0]
        ANSWER_KEYS.append(ANSWER_KEYS.pop(0))
        session.key(key)
        print("box %r answered with %s" % (title, key))
    else:
        press(buttons[0], "OK of box %r" % title)
    after = game.settled(
        lambda look: not look.box and expected_board(look.board), what)
    if session.takes_keys:
        # The keyboard focus is back on the cell that had it before the box.
        check(focused_cells(game) == [game.focus],
              "the focus went to %s, not back to %s" % (
                  focused_cells(game), game.focus))
    return after, during, session.screenshot_image(title + "-after")


def check_drawn_in_place(game, look, during, after):
    """On the screen, what the box changed is the box: drawn where the
    program says it stands and as large, the board untouched but for the
    focus that OK took from a cell. The box is the lowest of what changed,
    which tells where the game window stands on the screen."""
    frame, cells = look.placed["frame"], look.placed["cells"]
    whole = changed_area(during, after)
    check(whole is not None, "the screen did not change when the box closed")
    bottom = whole[1] + whole[3]
    lower_half = changed_area(during, after,
                              (0, bottom - frame[3] // 2, during.width,
                               frame[3] // 2))
    origin = (lower_half[0] - frame[0], bottom - frame[1] - frame[3])
    board = [(origin[0] + c[0], origin[1] + c[1], c[2], c[3]) for c in cells]
    board_bottom = max(c[1] + c[3] for c in board)
    shown = changed_area(during, after,
                         (0, board_bottom, during.width, during.height))
    wanted = (origin[0] + frame[0], origin[1] + frame[1], frame[2], frame[3])
    check(shown == wanted,
          "the box drawn at %s, where the program says %s" % (shown, wanted))
    for cell, node in game.cells().items():
        x, y, w, h = extents(node)
        changed = changed_area(during, after,
                               (origin[0] + x, origin[1] + y, w, h))
        check(changed is None or cell == game.focus,
              "cell %s changed on the screen under the box, at %s"
              % (cell, changed))
    print("on the screen: the box at %s, below the board that ends at %d"
          % (shown, board_bottom))


def play_to_a_win(session, game, look):
    """Plays until a game ends with a win box, checks that Weston shows the
    box as a window of the program, and answers it."""
    for _ in range(GAMES * 5):
        cell = player_move(look.board)
        after = move(game, look, cell)
        print("X on %s: %r" % (cell, after))
        if after.box:
            if after.box[1] == ["Wygrał gracz"]:
                # The computer opens the next game.
                return answer(session, game, after,
                              lambda b: (marks(b, "O") == 1
                                         and marks(b, "X") == 0),
                              "the next game, opened by the computer")[0]
            return answer(session, game, after, lambda b: marks(b, EMPTY) == 9,
                          "an empty board")[0]
        look = after
    raise AssertionError("no game was won in %d presses" % (GAMES * 5))


def refuse_occupied(session, game, look):
    """A press on a marked cell opens "Błąd" and changes nothing."""
    if marks(look.board, EMPTY) == 9:
        cell = random.choice(CELLS)
        look = move(game, look, cell)
        print("X on %s: %r" % (cell, look))
    cell = random.choice([c for c in CELLS if look.board[c] != EMPTY])
    press(game.cells()[cell], "cell %s" % (cell,))
    refused = game.settled(lambda seen: seen.box,
                           "a box at the occupied cell %s" % (cell,))
    text = OCCUPIED[game.edition].get(cell, "Pole jest już zajęte")
    check(refused.box[:2] == ("Błąd", [text]),
          "box %r at occupied %s" % (refused, cell))
    check(refused.board == look.board,
          "the board changed under the box: %r" % refused)
    _, during, after = answer(session, game, refused,
                              lambda board: board == look.board,
                              "the board as it was")
    if during and after:
        check_drawn_in_place(game, refused, during, after)
    print("%s on %s: %r" % (look.board[cell], cell, refused))
    return look


def play(session, program, edition, cwd):
    process = session.launch([program], {
        # Qt fails to start rather than fall back
        "QT_QPA_PLATFORM": "wayland",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "SDL_AUDIODRIVER": "dummy"}, cwd, "program.out")
    game = Game(process, edition)
    look = game.settled(lambda look: not look.box, "the board at start-up")
    check(all(look.board[c] == EMPTY for c in CELLS),
          "not empty at start: %r" % look)
    check_on_wayland(session, game, "Trimora")
    print("window \"Trimora\" on Wayland with nine empty cells")

    game.focus = None
    if session.takes_keys:
        # The window has the keyboard once the Shell has given it the focus.
        game.focus = wait_for(lambda: focused_cells(game),
                              "the focus on a cell")[0]
        check(game.focus == (1, 1),
              "the focus at start on %s, not on p11" % (game.focus,))
    look = refuse_occupied(session, game, look)
    play_to_a_win(session, game, look)

    session.close_windows()
    try:
        status = process.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise AssertionError(
            "the program did not end when its window was closed")
    output = session.log("program.out")
    report = sanitizer_report(output)
    check(report is None, "sanitizer report: %s\n%s" % (report, output))
    check(status == 0, "exit status %d after closing the window" % status)
    print("closed by the compositor, exit status 0")


def fill_pictures(folder, samples):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in ("1.jpg", "bmw.bmp", "bmw2.bmp"):
        shutil.copy(os.path.join(samples, name), os.path.join(folder, name))


def main():
    desktop, given = sys.argv[1:3]
    edition = sys.argv[3]
    program = os.path.abspath(sys.argv[4])
    if edition == "plain":
        fill_pictures(*sys.argv[5:7])
    # Ended by CTest, the session is still taken down.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended from outside"))
    if desktop == "weston":
        session = WaylandSession(os.path.abspath(given))
        logs = ("program.out", "weston.log", "at-spi-bus.out", "dbus.out")
    else:
        session = GnomeSession(os.path.join(os.path.abspath(given),
                                            "gnome-" + edition))
        logs = ("program.out", "gnome-shell.out", "at-spi-bus.out",
                "session-bus.out", "system-bus.out")
    try:
        session.start()
        connect(session.env)
        cwd = session.path("cwd")
        os.mkdir(cwd)
        play(session, program, edition, cwd)
    except Exception:
        # What the program, the compositor and the buses said, to tell why.
        for name in logs:
            print("---- %s\n%s" % (name, session.log(name)), file=sys.stderr)
        raise
    finally:
        session.stop()
    print("PASS", desktop, edition)


if __name__ == "__main__":
    main()
