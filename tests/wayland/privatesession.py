"""What both Wayland desktops of the tests share: a private runtime folder,
an environment that leads nowhere outside the session, and one process group
that stop() ends as a whole."""
import os
import shutil
import signal
import subprocess
import tempfile

# Where Debian and other systems keep the accessibility bus's launcher.
BUS_LAUNCHERS = ["/usr/libexec/at-spi-bus-launcher",
                 "/usr/lib/at-spi2-core/at-spi-bus-launcher"]

# What a desktop around the test may have set, and what would lead a program
# to another display or bus than this session's.
FOREIGN = ["DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
           "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM",
           "QT_QPA_PLATFORMTHEME", "XDG_SESSION_TYPE"]


class PrivateSession:
    """Start with start(), end with stop(), which also ends whatever was
    launched here and is still running."""

    def __init__(self, prefix):
        # mode 0700, as compositors want
        self.runtime = tempfile.mkdtemp(prefix=prefix)
        self.env = {k: v for k, v in os.environ.items() if k not in FOREIGN}
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        self.group = None  # the process group of everything started here
        self.processes = []

    def path(self, name):
        return os.path.join(self.runtime, name)

    def _spawn(self, argv, log, env=None, **popen):
        # The first process leads a new group, which the others join.
        with open(self.path(log), "wb") as out:
            process = subprocess.Popen(argv, env=env or self.env,
                                       stdout=out, stderr=out,
                                       process_group=self.group or 0, **popen)
        self.group = self.group or process.pid
        self.processes.append(process)
        return process

    def log(self, name):
        try:
            with open(self.path(name), encoding="utf-8",
                      errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        if self.group is not None:
            self._signal_group(signal.SIGTERM)
            for process in self.processes:
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    pass
            # Whatever the buses and the compositor started on their own, and
            # anything that did not heed the first signal.
            self._signal_group(signal.SIGKILL)
            for process in self.processes:
                process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def _signal_group(self, number):
        try:
            os.killpg(self.group, number)
        except ProcessLookupError:
            pass
