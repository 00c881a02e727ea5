#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The player's command line without a display: --help and --version, a
# failed write of them, usage errors in one line with status 2, and Qt's
# missing display reported instead of an abort.
#   command_line.sh PLAYER SCENARIO_DIR
set -uo pipefail
player=$1
scenario=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0

# expect STATUS STDOUT_PATTERN STDERR_PATTERN ARGUMENT...: the status, and
# the patterns (grep -E; empty: nothing printed) of both outputs; an error
# is one line.
expect() {
  local status=$1 stdout=$2 stderr=$3
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$player" "$@" > "$out/stdout" 2> "$out/stderr"
  local got=$?
  local problem=""
  [ "$got" = "$status" ] || problem="status $got, not $status"
  if [ -z "$stdout" ]; then [ ! -s "$out/stdout" ] || problem+=" output on stdout"
  elif ! grep -qE -- "$stdout" "$out/stdout"; then problem+=" stdout lacks /$stdout/"; fi
  if [ -z "$stderr" ]; then [ ! -s "$out/stderr" ] || problem+=" output on stderr"
  else
    grep -qE -- "$stderr" "$out/stderr" || problem+=" stderr lacks /$stderr/"
    [ "$(wc -l < "$out/stderr")" = 1 ] || problem+=" stderr not one line"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL vkr $*: $problem"
    sed 's/^/  stdout: /' "$out/stdout" | head -3
    sed 's/^/  stderr: /' "$out/stderr" | head -5
    failures=$((failures + 1))
  else
    echo "ok   vkr $*: status $got"
  fi
}

expect 0 '^Использование: vkr ' '' --help
expect 0 '^Использование: vkr ' '' -h
expect 0 '^vkr [0-9]+\.[0-9]+$' '' --version
expect 0 '^Использование: vkr ' '' --bogus --help
expect 2 '' '^vkr: неизвестный параметр «--bogus» \(справка: vkr --help\)$' --bogus
expect 2 '' '«-x».*vkr --help' "$scenario" -x
expect 2 '' '«--bogus».*vkr --help' -platform offscreen --bogus
expect 2 '' '--record.*vkr --help' --record
expect 2 '' 'лишний аргумент «b».*vkr --help' a b
expect 1 '' '^vkr: окна программы негде показать: could not connect to display$' "$scenario"
expect 1 '' '^vkr: окна программы негде показать' -- "$scenario"

# Writing the text to a full disk is an error.
for option in --help --version; do
  if "$player" "$option" > /dev/full 2> "$out/stderr"; then
    echo "FAIL vkr $option > /dev/full: status 0"
    failures=$((failures + 1))
  else
    echo "ok   vkr $option > /dev/full: $(cat "$out/stderr")"
  fi
done
[ "$failures" = 0 ]
