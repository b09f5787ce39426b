# shellcheck shell=bash
# Shell functions for scripts that start a Trimora program in an X server.

# Succeeds when a window titled exactly "Trimora" is shown. xdotool matches
# names without regard to case, and an error box may be titled "trimora".
trimora_window_shown() {
  local window
  for window in $(xdotool search --onlyvisible --name '^Trimora$' 2>/dev/null); do
    [[ $(xdotool getwindowname "$window" 2>/dev/null) == Trimora ]] && return 0
  done
  return 1
}

# Starts "$@" in the background and waits up to 10 s for its game window.
# Sets trimora_pid; fails when the program ends or no window shows.
trimora_start_and_wait() {
  "$@" &
  trimora_pid=$!
  local _
  for _ in $(seq 100); do
    trimora_window_shown && return 0
    kill -0 "$trimora_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
