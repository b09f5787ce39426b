# shellcheck shell=bash
# Sourced first by each command in scripts/ and bench/ with the command's arguments:
# "--help" or "-h" prints the command's opening comment and ends it.
if [[ ${1:-} == --help || ${1:-} == -h ]]; then
  sed -n '2,${/^#/!q;s/^# \{0,1\}//p}' "$0"
  exit 0
fi
