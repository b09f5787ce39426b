#!/usr/bin/env bash
# Starts the Windows trimoraplus under Wine, in an X server of its own, with a
# one-second tone as its jpg\cb.mp3, and records what Wine's PulseAudio
# driver plays into the null sink of a private PulseAudio daemon: the music
# is heard from its start at half volume, and again after the file's own
# length.
#
#   wine_music_test.sh <the unpacked folder, with trimoraplus.exe> <Wine prefix>
set -euo pipefail
folder=$1 prefix=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in pulseaudio pactl parecord sox lame Xvfb; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/trimora-wine-music.XXXXXX")
daemon='' recorder='' player='' xserver=''
cleanup() {
    report_pulse_daemon
    for pid in $player $recorder $daemon $xserver; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    # The next test of this prefix must not meet a Wine server still going down.
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -w 2>/dev/null || true
    [[ -n ${KEEP:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# shellcheck source=../support/pulse.sh
source "$here/../support/pulse.sh"
# The prefix lives outside $work, which pulse_environment makes HOME.
prefix=$(realpath -m "$prefix")
pulse_environment
start_pulse_daemon

# The same tone the Linux player's tests measure: one second of 440 Hz at
# half of full scale.
cp -r "$folder" "$work/trimoraplus"
sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 1 sine 440 vol 0.5
lame --quiet -b 128 "$work/tone.wav" "$work/trimoraplus/jpg/cb.mp3"

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xserver=$!
read -r -t 10 number <&"$displayfd" || fail "the X server did not start"

start_recording "$work/program.wav"
DISPLAY=:$number "$here/../support/wine-run" "$prefix" - -- "$work/trimoraplus/trimoraplus.exe" \
    >"$work/program.out" 2>&1 &
player=$!
# Windows names the stream after the program, through Wine's driver; the
# names SDL gives a PulseAudio stream on Linux do not reach it.
stream=
for _ in $(seq 600); do
    stream=$(pactl list sink-inputs 2>/dev/null | grep 'application.name = ' || true)
    [[ -n $stream ]] && break
    kill -0 "$player" 2>/dev/null || fail "trimoraplus ended: $(cat "$work/program.out")"
    sleep 0.1
done
[[ -n $stream ]] || fail "trimoraplus under Wine plays no stream"
echo "ok: the sound server lists a stream:${stream}"
sleep 2.5
kill -0 "$player" 2>/dev/null || fail "trimoraplus ended: $(cat "$work/program.out")"
stop_recording
audible "trimoraplus under Wine: heard from the start" "$(rms "$work/program.wav" 0.1 0.8)"
audible "trimoraplus under Wine: still heard after the file's own length" \
    "$(rms "$work/program.wav" 1.2 0.5)"
echo PASS
