#!/usr/bin/env bash
# Drives the real player inside an X display: the launcher, the demo scenario
# through the title window, then Next. With a folder argument it also saves
# screenshots of the three windows there. Run it under xvfb-run.
#   drive-demo.sh PLAYER_EXECUTABLE [SCREENSHOT_FOLDER]
set -euo pipefail
player=$1
shots=${2:-}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# Waits for a visible window whose name matches, and prints its id.
window() {
  for _ in $(seq 1 300); do
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1) && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window named '$1'" >&2
  return 1
}

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.4; }
shot() { [ -z "$shots" ] || import -window "$1" "$shots/$2.png"; }

"$player" & pid=$!
launcher=$(window '^ \(VKR v1\.1\)$')
echo "launcher shown"
sleep 1  # the launcher's first show and its auto-start check finish first
click "$launcher" 40 17          # the first scenario of the list
shot "$launcher" launcher
click "$launcher" 236 144        # "Загрузить сценарий"
title=$(window 'VKR v1\.1\)$')
sleep 0.5
echo "title window shown: $(xdotool getwindowname "$title")"
shot "$title" title
click "$title" 144 76            # "Запустить сценарий"
game=$(window 'VKR v1\.1\)$')
sleep 0.5
import -window "$game" "$work/before.png"
click "$game" 360 289            # "ДАЛЕЕ>>>"
sleep 0.5
import -window "$game" "$work/after.png"
shot "$game" game
kill -0 "$pid"
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
if [ "${changed%% *}" = 0 ]; then
  echo "Next changed nothing in the game window" >&2
  exit 1
fi
echo "Next pressed: $changed pixels changed"

# The player ends when the desktop asks it to (a logout, a shutdown).
kill -TERM "$pid"
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "the player did not end on SIGTERM" >&2
  exit 1
fi
echo "ended on SIGTERM"
