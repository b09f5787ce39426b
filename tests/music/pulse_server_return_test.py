#!/usr/bin/env python3
"""The music and a sound server that goes and comes back: a private PulseAudio
daemon is killed or stopped while the music plays, or is not there when the
program starts, and a new one comes up on the same socket. The new server must
hear the music again, from the file's start and for the plays still due, and
the program must say so in one line on standard error each way.

Usage: pulse_server_return_test.py CASE MUSIC_PROBE TONE_MP3
                                   [TRIMORAPLUS MODULE]

Each server's one sink writes what it plays into a named pipe that a thread of
the test records, with the moment its first bytes came: the sink writes at the
pace of a clock from its start, so a place in the recording is a moment in
time. That gives the time from the server's return to the music being heard,
which is printed; the only limit on it is one that catches "never". The
program's processor use is printed too, while the music plays and while the
server is gone; the only limit there catches a busy loop.

KEEP=1 leaves the work folder (recordings, daemon logs) in place for a look.
"""
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from array import array

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "support"))
import forms  # noqa: E402
from x11session import (SKIPPED, check, click, grab,  # noqa: E402
                        sanitizer_report, settled, start_x_server, wait_for,
                        Display)

RATE = 44100
WINDOW = 0.05  # seconds of sound that one loudness reading covers
# A half-scale tone at half volume has an RMS of about 0.177 of full scale.
AUDIBLE = 0.1
# A sample this loud is sound rather than silence.
SOUND = 0.01 * 32768
BLOCK = 44  # frames, about a millisecond: what is heard is known to that
# Seconds from a server's launch to the music, its own start included (on a
# busy machine that alone has taken near 5 s): a limit that catches "never".
HEARD_WITHIN = 15.0
BUSY = 0.5  # a share of one core that only a busy loop reaches
# Where the game window's board is, and the middle of its top-left cell.
FORM = forms.load("full")
BOARD = FORM.board()
FIRST_CELL = forms.middle(FORM.cell(1, 1))

LOST = "sound device lost; the music resumes when it is back"
BACK = "sound device back; the music plays again"
MISSING = "no sound device; the music starts when there is one"
FOUND = "sound device found; the music plays"


def rms(data):
    """The root mean square of 16-bit samples in the machine's byte order."""
    samples = array("h", data)
    return (math.sqrt(sum(s * s for s in samples) / len(samples)) if samples
            else 0)


def peak(data):
    """The largest magnitude among 16-bit samples."""
    return max(map(abs, array("h", data)), default=0)


class SoundServer:
    """One private PulseAudio daemon on the test's socket, recorded from its
    start."""

    def __init__(self, work, name, env):
        self.work, self.name, self.env = work, name, env
        self.fifo = os.path.join(work, name + ".fifo")
        self.raw = os.path.join(work, name + ".raw")
        self.process = None
        self.recorder = None
        self.launched = None
        self.first_bytes = None
        self.ready = None
        self.analysed = 0  # bytes of the recording taken in so far
        self.frames = 0
        self.windows = []
        self.first_sound = None
        self.last_sound = None
        self.longest_gap = 0

    def start(self):
        os.mkfifo(self.fifo)
        config = os.path.join(self.work, self.name + ".pa")
        with open(config, "w") as pa:
            pa.write("load-module module-native-protocol-unix "
                     "auth-anonymous=1 socket=%s\n"
                     % os.path.join(self.work, "native"))
            pa.write("load-module module-pipe-sink sink_name=rec file=%s "
                     "format=s16le rate=%d channels=2 "
                     "use_system_clock_for_timing=yes\n" % (self.fifo, RATE))
            pa.write("set-default-sink rec\n")
        # As root the daemon warns that it is meant for --system, but runs;
        # without shared memory, as in tests/support/pulse.sh.
        self.launched = time.monotonic()
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
             "--use-pid-file=no", "--disable-shm", "-F", config,
             "--log-target=file:"
             + os.path.join(self.work, self.name + ".log")],
            env=self.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.recorder = threading.Thread(target=self._record, daemon=True)
        self.recorder.start()
        wait_for(lambda: self.answers() or self.process.poll() is not None,
                 "the sound server " + self.name)
        check(self.process.poll() is None,
              "the sound server %s ended at start" % self.name)
        self.ready = time.monotonic()

    def answers(self):
        return subprocess.run(["pactl", "info"], env=self.env,
                              stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def _record(self):
        # The daemon holds the pipe open for both ends, so the recording ends
        # with it.
        with open(self.fifo, "rb", buffering=0) as pipe, \
                open(self.raw, "wb") as out:
            while True:
                chunk = pipe.read(65536)
                if not chunk:
                    return
                if self.first_bytes is None:
                    self.first_bytes = time.monotonic()
                out.write(chunk)
                out.flush()

    def end(self, how=signal.SIGTERM):
        if self.process and self.process.poll() is None:
            self.process.send_signal(how)
            self.process.wait()
        if self.recorder:
            self.recorder.join(timeout=5)

    def _analyse(self):
        """Takes in what was recorded since the last look: the loudness of each
        WINDOW, and where sound was heard, to a BLOCK."""
        with open(self.raw, "rb") as raw:
            raw.seek(self.analysed)
            data = raw.read()
        step = int(WINDOW * RATE) * 4
        data = data[:len(data) // step * step]
        self.analysed += len(data)
        for start in range(0, len(data), step):
            self.windows.append(rms(data[start:start + step]) / 32768)
        block = BLOCK * 4
        for start in range(0, len(data), block):
            if peak(data[start:start + block]) > SOUND:
                frame = self.frames + start // 4
                if self.last_sound is not None:
                    self.longest_gap = max(self.longest_gap,
                                           frame - self.last_sound)
                else:
                    self.first_sound = frame
                self.last_sound = frame + BLOCK - 1
        self.frames += len(data) // 4

    def first_heard(self):
        """Seconds into the recording of the first loud window, or None."""
        self._analyse()
        for index, rms in enumerate(self.windows):
            if rms > AUDIBLE:
                return index * WINDOW
        return None

    def music_span(self):
        """Seconds from the first to the last sound, and the longest quiet
        stretch between, as (length, longest gap), or None when nothing was
        heard."""
        self._analyse()
        if self.first_sound is None:
            return None
        return ((self.last_sound - self.first_sound + 1) / RATE,
                max(self.longest_gap - 1, 0) / RATE)

    def heard_after_return(self):
        """Seconds from the server's start to the music on its sink. The
        server's own start-up is counted in: a program may connect before a
        look with pactl has found the server answering."""
        seconds = self.first_heard()
        if seconds is None or self.first_bytes is None:
            return None
        return self.first_bytes + seconds - self.launched


class Program:
    """A program that plays the music, with what it prints gathered as it
    comes."""

    def __init__(self, argv, env, cwd, prefix):
        self.prefix = prefix
        self.lines = {"out": [], "err": []}
        self.changed = threading.Condition()
        self.process = subprocess.Popen(argv, env=env, cwd=cwd,
                                        stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.readers = [threading.Thread(target=self._gather,
                                         args=(stream, name), daemon=True)
                        for stream, name in [(self.process.stdout, "out"),
                                             (self.process.stderr, "err")]]
        for reader in self.readers:
            reader.start()

    def _gather(self, stream, name):
        for line in stream:
            with self.changed:
                self.lines[name].append(line.rstrip("\n"))
                self.changed.notify_all()

    def news(self):
        """What the program said of the sound device, in order."""
        with self.changed:
            return [line[len(self.prefix):] for line in self.lines["err"]
                    if line.startswith(self.prefix) and "sound device" in line]

    def wait_for_news(self, count):
        wait_for(lambda: (len(self.news()) >= count
                          or self.process.poll() is not None),
                 "%d lines about the sound device" % count)
        return self.news()

    def alive(self):
        return self.process.poll() is None

    def cpu_share(self, seconds=3.0):
        """The program's processor time over `seconds`, as a share of one
        core."""
        def ticks():
            with open("/proc/%d/stat" % self.process.pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])  # utime and stime
        before, started = ticks(), time.monotonic()
        time.sleep(seconds)
        return ((ticks() - before) / os.sysconf("SC_CLK_TCK")
                / (time.monotonic() - started))

    def finish(self):
        try:
            status = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the program did not end")
        for reader in self.readers:
            reader.join(timeout=5)
        report = sanitizer_report("\n".join(self.lines["err"]))
        check(report is None, "sanitizer report: %s" % report)
        return status

    def kill(self):
        if self.alive():
            self.process.kill()
            self.process.wait()


class Setup:
    """The work folder, the environment that reaches only the test's own
    daemons, the music, and the program a case runs."""

    def __init__(self, args, work):
        self.probe, self.tone = args[0], args[1]
        self.full = args[2:4] if len(args) >= 4 and args[2] else None
        self.work = work
        self.env = dict(os.environ, HOME=work, XDG_RUNTIME_DIR=work,
                        XDG_CONFIG_HOME=os.path.join(work, "config"),
                        PULSE_RUNTIME_PATH=os.path.join(work, "runtime"),
                        PULSE_STATE_PATH=os.path.join(work, "state"),
                        PULSE_SERVER="unix:" + os.path.join(work, "native"),
                        DBUS_SESSION_BUS_ADDRESS="disabled:",
                        SDL_AUDIODRIVER="pulseaudio")
        self.servers = []
        self.programs = []
        self.xserver = None
        self.window = None
        self.display = None

    def server(self):
        server = SoundServer(self.work, "server%d" % (len(self.servers) + 1),
                             self.env)
        self.servers.append(server)
        server.start()
        return server

    def start(self, kind, play_count):
        if kind == "probe":
            program = Program([self.probe, self.tone, str(play_count)],
                              self.env, self.work, "music_probe: ")
        else:
            program = self._start_full_edition()
        self.programs.append(program)
        return program

    def _start_full_edition(self):
        """The real program in an X server of its own, with the tone as its
        music."""
        if not self.full:
            print("SKIP: no trimoraplus to run")
            sys.exit(SKIPPED)
        program, module = self.full
        folder = os.path.join(self.work, "program")
        os.makedirs(os.path.join(folder, "jpg"))
        shutil.copy(program, folder)
        shutil.copy(module, folder)
        shutil.copy(os.path.join(os.path.dirname(program), "jpg", "1.jpg"),
                    os.path.join(folder, "jpg"))
        shutil.copy(self.tone, os.path.join(folder, "jpg", "cb.mp3"))
        self.xserver, name = start_x_server()
        self.display = Display(name)
        env = dict(self.env, DISPLAY=name, QT_QPA_PLATFORM="xcb")
        started = Program([os.path.join(folder, os.path.basename(program))],
                          env, folder, "trimoraplus: ")
        self.window = wait_for(lambda: [w for w in self.display.shown_windows()
                                        if w[1] == "Trimora"],
                               "the game window")[0][0]
        started.env = env
        return started

    def game_answers_a_move(self, program):
        """A click on the first cell changes the board: the game is not held
        up."""
        empty = settled(program.env, self.window, BOARD)
        click(program.env, self.window, *FIRST_CELL)
        wait_for(lambda: grab(program.env, self.window, BOARD) != empty,
                 "the move on the board")

    def end(self, program):
        """Ends the program as its user would: closing the window, or
        SIGTERM."""
        if self.window:
            self.display.close(self.window)
            check(program.finish() == 0,
                  "exit status %d" % program.process.returncode)
        else:
            program.process.terminate()
            status = program.finish()
            check(status == -signal.SIGTERM,
                  "exit status %d after SIGTERM" % status)

    def cleanup(self):
        for program in self.programs:
            program.kill()
        for server in self.servers:
            server.end(signal.SIGKILL)
        if self.xserver:
            self.xserver.terminate()
            self.xserver.wait()


def playing(program, server):
    """Waits until the server hears the music."""
    wait_for(lambda: server.first_heard() is not None or not program.alive(),
             "the music")
    check(program.alive(), "the program ended")


def report_return(server):
    delay = server.heard_after_return()
    check(delay is not None and delay <= HEARD_WITHIN,
          "the music was not heard within %.0f s of the server's return"
          % HEARD_WITHIN)
    print("heard %.2f s after the new server was started; it answered pactl "
          "after %.2f s"
          % (delay, server.ready - server.launched))


def usage(program, what):
    share = program.cpu_share()
    print("processor use %s: %.1f %% of one core" % (what, 100 * share))
    check(share < BUSY,
          "%.0f %% of a core %s: a busy loop" % (100 * share, what))


def goes_on_without_server(setup, program, news, ended, when):
    """With no sound server the program says so once, and goes on: it answers
    moves and does not spin."""
    check(program.wait_for_news(1) == news, "news: %s" % program.news())
    check(program.alive(), "the program ended " + ended)
    if setup.window:
        setup.game_answers_a_move(program)
    usage(program, when)


def heard_on_new_server(setup, program, news):
    """A new server comes on the same socket: it hears the music, and the
    program says so once."""
    server = setup.server()
    wait_for(lambda: server.first_heard() is not None,
             "the music on the new server")
    report_return(server)
    check(program.wait_for_news(2) == news, "news: %s" % program.news())
    return server


def server_returns(setup, kind, how):
    """The server goes while the music plays and a new one comes; the music
    comes back by itself and goes on."""
    first = setup.server()
    program = setup.start(kind, 10000)
    playing(program, first)
    usage(program, "while the music plays")

    first.end(how)
    goes_on_without_server(setup, program, [LOST], "with its sound server",
                           "while the sound server is gone")
    second = heard_on_new_server(setup, program, [LOST, BACK])
    # Some music later: it goes on rather than stopping after one play.
    time.sleep(1.5)
    span = second.music_span()
    check(span and span[0] > 1.2 and span[1] < 0.05,
          "music heard since the return: %s" % (span,))
    setup.end(program)
    check(program.news() == [LOST, BACK], "news: %s" % program.news())


# The player counts a play once it has handed the server all of it, which is
# a latency (a fifth of a second) before the server has played it. So the kill
# must land well inside the second play; on a busy machine the test may look
# too late, and then the case starts again with new daemons.
KILL_AT = 1.2  # seconds of music heard on the first server
# heard more than this, the kill may have come after the second play's end
TOO_LATE = 1.7
ATTEMPTS = 3


def plays_still_due(setup, kind):
    """Three plays, the server gone during the second: the new server hears
    two whole plays from the file's start, then the program ends by itself."""
    for attempt in range(1, ATTEMPTS + 1):
        first = setup.server()
        program = setup.start(kind, 3)
        playing(program, first)
        wait_for(lambda: (first.music_span() or (0, 0))[0] >= KILL_AT,
                 "the second play")
        first.end(signal.SIGKILL)
        heard = first.music_span()[0]
        if heard <= TOO_LATE:
            break
        check(attempt < ATTEMPTS,
              "the kill came too late %d times in a row" % ATTEMPTS)
        print("the server was killed after %.2f s of music, too late to know "
              "which play it cut: starting again" % heard)
        program.kill()
    check(program.wait_for_news(1) == [LOST], "news: %s" % program.news())

    second = setup.server()
    wait_for(lambda: not program.alive(), "the end of the plays still due")
    check(program.finish() == 0, "exit status %d" % program.process.returncode)
    report_return(second)
    length, gap = second.music_span()
    print("heard %.3f s of music on the new server, longest gap %.3f s"
          % (length, gap))
    check(abs(length - 2.0) < 0.05 and gap < 0.05,
          "expected two plays of one second without a gap, heard %.3f s, "
          "gap %.3f s"
          % (length, gap))
    check(program.news() == [LOST, BACK], "news: %s" % program.news())


def server_comes_late(setup, kind):
    """No server at the start; the music starts by itself once one comes."""
    program = setup.start(kind, 10000)
    goes_on_without_server(setup, program, [MISSING], "without a sound server",
                           "while there is no sound server")
    heard_on_new_server(setup, program, [MISSING, FOUND])
    setup.end(program)
    check(program.news() == [MISSING, FOUND], "news: %s" % program.news())


CASES = {
    "probe_server_killed":
        lambda s: server_returns(s, "probe", signal.SIGKILL),
    "probe_server_stopped":
        lambda s: server_returns(s, "probe", signal.SIGTERM),
    "probe_plays_still_due": lambda s: plays_still_due(s, "probe"),
    "probe_server_late": lambda s: server_comes_late(s, "probe"),
    "trimoraplus_server_killed":
        lambda s: server_returns(s, "trimoraplus", signal.SIGKILL),
    "trimoraplus_server_late": lambda s: server_comes_late(s, "trimoraplus"),
}


def main():
    name, args = sys.argv[1], sys.argv[2:]
    for tool in ["pulseaudio", "pactl"]:
        check(shutil.which(tool), tool + " is not installed")
    work = tempfile.mkdtemp(prefix="trimora-return-")
    setup = Setup(args, work)
    try:
        CASES[name](setup)
    except AssertionError:
        for program in setup.programs:
            program.kill()
            print("program said:\n" + "\n".join(program.lines["err"]),
                  file=sys.stderr)
        raise
    finally:
        setup.cleanup()
        if not os.environ.get("KEEP"):
            shutil.rmtree(work, ignore_errors=True)
    print("PASS", name)


if __name__ == "__main__":
    main()
