#!/usr/bin/env bash
# Starts a build of trimora that reads its pictures from <picture folder>, in
# a virtual X server of its own, and checks what the user meets.
#
#   program_test.sh <program> <picture folder> <sample folder> <work folder> <scenario>
#
# starts-and-swaps: all three pictures present; the window "Trimora" shows
#   1.jpg in Picture1, and a click on Picture1 shows bmw2.bmp there instead.
# no-start-picture: 1.jpg missing; the program names the path on standard
#   error and in a message box, shows no game window and exits non-zero; a
#   folder of samples it names holds them.
set -euo pipefail
program=$1 folder=$2 samples=$3 work=$4 scenario=$5

# A failure says what the X server had on it and what the program wrote.
fail() {
  echo "FAIL: $*" >&2
  if [[ -s ${work:-}/display ]]; then
    echo "---- the windows" >&2
    xwininfo -root -tree >&2 || true
  fi
  if [[ -s ${work:-}/stderr ]]; then
    echo "---- the program's standard error" >&2
    cat "$work/stderr" >&2
  fi
  exit 1
}

rm -rf "$folder" "$work"
mkdir -p "$folder" "$work"
cp "$samples/1.jpg" "$samples/bmw.bmp" "$samples/bmw2.bmp" "$folder/"
if [[ $scenario == no-start-picture ]]; then
  rm "$folder/1.jpg"
fi

# An X server of our own. With -displayfd it takes a free display number
# itself and writes it once it accepts connections, so servers started side
# by side (other tests, other users' xvfb-run -a) cannot pick the same one.
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [[ $(wc -l <"$work/display") -ge 1 ]] && break
  sleep 0.1
done
[[ $(wc -l <"$work/display") -ge 1 ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# No session bus, and none looked for: left unset, Qt's accessibility bridge
# has libdbus fork a dbus-launch, which under AddressSanitizer can get stuck
# on a lock another thread held at the fork.
export DBUS_SESSION_BUS_ADDRESS=disabled:

# A shown top-level window by its exact, case-sensitive title. Qt names its
# hidden client-leader window after the program ("trimora") as well, so only
# a viewable window counts.
window_id() {
  local id
  for id in $(xwininfo -root -tree | awk -v title="\"$1\":" '$2 == title { print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return
    fi
  done
}

# At most 30 s, as long as the other tests of the real programs give it: a
# limit for a program that hangs, not for a machine that is busy.
wait_for_window() {
  local id
  for _ in $(seq 300); do
    id=$(window_id "$1")
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The forms' places, as the build writes them (TRIMORA_FORMS, set by CTest).
form() { python3 "$(dirname "${BASH_SOURCE[0]}")/../support/forms.py" plain "$@"; }
client=$(form client)
# Inside Picture1's 2 px border: where its picture starts, and how much shows.
read -r left top width height < <(form Picture1)
shows=$((width - 4))x$((height - 4))

# Pixels of a screenshot region that differ from a picture's top-left corner.
differing_pixels() {
  local shot=$1 picture=$2
  convert "$shot" -crop "$shows+$((left + 2))+$((top + 2))" +repage "$work/shown.png"
  convert "$picture" -crop "$shows+0+0" +repage "$work/expected.png"
  # ImageMagick 6 prints the count alone, 7 adds the share in brackets: "0 (0)".
  { compare -metric AE -fuzz 8% "$work/shown.png" "$work/expected.png" null: 2>&1 || true; } |
    awk '$1 ~ /^[0-9.]+(e[+-]?[0-9]+)?$/ { print int($1 + 0.5); next } { print }'
}

"$program" >"$work/stdout" 2>"$work/stderr" &
pid=$!
pids+=("$pid")

case $scenario in
  starts-and-swaps)
    id=$(wait_for_window Trimora) || fail "no window \"Trimora\" appeared"
    size=$(xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    [[ $size == "$client" ]] || fail "the window is $size, not $client"
    sleep 0.5
    import -window "$id" "$work/start.png"
    start_diff=$(differing_pixels "$work/start.png" "$folder/1.jpg")
    [[ $start_diff == 0 ]] || fail "Picture1 does not show 1.jpg ($start_diff pixels differ)"
    before_swap=$(differing_pixels "$work/start.png" "$folder/bmw2.bmp")
    ((before_swap > 1000)) || fail "bmw2.bmp shows before any click ($before_swap pixels differ)"

    xdotool mousemove --window "$id" $((left + width / 2)) $((top + height / 2)) click 1
    swapped=""
    for _ in $(seq 50); do
      import -window "$id" "$work/swapped.png"
      if [[ $(differing_pixels "$work/swapped.png" "$folder/bmw2.bmp") == 0 ]]; then
        swapped=yes
        break
      fi
      sleep 0.1
    done
    [[ -n $swapped ]] || fail "Picture1 does not show bmw2.bmp after a click on it"
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    echo "the window shows 1.jpg, and bmw2.bmp after a click on Picture1"
    ;;

  no-start-picture)
    box=$(wait_for_window trimora) || fail "no error box appeared"
    [[ -z $(window_id Trimora) ]] || fail "the game window showed"
    # Answer the box as a user would: focus it and press Enter.
    xdotool windowfocus --sync "$box" key Return
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end after its error box"
    status=0
    wait "$pid" || status=$?
    ((status != 0)) || fail "the program exited with status 0"
    [[ -z $(window_id Trimora) ]] || fail "the game window showed"
    grep -qF "$folder/1.jpg" "$work/stderr" || fail "standard error does not name $folder/1.jpg:
$(cat "$work/stderr")"
    named=$(sed -n 's/.*Przykładowe obrazki są w folderze \(.*\): skopiuj je do .*/\1/p' "$work/stderr")
    for picture in 1.jpg bmw.bmp bmw2.bmp; do
      [[ -z $named || -f $named/$picture ]] || fail "the samples' folder it names, $named, has no $picture"
    done
    echo "exit status $status; standard error: $(cat "$work/stderr")"
    ;;

  *)
    fail "unknown scenario $scenario"
    ;;
esac
