#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Drives the real player inside an X display: the launcher, the demo scenario
# through the title window, then Next. With a folder argument it also saves
# screenshots of the three windows there. Run it on an X display (the smoke
# test gives it one of its own, tests/isolated.sh --display). Every step
# waits for what the player shows (a window, a caption, a picture), never for
# a fixed time. VKR_ZOOM=2 plays it with every window at twice its size. The
# play is recorded (--record), and vkr-walk beside the player replays it.
# It plays a copy of the player and its scenarios, so that the autosave the
# game leaves stays out of the player's own folder.
#   drive-demo.sh PLAYER_EXECUTABLE [SCREENSHOT_FOLDER]
set -euo pipefail
built=$(dirname "$(realpath "$1")")
shots=${2:+$(realpath "$2")}
zoom=${VKR_ZOOM:-1}
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/program"
cp "$(realpath "$1")" "$work/program/"
cp -r "$built/scenaries" "$work/program/"
ln -s "$built/modules" "$work/program/modules"
player=$work/program/$(basename "$1")

# Waits (10 s at most) until the command succeeds.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 1 1000); do
    if "$@"; then return 0; fi
    sleep 0.01
  done
  echo "waited in vain for $what" >&2
  return 1
}

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
# The one visible window whose name matches, other than the ones given.
new_window() {
  local pattern=$1 id
  shift
  for id in $(visible "$pattern"); do
    [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
  done
  return 1
}
is_gone() { ! visible "$1" | grep -qx "$2"; }
grab() { import -window "$1" "$2"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
# A window drawn and at rest: two grabs in a row that agree, not all one colour.
settled() {
  grab "$1" "$work/a.png" && grab "$1" "$work/b.png" && same "$work/a.png" "$work/b.png" &&
    [ "$(identify -format '%k' "$work/a.png")" -gt 1 ]
}
changed_from() { grab "$1" "$work/now.png" && ! same "$2" "$work/now.png"; }
# A click at a place of the window at zoom 1.
click() {
  xdotool mousemove --window "$1" "$(awk "BEGIN {print int($2 * $zoom)}")" \
    "$(awk "BEGIN {print int($3 * $zoom)}")" click 1
}
shot() { [ -z "$shots" ] || import -window "$1" "$shots/$2.png"; }

# The player reads its config.ini from the folder it starts in.
printf '[player]\r\nscale=%s\r\n' "$zoom" > "$work/config.ini"
(cd "$work" && exec "$player" --record "$work/play.acts") & pid=$!
wait_for "the launcher" visible '^ \(VKR v1\.1\)$' >/dev/null
launcher=$(visible '^ \(VKR v1\.1\)$' | tail -n 1)
echo "launcher shown"
wait_for "the launcher drawn" settled "$launcher"
click "$launcher" 40 17          # the first scenario of the list
shot "$launcher" launcher
click "$launcher" 236 144        # "Загрузить сценарий"
wait_for "the title window with the scenario's caption" new_window 'VKR v1\.1\)$' "$launcher" >/dev/null
title=$(new_window 'VKR v1\.1\)$' "$launcher")
wait_for "the title window drawn" settled "$title"
echo "title window shown: $(xdotool getwindowname "$title")"
shot "$title" title
click "$title" 144 76            # "Запустить сценарий"
wait_for "the title window to go" is_gone 'VKR v1\.1\)$' "$title"
wait_for "the game window" new_window 'VKR v1\.1\)$' "$launcher" "$title" >/dev/null
game=$(new_window 'VKR v1\.1\)$' "$launcher" "$title")
wait_for "the game window drawn" settled "$game"
cp "$work/a.png" "$work/before.png"
click "$game" 360 289            # "ДАЛЕЕ>>>"
wait_for "Next to change the game window" changed_from "$game" "$work/before.png"
wait_for "the game window drawn again" settled "$game"
shot "$game" game
kill -0 "$pid"
echo "Next pressed: $(compare -metric AE "$work/before.png" "$work/a.png" null: 2>&1 || true) pixels changed"

# The player ends when the desktop asks it to (a logout, a shutdown).
kill -TERM "$pid"
if ! wait_for "the player to end on SIGTERM" bash -c "! kill -0 $pid 2>/dev/null"; then
  exit 1
fi
echo "ended on SIGTERM"

# The recording replays the same game headless: the story up to the Next.
grep -qx next "$work/play.acts"
scenaries=$work/program/scenaries
folder=$scenaries/$(ls "$scenaries" | LC_ALL=C.UTF-8 sort -f | head -n 1)  # the one clicked
(cd "$work" && "$built/vkr-walk" "$folder" play.acts) > "$work/replay" || {
  echo "the recorded game did not replay" >&2
  exit 1
}
echo "replayed: $(grep -c '^narration: ' "$work/replay") narrations"
