# shellcheck shell=bash
# Sourced first by each command in scripts/ and bench/ with the command's
# arguments: "--help" or "-h" in any place before a "--" prints the command's
# opening comment and ends it, before it does anything else.
for trimora_word in "$@"; do
  case $trimora_word in
    --) break ;;
    --help | -h)
      sed -n '2,${/^#/!q;s/^# \{0,1\}//p}' "$0"
      exit 0 ;;
  esac
done
unset trimora_word
