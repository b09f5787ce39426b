#!/usr/bin/env python3
"""Starts the real trimoraplus in an X server of its own and checks what a
user would see: its window, its error at a missing picture, and its end.

Usage: trimoraplus_x11_test.py PROGRAM JPG_FOLDER CASE
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WAIT = 30  # seconds at most for anything to happen; a limit, not a measure


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
                ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


IS_VIEWABLE = 2
CLIENT_MESSAGE = 33


class Display:
    """The few Xlib calls the checks need."""

    def __init__(self, name):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(XWindowAttributes)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                 ctypes.POINTER(ctypes.c_char_p)]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        # A window that is gone between listing and asking is not an error here.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda display, event: 0)
        x.XSetErrorHandler(self._handler)
        self.x = x
        self.dpy = x.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + name)
        self.root = x.XDefaultRootWindow(self.dpy)

    def shown_windows(self):
        """(window, title) of every mapped top-level window."""
        self.x.XSync(self.dpy, 0)
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        self.x.XQueryTree(self.dpy, self.root, ctypes.byref(root), ctypes.byref(parent),
                          ctypes.byref(children), ctypes.byref(count))
        shown = []
        for i in range(count.value):
            window = children[i]
            attributes = XWindowAttributes()
            if not self.x.XGetWindowAttributes(self.dpy, window, ctypes.byref(attributes)):
                continue
            if attributes.map_state != IS_VIEWABLE:
                continue
            name = ctypes.c_char_p()
            title = ""
            if self.x.XFetchName(self.dpy, window, ctypes.byref(name)) and name.value is not None:
                title = name.value.decode("latin-1")
                self.x.XFree(name)
            shown.append((window, title, attributes.width, attributes.height))
        if children:
            self.x.XFree(children)
        return shown

    def close(self, window):
        """What a window manager sends when the user closes a window."""
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.x.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.dpy)


def start_x_server():
    """Xvfb on a display number it picks itself, so parallel tests never collide."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def wait_for(condition, what):
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    raise AssertionError("gave up waiting for " + what)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


class Run:
    """The program copied into a fresh folder with the data files a case asks for."""

    def __init__(self, program, jpg, files, display):
        self.folder = tempfile.mkdtemp(prefix="trimoraplus-")
        os.mkdir(os.path.join(self.folder, "jpg"))
        for name in files:
            shutil.copy(os.path.join(jpg, name), os.path.join(self.folder, "jpg", name))
        self.program = os.path.join(self.folder, "trimoraplus")
        shutil.copy(program, self.program)
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
                        QT_QPA_PLATFORM="xcb")
        self.process = None

    def start(self, program=None, cwd=None):
        self.process = subprocess.Popen([program or self.program], env=self.env,
                                        cwd=cwd or self.folder, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)

    def finish(self):
        """Exit status and standard error, once the program has ended by itself."""
        try:
            _, err = self.process.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the program did not end")
        return self.process.returncode, err

    def cleanup(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def game_window(x):
    return [w for w in x.shown_windows() if w[1] == "Trimora"]


def case_shows_and_closes(x, run):
    run.start()
    window, _, width, height = wait_for(lambda: game_window(x), "the window")[0]
    check((width, height) == (666, 496), "client area %dx%d" % (width, height))
    check(len(x.shown_windows()) == 1, "more than one window: %s" % x.shown_windows())
    # The desktop groups and names the window by the application's name.
    wm_class = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"], env=run.env,
                              capture_output=True, text=True).stdout
    check('"trimoraplus"' in wm_class, "WM_CLASS: %s" % wm_class.strip())
    x.close(window)
    status, err = run.finish()
    check(status == 0, "exit status %d after closing, stderr: %s" % (status, err))


def case_sigterm(x, run):
    run.start()
    wait_for(lambda: game_window(x), "the window")
    run.process.send_signal(signal.SIGTERM)
    status, _ = run.finish()
    check(status == -signal.SIGTERM, "exit status %d after SIGTERM" % status)


def case_no_music(x, run):
    run.start()
    wait_for(lambda: game_window(x), "the window")
    # Give a message box every chance to appear; none may.
    time.sleep(1.5)
    shown = x.shown_windows()
    check(len(shown) == 1 and shown[0][1] == "Trimora", "windows shown: %s" % shown)
    check(run.process.poll() is None, "the program ended")
    run.process.terminate()
    run.finish()


def refused(x, run, cwd=None, program=None):
    run.start(program=program, cwd=cwd)
    expected = os.path.join(run.folder, "jpg", "1.jpg")
    box = wait_for(lambda: [w for w in x.shown_windows() if w[1] == "trimoraplus"],
                   "the error box")[0]
    check(not game_window(x), "the game window showed")
    x.close(box[0])
    status, err = run.finish()
    check(status != 0, "exit status 0 without the picture")
    check(expected in err, "standard error does not name %s: %r" % (expected, err))


def case_no_picture(x, run):
    refused(x, run)


def case_picture_only_in_working_folder(x, run):
    working = tempfile.mkdtemp(prefix="trimoraplus-cwd-")
    try:
        shutil.copytree(os.path.join(run.folder, "jpg"), os.path.join(working, "jpg"))
        shutil.copy(os.path.join(sys.argv[2], "1.jpg"), os.path.join(working, "jpg", "1.jpg"))
        refused(x, run, cwd=working)
    finally:
        shutil.rmtree(working, ignore_errors=True)


def case_started_through_a_link(x, run):
    # Installed programs are started through links in bin/; the data lie
    # beside the real program file, not beside the link.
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


CASES = {
    "shows_and_closes": (case_shows_and_closes, ["1.jpg", "cb.mp3"]),
    "sigterm": (case_sigterm, ["1.jpg", "cb.mp3"]),
    "no_music": (case_no_music, ["1.jpg"]),
    "no_picture": (case_no_picture, ["cb.mp3"]),
    "picture_only_in_working_folder": (case_picture_only_in_working_folder, ["cb.mp3"]),
    "started_through_a_link": (case_started_through_a_link, ["1.jpg", "cb.mp3"]),
}


def main():
    program, jpg, name = sys.argv[1:4]
    case, files = CASES[name]
    server, display = start_x_server()
    run = Run(program, jpg, files, display)
    try:
        case(Display(display), run)
    finally:
        run.cleanup()
        server.terminate()
        server.wait()
    print("PASS", name)


if __name__ == "__main__":
    main()
