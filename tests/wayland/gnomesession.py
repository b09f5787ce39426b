"""GNOME on Wayland of a test's own: a headless GNOME Shell with a virtual
monitor, on private system and session buses, with the accessibility bus on
the session bus. There is no X server (the Shell starts no XWayland) and no
DISPLAY, so a program that shows a window here shows it on Wayland. The
Shell's settings live in memory and its files in the session's own folder,
so that nothing of the user's is read or written.

The Shell answers a few of its D-Bus calls only to the callers it trusts, by
the names they hold: the screenshots to the holder of org.gnome.Screenshot,
the list of windows to the desktop portal's. The test holds both."""
import os
import subprocess
import time

from screenshot import read_png
from x11session import WAIT, check, wait_for
from privatesession import BUS_LAUNCHERS, PrivateSession

SOCKET = "wayland-trimora"
MONITOR = (1280, 1024)

# The system bus, with room for anything on it: only this test's processes
# reach it.
SYSTEM_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
"""

# What the Shell's settings are here, in place of their defaults: no banner
# over the windows (the Shell announces that it cannot lock the screen), and
# no screen blanking in the middle of a slow run.
SETTINGS = """[org.gnome.desktop.notifications]
show-banners=false

[org.gnome.desktop.screensaver]
lock-enabled=false

[org.gnome.desktop.session]
idle-delay=uint32 0
"""
SCHEMAS = "/usr/share/glib-2.0/schemas"

# Meta's window types as the Shell reports them: a window of a Wayland client.
WAYLAND_CLIENT = 0

# The keyboard's codes (Linux input event codes) of the keys a test presses.
KEYCODES = {"Return": 28, "space": 57, "Escape": 1, "Alt_L": 56, "F4": 62,
            "Shift_L": 42}

REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"


class GnomeSession(PrivateSession):
    """Start with start(), end with stop(), which also ends whatever was
    launched here and is still running."""

    # Keys reach the focused window through mutter's remote desktop, as
    # from a keyboard.
    takes_keys = True

    def __init__(self, screenshots):
        super().__init__("trimora-gnome-")
        self.screenshots = screenshots
        self.env.update(HOME=self.path("home"),
                        XDG_CONFIG_HOME=self.path("home/config"),
                        XDG_CACHE_HOME=self.path("home/cache"),
                        XDG_DATA_HOME=self.path("home/data"),
                        GSETTINGS_BACKEND="memory")
        os.makedirs(self.env["XDG_CONFIG_HOME"])
        self.shell = None
        self.bus = None  # the test's own connection to the session bus
        self.keyboard = None  # the remote desktop session that presses keys

    def _bus(self, argv, log):
        read_end, write_end = os.pipe()
        self._spawn(argv + ["--nofork", "--nosyslog",
                            "--print-address=%d" % write_end], log,
                    pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as printed:
            address = printed.readline().strip()
        check(address, "a bus did not start: " + self.log(log))
        return address

    def _settings(self):
        """The installed settings' schemas with SETTINGS as their defaults,
        compiled into a folder of the session's own."""
        source = self.path("schemas")
        os.mkdir(source)
        for name in os.listdir(SCHEMAS):
            if name.endswith((".xml", ".override")):
                os.symlink(os.path.join(SCHEMAS, name),
                           os.path.join(source, name))
        with open(os.path.join(source, "zz-trimora-test.gschema.override"),
                  "w") as override:
            override.write(SETTINGS)
        subprocess.run(["glib-compile-schemas", source], check=True,
                       capture_output=True)
        return source

    def start(self):
        with open(self.path("system.conf"), "w") as config:
            config.write(SYSTEM_BUS_CONFIG % self.path("system_bus"))
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self._bus(
            ["dbus-daemon", "--config-file=" + self.path("system.conf")],
            "system-bus.out")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._bus(
            ["dbus-daemon", "--session",
             "--address=unix:path=" + self.path("bus")],
            "session-bus.out")

        launcher = next((p for p in BUS_LAUNCHERS if os.access(p, os.X_OK)),
                        None)
        check(launcher,
              "no at-spi-bus-launcher in " + ", ".join(BUS_LAUNCHERS))
        launched = self._spawn([launcher, "--launch-immediately"],
                               "at-spi-bus.out")
        self._connect()
        wait_for(lambda: self._alive(launched, "the accessibility bus")
                 and self._name_taken("org.a11y.Bus"), "the accessibility bus")

        w, h = MONITOR
        self.shell = self._spawn(
            ["gnome-shell", "--headless", "--wayland", "--no-x11",
             "--wayland-display=" + SOCKET, "--unsafe-mode",
             "--virtual-monitor", "%dx%d" % (w, h)], "gnome-shell.out",
            dict(self.env, GSETTINGS_SCHEMA_DIR=self._settings()))
        wait_for(lambda: self._alive(self.shell, "GNOME Shell")
                 and os.path.exists(self.path(SOCKET))
                 and self._name_taken("org.gnome.Shell")
                 and self._name_taken("org.gnome.Shell.Screenshot"),
                 "GNOME Shell")
        self.env["WAYLAND_DISPLAY"] = SOCKET
        # The Shell starts in its overview, over every window; a player
        # leaves it first.
        wait_for(self._leave_overview, "the Shell to leave its overview")
        # The first key of a new remote desktop session makes its keyboard,
        # and goes nowhere: one that changes nothing, before any window.
        self.key("Shift_L")

    def _connect(self):
        from gi.repository import Gio
        self.bus = Gio.DBusConnection.new_for_address_sync(
            self.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        for name in ("org.gnome.Screenshot",
                     "org.freedesktop.impl.portal.desktop.gnome"):
            self._call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                       "org.freedesktop.DBus",
                       "RequestName", "(su)", (name, 4))

    def _call(self, destination, path, interface, method, signature=None,
              args=None):
        from gi.repository import GLib
        parameters = GLib.Variant(signature, args) if signature else None
        return self.bus.call_sync(destination, path, interface, method,
                                  parameters, None, 0,
                                  WAIT * 1000, None).unpack()

    def _name_taken(self, name):
        return self._call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameHasOwner", "(s)",
                          (name,))[0]

    def _shell_property(self, name):
        return self._call("org.gnome.Shell", "/org/gnome/Shell",
                          "org.freedesktop.DBus.Properties",
                          "Get", "(ss)", ("org.gnome.Shell", name))[0]

    def _leave_overview(self):
        from gi.repository import GLib
        self._call("org.gnome.Shell", "/org/gnome/Shell",
                   "org.freedesktop.DBus.Properties",
                   "Set", "(ssv)", ("org.gnome.Shell", "OverviewActive",
                                    GLib.Variant("b", False)))
        if self._shell_property("OverviewActive"):
            return False
        # GNOME 51 keeps the keys on its hidden overview once it has left
        # it, and no window gets them; a player's click on the window would
        # take them away. Only the unsafe mode's Eval reaches the focus.
        done, _ = self._call("org.gnome.Shell", "/org/gnome/Shell",
                             "org.gnome.Shell", "Eval", "(s)",
                             ("global.stage.set_key_focus(null)",))
        check(done, "the Shell did not give up its keyboard focus")
        return True

    def _alive(self, process, what):
        if process.poll() is not None:
            raise AssertionError("%s ended with status %d\n%s" % (
                what, process.returncode,
                self.log("gnome-shell.out") + self.log("at-spi-bus.out")))
        return True

    def launch(self, argv, env, cwd, log):
        """A program in this session, its output kept in the log named. It
        gets the user's settings, not the Shell's own."""
        program_env = {k: v for k, v in self.env.items()
                       if k != "GSETTINGS_BACKEND"}
        with open(self.path(log), "wb") as out:
            process = subprocess.Popen(argv, env=dict(program_env, **env),
                                       cwd=cwd, stdout=out, stderr=out,
                                       process_group=self.group)
        self.processes.append(process)
        return process

    def windows(self):
        """{title: client type} of every application window the Shell shows."""
        self._alive(self.shell, "GNOME Shell")
        listed = self._call("org.gnome.Shell", "/org/gnome/Shell/Introspect",
                            "org.gnome.Shell.Introspect", "GetWindows")[0]
        return {window.get("title", ""): window["client-type"]
                for window in listed.values()}

    def shows(self, process, title):
        """Whether the Shell shows a window of that title from a Wayland
        client, out of the overview; the program is the only client here.
        The Shell may go into its overview again as it finishes starting
        up, whenever that is, and leaves it again here."""
        if self.windows().get(title) != WAYLAND_CLIENT:
            return False
        return self._leave_overview()

    def screenshot(self, path):
        """The whole screen, as the Shell draws it, into a PNG file."""
        self._alive(self.shell, "GNOME Shell")
        done, written = self._call("org.gnome.Shell.Screenshot",
                                   "/org/gnome/Shell/Screenshot",
                                   "org.gnome.Shell.Screenshot",
                                   "Screenshot", "(bbs)",
                                   (False, False, path))
        check(done, "the Shell took no screenshot")
        return written

    def screenshot_image(self, name):
        """The screen now, kept as NAME.png in the screenshot folder."""
        os.makedirs(self.screenshots, exist_ok=True)
        return read_png(self.screenshot(
            os.path.join(self.screenshots, name + ".png")))

    def key(self, *names):
        """Presses the keys named, in turn, and lets them go in reverse."""
        if self.keyboard is None:
            self.keyboard = self._call(REMOTE_DESKTOP,
                                       "/org/gnome/Mutter/RemoteDesktop",
                                       REMOTE_DESKTOP, "CreateSession")[0]
            self._call(REMOTE_DESKTOP, self.keyboard,
                       REMOTE_DESKTOP + ".Session", "Start")
        for name, pressed in ([(n, True) for n in names]
                              + [(n, False) for n in reversed(names)]):
            self._call(REMOTE_DESKTOP, self.keyboard,
                       REMOTE_DESKTOP + ".Session",
                       "NotifyKeyboardKeycode", "(ub)",
                       (KEYCODES[name], pressed))
            # A key let go at once after its press may reach the window as no
            # press at all.
            time.sleep(0.1)

    def close_windows(self):
        """Alt+F4, which closes the focused window in GNOME."""
        self.key("Alt_L", "F4")

    def stop(self):
        if self.bus is not None:
            self.bus.close_sync(None)
        super().stop()
