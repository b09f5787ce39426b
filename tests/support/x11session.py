"""What the tests that start the real programs share: an X server of their
own, the few Xlib calls they need, clicks and screenshots, and running a
program as the user nobody."""
import contextlib
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

WAIT = 30  # seconds at most for anything to happen; a limit, not a measure

# Exit status that CTest counts as a skipped test (SKIP_RETURN_CODE).
SKIPPED = 77


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
                ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


class XTextProperty(ctypes.Structure):
    _fields_ = [("value", ctypes.c_void_p), ("encoding", ctypes.c_ulong),
                ("format", ctypes.c_int), ("nitems", ctypes.c_ulong)]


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
                                 ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(
                                     ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(XWindowAttributes)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                 ctypes.POINTER(ctypes.c_char_p)]
        x.XGetWMName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                 ctypes.POINTER(XTextProperty)]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p,
                                  ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                 ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                            ctypes.c_ulong,
                                            ctypes.c_int, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_ulong)]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
            ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_void_p)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        # A window that is gone between listing and asking is not an error
        # here.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p,
                                         ctypes.c_void_p)(
            lambda display, event: 0)
        x.XSetErrorHandler(self._handler)
        self.x = x
        self.dpy = x.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + name)
        self.root = x.XDefaultRootWindow(self.dpy)
        self.name = name
        self._wm_state = x.XInternAtom(self.dpy, b"WM_STATE", 0)

    def shown_windows(self):
        """(window, title, width, height) of every mapped top-level window. A
        window manager puts each window in a frame of its own: the program's
        window inside it is the one given, known by the WM_STATE that the
        manager sets on the windows it manages (mutter 44 and later has a
        client of its own draw the frames, which carry the window's title),
        or, where none is, the first window with a name."""
        self.x.XSync(self.dpy, 0)
        shown = []
        for window in self._tree(self.root)[0]:
            attributes = XWindowAttributes()
            if not self.x.XGetWindowAttributes(self.dpy, window,
                                               ctypes.byref(attributes)):
                continue
            if attributes.map_state != IS_VIEWABLE:
                continue
            window = (self._managed(window) or self._named(window)
                      or window)
            if not self.x.XGetWindowAttributes(self.dpy, window,
                                               ctypes.byref(attributes)):
                continue
            name = ctypes.c_char_p()
            title = ""
            if self.x.XFetchName(self.dpy, window, ctypes.byref(name)) \
                    and name.value is not None:
                title = name.value.decode("latin-1")
                self.x.XFree(name)
            shown.append((window, title, attributes.width, attributes.height))
        return shown

    def _tree(self, window):
        """The children of a window, and its parent."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.x.XQueryTree(self.dpy, window, ctypes.byref(root),
                                 ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return [], None
        listed = [children[i] for i in range(count.value)]
        if children:
            self.x.XFree(children)
        return listed, parent.value

    def _first_within(self, window, wanted):
        """The window, or the first window inside it, depth first, for which
        wanted(window) holds; None where none does."""
        if wanted(window):
            return window
        for child in self._tree(window)[0]:
            found = self._first_within(child, wanted)
            if found:
                return found
        return None

    def _managed(self, window):
        """The window, or the first window inside it, that a window manager
        manages (ICCCM: it carries WM_STATE); None where none does."""
        return self._first_within(window, self._has_wm_state)

    def _has_wm_state(self, window):
        kind, size, left = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong()
        count, data = ctypes.c_ulong(), ctypes.c_void_p()
        if self.x.XGetWindowProperty(
                self.dpy, window, self._wm_state, 0, 0, 0, self._wm_state,
                ctypes.byref(kind), ctypes.byref(size), ctypes.byref(count),
                ctypes.byref(left), ctypes.byref(data)) != 0:
            return False
        if data.value:
            self.x.XFree(data)
        return kind.value == self._wm_state

    def _named(self, window):
        """The window, or the first window inside it, that has a name in any
        encoding; None where none has."""
        return self._first_within(window, self._has_name)

    def _has_name(self, window):
        name = XTextProperty()
        if not self.x.XGetWMName(self.dpy, window, ctypes.byref(name)):
            return False
        if name.value:
            self.x.XFree(name.value)
        return True

    def framed(self, window):
        """Whether a window manager has put the window in a frame and shows
        it there: a window being reparented cannot be read for a while."""
        attributes = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.dpy, window,
                                           ctypes.byref(attributes)):
            return False
        return (self.frame(window) != window
                and attributes.map_state == IS_VIEWABLE)

    def frame(self, window):
        """What stands on the screen for a window: the frame that a window
        manager put it in, or the window itself where none did."""
        while True:
            parent = self._tree(window)[1]
            if parent in (None, self.root):
                return window
            window = parent

    def seen(self, window):
        """(x, y, width, height) of what the user sees of a window: the window
        grown by the frame extents its window manager gives, or its frame.
        A frame may reach beyond what it draws (mutter's has borders to grab
        that nobody sees), so the extents come first."""
        extents = subprocess.run(["xprop", "-id", str(window),
                                  "_NET_FRAME_EXTENTS"],
                                 env=dict(os.environ, DISPLAY=self.name),
                                 capture_output=True, text=True).stdout
        if "=" not in extents:
            return self.rectangle(self.frame(window))
        left, right, top, bottom = (
            int(n) for n in extents.split("=", 1)[1].split(","))
        x, y, width, height = self.rectangle(window)
        return x - left, y - top, width + left + right, height + top + bottom

    def rectangle(self, window):
        """(x, y, width, height) of a window, x and y on the screen."""
        attributes = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.dpy, window,
                                           ctypes.byref(attributes)):
            raise AssertionError("window %d is gone" % window)
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.dpy, window, self.root, 0, 0,
                                     ctypes.byref(x),
                                     ctypes.byref(y), ctypes.byref(child))
        return x.value, y.value, attributes.width, attributes.height

    def close(self, window):
        """What a window manager sends when the user closes a window."""
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.x.XInternAtom(
            self.dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.x.XInternAtom(
            self.dpy, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.dpy)


def start_x_server():
    """Xvfb on a display number it picks itself, so parallel tests never
    collide."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end),
                               "-screen", "0",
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


def program_environment(display, **settings):
    """What a program started on the X server `display` finds in its
    environment. The session bus is switched off rather than left unset: with
    no address, Qt's accessibility bridge has libdbus fork a dbus-launch to
    look for one, and under AddressSanitizer a fork while another thread
    allocates can leave the child stuck on the allocator's lock, and the
    program waiting for it before its window ever shows."""
    return dict(os.environ, DISPLAY=display,
                DBUS_SESSION_BUS_ADDRESS="disabled:", **settings)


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


def unprivileged():
    """The command prefix that runs a program as nobody, so that permission
    bits apply; empty when not root. None when root cannot drop to nobody."""
    if os.geteuid() != 0:
        return []
    if shutil.which("setpriv"):
        return ["setpriv", "--reuid=nobody", "--regid=nogroup",
                "--clear-groups", "--"]
    return None


def suppressions_for_all(env, folder):
    """The sanitizers' suppressions files that `env` names, copied into
    `folder` for a program run as nobody, who may not reach the checkout (a
    home folder is private on Debian 13); `env` is changed to name the
    copies. Without its file, a sanitized program ends at its start."""
    for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        options = env.get(name)
        if not options:
            continue
        changed = []
        for option in options.split(":"):
            key, _, value = option.partition("=")
            if key == "suppressions" and value:
                copy = os.path.join(folder, name.lower() + ".supp")
                shutil.copyfile(value, copy)
                os.chmod(copy, 0o644)
                option = "suppressions=" + copy
            changed.append(option)
        env[name] = ":".join(changed)


def open_to_all(*folders):
    """Lets nobody reach a folder that root made, so that only a file's own
    permission bits keep it out."""
    for folder in folders:
        os.chmod(folder, 0o755)


def overlap(a, b):
    """Whether two (x, y, width, height) rectangles share a pixel."""
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and
            a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


def check_board_in_view(x, box, window, board):
    """The box leaves the board of the game window in view: its window, in
    the frame a window manager put it in if any, lies below the board and
    clear of it. `board` is in pixels of the game window's client area."""
    left, top, _, _ = x.rectangle(window)
    cells = (left + board[0], top + board[1], board[2], board[3])
    placed = x.seen(box)
    check(not overlap(placed, cells) and placed[1] >= cells[1] + cells[3],
          "the box at %s is not below the board at %s" % (placed, cells))


# Window managers that frame windows: the one that stands for the many small
# ones, and GNOME's on X11. Mutter keeps its settings in memory here, so that
# a test writes nothing into the user's.
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], {}),
    "mutter": (["mutter", "--x11", "--replace", "--sm-disable"],
               {"GSETTINGS_BACKEND": "memory"}),
}


@contextlib.contextmanager
def window_manager(env, name):
    """The window manager named in WINDOW_MANAGERS, running on the X server
    of `env` once it has answered a request, for as long as the block runs.
    The block fails if the manager ends under it; its standard error is
    shown when the block fails."""
    argv, settings = WINDOW_MANAGERS[name]
    if not shutil.which(argv[0]):
        # As in the package's build, whose chroot has no GNOME.
        print("SKIP: %s is not installed" % argv[0])
        sys.exit(SKIPPED)
    said = tempfile.TemporaryFile(mode="w+")
    manager = subprocess.Popen(argv, env=dict(env, **settings),
                               stdout=subprocess.DEVNULL, stderr=said)
    try:
        # A window that maps while the manager still starts up may be left
        # unmapped for good, and a manager may say that it is there well
        # before it has started: only an answer tells that it has. Asked
        # again until it answers, since a request that came while it started
        # up waits, like the map, for whatever comes next.
        def answered():
            check(manager.poll() is None, "the window manager ended")
            subprocess.run(["xdotool", "set_num_desktops", "1"], env=env,
                           capture_output=True)
            return subprocess.run(
                ["xprop", "-root", "_NET_NUMBER_OF_DESKTOPS"], env=env,
                capture_output=True, text=True).stdout.strip().endswith("= 1")
        wait_for(answered, "the window manager " + name)
        yield manager
        # Had it died, the box would have shown without a frame.
        check(manager.poll() is None, "the window manager ended")
    except Exception:
        status = manager.poll()
        said.seek(0)
        print("%s %s when the case failed, stderr:\n%s" %
              (name, "was running" if status is None
               else "had ended with status %d" % status,
               said.read()), file=sys.stderr)
        raise
    finally:
        manager.terminate()
        manager.wait()
        said.close()


def click(env, window, x, y):
    """A left click at (x, y) of the window's client area, through XTEST."""
    subprocess.run(["xdotool", "mousemove", "--window", str(window), str(x),
                    str(y), "click", "1"], env=env, check=True)


def grab(env, window, rect):
    """The raw RGB pixels of (x, y, width, height) of the window's client
    area."""
    x, y, width, height = rect
    return subprocess.run(["import", "-window", str(window), "-crop",
                           "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                           "rgb:-"],
                          env=env, capture_output=True, check=True).stdout


def keep_screenshot(env, name):
    """The whole screen as NAME.png in the folder that TRIMORA_SCREENSHOTS
    names, for a person to look at; nothing where it names none."""
    folder = os.environ.get("TRIMORA_SCREENSHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-window", "root",
                        os.path.join(folder, name + ".png")],
                       env=env, check=True)


def settled(env, window, rect):
    """The pixels of rect once two looks a moment apart agree: a box that just
    closed may leave a part of the window still to be repainted."""
    def steady():
        first = grab(env, window, rect)
        time.sleep(0.1)
        return first if grab(env, window, rect) == first else None
    return wait_for(steady, "the window to settle")


def sanitizer_report(text):
    """The first line of an AddressSanitizer, LeakSanitizer or UBSan report in
    a program's standard error, or None."""
    for line in text.splitlines():
        if "ERROR: AddressSanitizer" in line \
                or "ERROR: LeakSanitizer" in line \
                or "runtime error:" in line:
            return line
    return None


class ProgramRun:
    """The process of a program that a case starts, and how it ended."""

    process = None

    def launch(self, argv, cwd):
        self.process = subprocess.Popen(argv, env=self.env, cwd=cwd,
                                        stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)

    def finish(self):
        """Exit status and standard error, once the program has ended by
        itself."""
        try:
            _, err = self.process.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the program did not end")
        report = sanitizer_report(err)
        check(report is None, "sanitizer report: %s\n%s" % (report, err))
        return self.process.returncode, err

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def print_threads(pid):
    """Every thread's stack of a program that is still running when a case
    fails: a program that hangs says where."""
    if not shutil.which("gdb"):
        return
    try:
        stacks = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx",
                                 "-ex", "thread apply all bt"],
                                capture_output=True, text=True,
                                timeout=120).stdout
    except subprocess.TimeoutExpired:
        # The case's own failure and the program's output matter more.
        stacks = "gdb did not finish"
    print("the program's threads when the case failed:\n" + stacks,
          file=sys.stderr)


def print_windows(display):
    """Every window on the X server, mapped or not, with its name and place:
    a window that never showed says whether it was there at all."""
    try:
        tree = subprocess.run(["xwininfo", "-root", "-tree"],
                              env=dict(os.environ, DISPLAY=display),
                              capture_output=True, text=True,
                              timeout=30).stdout
    except (OSError, subprocess.TimeoutExpired) as error:
        tree = "xwininfo failed: %s" % error
    print("the windows when the case failed:\n" + tree, file=sys.stderr)


def run_case(case, make_run, name):
    """Runs one case in an X server of its own, against the program run that
    make_run(display) prepares, and shows what the program said when the case
    fails."""
    server, display = start_x_server()
    run = make_run(display)
    try:
        case(Display(display), run)
    except AssertionError:
        print_windows(display)
        if run.process and run.process.poll() is None:
            print_threads(run.process.pid)
            run.process.kill()
        if run.process:
            out, err = run.process.communicate()
            print("program exit status %s\nstdout: %s\nstderr: %s" %
                  (run.process.returncode, out, err), file=sys.stderr)
        raise
    finally:
        run.cleanup()
        server.terminate()
        server.wait()
    print("PASS", name)
