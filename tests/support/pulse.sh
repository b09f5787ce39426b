# shellcheck shell=bash
# Sourced by tests that listen to what a program plays: a private PulseAudio
# daemon with a null sink, recording from its monitor, and the loudness of a
# recording. The caller sets $work (an empty folder of its own) and a fail
# function, and kills $daemon and $recorder when it ends.

# Nothing of the machine's own sound setup is used: the daemon's and the
# clients' state, socket and cookie all live in $work, and the clients reach
# only this daemon.
pulse_environment() {
    : "${work:?the caller sets it}"
    export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
    export PULSE_RUNTIME_PATH=$work/runtime PULSE_STATE_PATH=$work/state
    export PULSE_SERVER=unix:$work/native
    export DBUS_SESSION_BUS_ADDRESS=disabled:
}

start_pulse_daemon() {
    cat >"$work/daemon.pa" <<DAEMON
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/native
load-module module-null-sink sink_name=rec rate=44100 channels=2
set-default-sink rec
DAEMON
    # As root the daemon warns that it is meant for --system, but runs.
    # Without shared memory the sound crosses the socket: PulseAudio 16's
    # memfd import asserts and aborts now and then when a client goes away
    # (its issue 824, "Cannot send block reference with non-registered memfd").
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm \
        -F "$work/daemon.pa" --log-target="file:$work/daemon.log" &
    daemon=$!
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return
        kill -0 "$daemon" 2>/dev/null || break
        sleep 0.1
    done
    cat "$work/daemon.log" >&2 || true
    fail "the PulseAudio daemon did not start"
}

# For a failure's report: the end of the daemon's log, when it has ended
# before the test did. Call it before killing the daemon.
report_pulse_daemon() {
    [[ -n ${daemon:-} ]] || return 0
    kill -0 "$daemon" 2>/dev/null && return 0
    echo "the PulseAudio daemon ended during the test; the end of its log:" >&2
    tail -n 20 "$work/daemon.log" >&2 || true
}

start_recording() { # <wav>
    parecord --device=rec.monitor --latency-msec=20 --file-format=wav --format=s16le \
        --rate=44100 --channels=2 "$1" &
    recorder=$!
    # The monitor delivers nothing for about a second after the recorder
    # connects, and what the sink plays meanwhile is lost: the music begins
    # only once the recording grows.
    for _ in $(seq 50); do
        (($(stat -c %s "$1" 2>/dev/null || echo 0) > 4096)) && return
        sleep 0.1
    done
    fail "the recorder received nothing from the null sink"
}

stop_recording() {
    kill -INT "$recorder"
    wait "$recorder" || true
    recorder=
}

# RMS of a recording between two moments, in seconds after the music's first
# sound; nothing when the recording ends before the second moment.
rms() { # <wav> <from> <length>
    sox "$1" -n silence 1 0.001 0.1% trim "$2" "$3" stat 2>&1 |
        awk -v want="$3" '/^Length/ { length_ = $3 } /^RMS +amplitude/ { rms = $3 }
                          END { if (length_ >= want - 0.01) print rms }'
}

expect_between() { # <what> <value> <low> <high>
    awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v != "" && v >= lo && v <= hi) }' ||
        fail "$1: RMS ${2:-none}, expected between $3 and $4"
    echo "ok: $1 (RMS $2)"
}

# A half-scale tone at half volume has an RMS of about 0.177.
audible() { expect_between "$1" "$2" 0.12 0.23; }
silent() { expect_between "$1" "$2" 0 0.001; }
