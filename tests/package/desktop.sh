#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The installed player on an X display (the package test's own): given a
# scenario folder it shows its title window at once and no launcher, in the
# window class its desktop entry names; given a folder without title.gmt it
# shows an error box, says why on standard error and ends with status 1; the
# scenario's title file opened as a file manager opens it (gio open, through
# the desktop entry) starts it on that scenario; a ZIP archive of the demo
# made on Windows opens at its title window and starts, given to the player
# and chosen in the launcher; the options it applies are kept in
# ~/.config/vkr/config.ini.
#   desktop.sh PLAYER SCENARIO_DIR EMPTY_DIR HOME ZIP   (run.sh runs it, with
#   XDG_DATA_DIRS and PATH naming the installed desktop entry and player; ZIP
#   lies in the user's scenaries)
set -euo pipefail
player=$1
scenario=$2
empty=$3
export HOME=$4
zip=$5
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
cd "$HOME"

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

# «Запустить сценарий» of the title window, then the game window, a window of
# the program other than the given ones.
start_game() {
  click "$1" 144 76
  for _ in $(seq 1 300); do
    for id in $(xdotool search --onlyvisible --name 'VKR v1\.1\)$' 2>/dev/null); do
      [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  echo "no game window after «Запустить сценарий»" >&2
  return 1
}

"$player" "$empty" 2> "$HOME/../stderr" & pid=$!
box=$(window '^Zidozi Dezo Vevivizedez$')
sleep 0.5
xdotool windowfocus --sync "$box"
xdotool key Return
status=0
wait "$pid" || status=$?
[ "$status" = 1 ] || { echo "exit status $status for a folder without title.gmt" >&2; exit 1; }
grep -q 'нет титульного файла сценария title.gmt' "$HOME/../stderr" ||
  { echo "no reason on standard error: $(cat "$HOME/../stderr")" >&2; exit 1; }
echo "a folder without title.gmt: an error box, status 1, $(cat "$HOME/../stderr")"

"$player" "$scenario" & pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
title=$(window '^Маяк на мысу \(VKR v1\.1\)$')
sleep 0.5
shown=$(xdotool search --onlyvisible --name 'VKR v1\.1\)$' | wc -l)
[ "$shown" = 1 ] || { echo "$shown windows shown instead of the title window alone" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$title")"
[ "${WIDTH}x${HEIGHT}" = 298x226 ] || { echo "a ${WIDTH}x${HEIGHT} window, not the title window" >&2; exit 1; }
echo "the scenario folder: its title window alone, $(xdotool getwindowname "$title")"
class=$(sed -n 's/^StartupWMClass=//p' "${XDG_DATA_DIRS%%:*}/applications/org.example.vkr_player.desktop")
xdotool search --classname "^$class\$" | grep -qx "$title" ||
  { echo "the title window is not of the class $class" >&2; exit 1; }
echo "its window class: $class, as StartupWMClass says"
kill -TERM "$pid"
wait "$pid" || true

# Opened through the desktop entry, the player is no child of this script:
# it is found by its window and ended by the process id the window names.
gio open "$scenario/title.gmt"
title=$(window '^Маяк на мысу \(VKR v1\.1\)$')
pid=$(xdotool getwindowpid "$title")
tr '\0' ' ' < "/proc/$pid/cmdline" | grep -q 'title\.gmt' ||
  { echo "not started on the title file: $(tr '\0' ' ' < "/proc/$pid/cmdline")" >&2; exit 1; }
echo "gio open title.gmt: $(xdotool getwindowname "$title")"
kill -TERM "$pid"
while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done

# The demo zipped on Windows, given to the player, then chosen in the
# launcher, which lists it second: «Маяк», «Маяк в архиве», …
"$player" "$zip" & pid=$!
title=$(window '^Маяк на мысу \(VKR v1\.1\)$')
sleep 0.5
start_game "$title" > /dev/null
echo "vkr FILE.zip: $(xdotool getwindowname "$title"), then the game window"
kill -TERM "$pid"
wait "$pid" || true
# Unpacked again from the launcher, so that it is seen to open the archive.
chmod -R u+w "$HOME/.cache/vkr"
rm -rf "$HOME/.cache/vkr"
"$player" & pid=$!
launcher=$(window '^ \(VKR v1\.1\)$')
sleep 1
click "$launcher" 40 33
click "$launcher" 236 144
title=$(window '^Маяк на мысу \(VKR v1\.1\)$')
sleep 0.5
start_game "$title" "$launcher" > /dev/null
unpacked=("$HOME"/.cache/vkr/archives/*/tree)
[ -d "${unpacked[0]}" ] || { echo "the launcher did not open the archive" >&2; exit 1; }
echo "the launcher's «Маяк в архиве»: $(xdotool getwindowname "$title"), then the game window"
kill -TERM "$pid"
wait "$pid" || true

# The launcher's "опц", then the options window's lower "Применить".
rm -f "$HOME/.config/vkr/config.ini"
"$player" & pid=$!
launcher=$(window '^ \(VKR v1\.1\)$')
sleep 1
click "$launcher" 292 104
options=$(window '^Опции$')
sleep 0.3
click "$options" 56 236
for _ in $(seq 1 50); do [ -f "$HOME/.config/vkr/config.ini" ] && break; sleep 0.1; done
grep -q '^freqency=85' "$HOME/.config/vkr/config.ini" ||
  { echo "the options were not kept in ~/.config/vkr/config.ini" >&2; exit 1; }
echo "the options applied: ~/.config/vkr/config.ini, $(tr -d '\r' < "$HOME/.config/vkr/config.ini" | tr '\n' ' ')"
kill -TERM "$pid"
wait "$pid" || true
