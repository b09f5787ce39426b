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
    report_pulse_daemon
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

# shellcheck source=../support/pulse.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/pulse.sh"
pulse_environment
export SDL_AUDIODRIVER=pulseaudio
start_pulse_daemon

# Also proves that a path with blanks and Polish letters reaches the decoder intact.
music="$work/muzyka w tle/dźwięk próbny ąę.mp3"
mkdir -p "$(dirname "$music")"
cp "$tone" "$music"

start_player() { # <play count> [probe mode]
    : >"$work/probe.out"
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
    # Timed from the stream's start, not the program's: on a busy machine the
    # window and the module may take seconds before the music begins.
    streaming() { pactl list sink-inputs | grep -q 'application.name = "Trimora"'; }
    for _ in $(seq 200); do
        streaming && break
        kill -0 "$player" 2>/dev/null || fail "trimoraplus ended: $(cat "$work/program.out")"
        sleep 0.1
    done
    streaming || fail "trimoraplus plays no stream of the application \"Trimora\""
    sleep 2.2
    kill -0 "$player" 2>/dev/null || fail "trimoraplus ended: $(cat "$work/program.out")"
    kill -TERM "$player"
    wait "$player" || true
    player=
    stop_recording
    audible "trimoraplus: heard from the start" "$(rms "$work/program.wav" 0.1 0.8)"
    audible "trimoraplus: still heard after the file's own length" \
        "$(rms "$work/program.wav" 1.2 0.5)"
fi
echo PASS
