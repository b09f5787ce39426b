#!/usr/bin/env bash
# Plays music through the player into a null sink of a private PulseAudio daemon and records what
# the sink receives: the music is heard from its start at half volume, goes on past the file's own
# length, stops after the set number of plays, and the sound server lists the stream under the
# application name "Trimora".
#
#   pulse_null_sink_test.sh <music_probe program> <one-second tone, mp3> [<trimoraplus> <its music module>]
#
# Given the full edition, it also starts the real program in an X server of its own, with the
# tone as its jpg/cb.mp3, and listens to what it plays.
#
# KEEP=1 leaves the work folder (recordings, daemon log) in place for a look.
set -euo pipefail

probe=$1
tone=$2
program=${3:-}
module=${4:-}
for tool in pulseaudio pactl parecord sox; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/trimora-pulse.XXXXXX")
daemon=
recorder=
player=
xserver=
cleanup() {
    for pid in $player $recorder $daemon $xserver; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [[ -n ${KEEP:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Nothing of the machine's own sound setup is used: the daemon's and the clients' state, socket
# and cookie all live in the work folder, and the clients reach only this daemon.
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
export PULSE_RUNTIME_PATH=$work/runtime PULSE_STATE_PATH=$work/state
export PULSE_SERVER=unix:$work/native
export DBUS_SESSION_BUS_ADDRESS=disabled:
export SDL_AUDIODRIVER=pulseaudio

cat >"$work/daemon.pa" <<EOF
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/native
load-module module-null-sink sink_name=rec rate=44100 channels=2
set-default-sink rec
EOF
# As root the daemon warns that it is meant for --system, but runs.
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -F "$work/daemon.pa" --log-target="file:$work/daemon.log" &
daemon=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$daemon" 2>/dev/null || break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || {
    cat "$work/daemon.log" >&2 || true
    fail "the PulseAudio daemon did not start"
}

# Also proves that a path with blanks and Polish letters reaches the decoder intact.
music="$work/muzyka w tle/dźwięk próbny ąę.mp3"
mkdir -p "$(dirname "$music")"
cp "$tone" "$music"

start_recording() {
    parecord --device=rec.monitor --latency-msec=20 --file-format=wav --format=s16le --rate=44100 --channels=2 "$1" &
    recorder=$!
    # The monitor delivers nothing for about a second after the recorder connects, and what the
    # sink plays meanwhile is lost: the music begins only once the recording grows.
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

start_player() { # <play count> [probe mode]
    "$probe" "$music" "$1" "${2:-wait}" >"$work/probe.out" &
    player=$!
    for _ in $(seq 100); do
        grep -qx playing "$work/probe.out" && return
        kill -0 "$player" 2>/dev/null || break
        sleep 0.05
    done
    fail "the player did not start playing"
}

wait_for_player() { # <complaint when it lives on>
    for _ in $(seq 100); do
        kill -0 "$player" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$player" 2>/dev/null && fail "$1"
    wait "$player" || fail "the player exited with status $?"
    player=
}

# RMS of a recording between two moments, in seconds after the music's first sound; nothing
# when the recording ends before the second moment.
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

# 1. The looping music of the program: 10000 plays, cut short by SIGTERM after about 3 s.
start_recording "$work/looping.wav"
start_player 10000
sleep 0.5
pactl list sink-inputs >"$work/inputs.txt"
grep -q 'application.name = "Trimora"' "$work/inputs.txt" ||
    fail "no stream of the application \"Trimora\": $(cat "$work/inputs.txt")"
grep -q 'media.name = "Music"' "$work/inputs.txt" ||
    fail "the stream is not named \"Music\": $(cat "$work/inputs.txt")"
echo 'ok: the sound server lists the stream as "Trimora", "Music"'
sleep 2.5
kill -TERM "$player"
wait "$player" || true
player=
sleep 0.3
stop_recording
audible "heard from the start" "$(rms "$work/looping.wav" 0.1 0.8)"
audible "still heard after the file's own length" "$(rms "$work/looping.wav" 1.2 1.5)"

# 2. Two plays of the one-second tone, then silence: the player ends by itself.
start_recording "$work/twice.wav"
start_player 2
wait_for_player "the music did not stop after two plays"
sleep 0.8
stop_recording
audible "first play" "$(rms "$work/twice.wav" 0.1 0.8)"
audible "second play" "$(rms "$work/twice.wav" 1.1 0.8)"
silent "after two plays" "$(rms "$work/twice.wav" 2.3 0.5)"

# 3. A program that ends while its music plays ends normally, although closing the
# stream waits for the null sink, which asks for sound only every second or so.
start_player 10000 leave-when-playing
wait_for_player "the music kept the program alive"
echo "ok: the program ended normally while its music played"

# 4. The real full edition: its window shows, and the music starts by itself and loops.
if [[ -n $program ]]; then
    mkdir -p "$work/program/jpg"
    cp "$program" "$module" "$work/program/"
    cp "$(dirname "$program")/jpg/1.jpg" "$work/program/jpg/"
    cp "$tone" "$work/program/jpg/cb.mp3"
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xserver=$!
    read -r -t 10 number <&"$displayfd" || fail "the X server did not start"
    start_recording "$work/program.wav"
    DISPLAY=:$number QT_QPA_PLATFORM=xcb "$work/program/$(basename "$program")" \
        >"$work/program.out" 2>&1 &
    player=$!
    sleep 2.5
    kill -0 "$player" 2>/dev/null || fail "trimoraplus ended: $(cat "$work/program.out")"
    pactl list sink-inputs | grep -q 'application.name = "Trimora"' ||
        fail "trimoraplus plays no stream of the application \"Trimora\""
    kill -TERM "$player"
    wait "$player" || true
    player=
    stop_recording
    audible "trimoraplus: heard from the start" "$(rms "$work/program.wav" 0.1 0.8)"
    audible "trimoraplus: still heard after the file's own length" \
        "$(rms "$work/program.wav" 1.2 0.5)"
fi
echo PASS
