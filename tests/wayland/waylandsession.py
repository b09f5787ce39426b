"""A Wayland desktop of a test's own: a headless Weston on a socket in a
private runtime folder, a private D-Bus session bus and the accessibility bus
on it. There is no X server and no DISPLAY anywhere in it, so a program that
shows a window here shows it on Wayland."""
import os
import re
import signal
import subprocess

from privatesession import BUS_LAUNCHERS, PrivateSession
from x11session import WAIT, wait_for

SOCKET = "wayland-trimora"

# A window in Weston's scene graph, up to Weston 14: "role xdg_toplevel, PID
# 123, surface ID 7, top-level window 'Trimora' of org.trimora.TrimoraPlus,
# 0x55b8...)", and from Weston 16 on: "role xdg_toplevel, PID 123, 'top-level
# window 'Trimora' of org.trimora.TrimoraPlus')".
TOPLEVEL = re.compile(r"role xdg_toplevel, PID (\d+), (?:surface ID \d+, |')"
                      r"top-level window '(.*?)'"
                      r"(?: of [^,]*)?(?:, 0x|'\):$)", re.MULTILINE)


class WaylandSession(PrivateSession):
    """Start with start(), end with stop(), which also ends whatever was
    launched here and is still running."""

    # Weston is given no keys here, and takes no screenshots for a test.
    takes_keys = False

    def __init__(self, close_module):
        super().__init__("trimora-wayland-")
        self.close_module = close_module
        self.weston = None

    def start(self):
        # --debug lets weston-debug read the scene graph; --idle-time=0 keeps
        # the screen from locking in the middle of a slow sanitized run.
        self.weston = self._spawn(
            ["weston", "--backend=headless-backend.so", "--socket=" + SOCKET,
             "--no-config", "--idle-time=0", "--debug",
             "--log=" + self.path("weston.log"),
             "--modules=" + self.close_module], "weston.out")
        wait_for(lambda: self._alive(self.weston, "Weston")
                 and os.path.exists(self.path(SOCKET)),
                 "Weston's socket")
        self.env["WAYLAND_DISPLAY"] = SOCKET

        read_end, write_end = os.pipe()
        bus = self.path("bus")
        with open(self.path("dbus.out"), "wb") as out:
            self.processes.append(subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--nosyslog",
                 "--address=unix:path=" + bus,
                 "--print-address=%d" % write_end],
                env=self.env, stdout=out, stderr=out, pass_fds=(write_end,),
                process_group=self.group))
        os.close(write_end)
        with os.fdopen(read_end) as printed:
            address = printed.readline().strip()
        if not address:
            raise AssertionError("the session bus did not start: "
                                 + self.log("dbus.out"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

        launcher = next((p for p in BUS_LAUNCHERS if os.access(p, os.X_OK)),
                        None)
        if launcher is None:
            raise AssertionError("no at-spi-bus-launcher in "
                                 + ", ".join(BUS_LAUNCHERS))
        launched = self._spawn([launcher, "--launch-immediately"],
                               "at-spi-bus.out")
        wait_for(lambda: self._alive(launched, "the accessibility bus")
                 and self._bus_name_taken("org.a11y.Bus"),
                 "the accessibility bus")

    def _alive(self, process, what):
        if process.poll() is not None:
            raise AssertionError("%s ended with status %d\n%s" % (
                what, process.returncode,
                self.log("weston.log") + self.log("weston.out")
                + self.log("at-spi-bus.out")))
        return True

    def _bus_name_taken(self, name):
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply",
             "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:" + name],
            env=self.env, capture_output=True, text=True, timeout=WAIT)
        return "boolean true" in reply.stdout

    def launch(self, argv, env, cwd, log):
        """A program in this session, its output kept in the log named."""
        with open(self.path(log), "wb") as out:
            process = subprocess.Popen(argv, env=dict(self.env, **env),
                                       cwd=cwd, stdout=out, stderr=out,
                                       process_group=self.group)
        self.processes.append(process)
        return process

    def toplevels(self):
        """(PID, title) of every application window that Weston shows, as
        its scene graph tells."""
        self._alive(self.weston, "Weston")
        dump = subprocess.run(["weston-debug", "scene-graph"], env=self.env,
                              capture_output=True, timeout=WAIT)
        text = dump.stdout.decode("utf-8", "replace")
        return [(int(pid), title) for pid, title in TOPLEVEL.findall(text)]

    def windows(self):
        """The titles of the application windows that Weston shows."""
        return [title for _, title in self.toplevels()]

    def shows(self, process, title):
        return (process.pid, title) in self.toplevels()

    def screenshot_image(self, name):
        return None

    def close_windows(self):
        """What the close button of every window's frame would do."""
        self._alive(self.weston, "Weston")
        self.weston.send_signal(signal.SIGUSR1)
