#!/usr/bin/env bash
# Runs one fuzz target from its seeds into a fresh corpus of its own; what it finds to fail goes
# to <work>/artifacts/, named by libFuzzer, for saving under reproducers/<target>/.
#
#   run_fuzzer.sh <fuzz target> <work folder> <seed folder> [libFuzzer option...]
#
# The same runs each time (seed 1), so that the test command gives one answer; TRIMORA_FUZZ_SEED
# picks others (0: libFuzzer picks them, and prints its seed).
set -euo pipefail
target=$1
work=$2
seeds=$3
shift 3

rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
status=0
"$target" -print_final_stats=1 "-seed=${TRIMORA_FUZZ_SEED:-1}" "-artifact_prefix=$work/artifacts/" "$@" "$work/corpus" "$seeds" ||
  status=$?
if ((status != 0)); then
  echo "FAIL: $(basename "$target") failed; its input is in $work/artifacts/:" >&2
  ls -l "$work/artifacts" >&2
fi
exit "$status"
