#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The player beside bare Qt programs built the same way, under Xvfb with no
# window manager, in pairs run one after the other (player, reference,
# player, reference ...); each figure is the median of the runs, each ratio
# the median of the pairs' ratios:
#   - start-up: process start to the launcher window mapped (the X server's
#     MapNotify, heard by vkr_launch_timer), against a bare window and the
#     same window with one label;
#   - start to exit, the launcher closed as soon as it is mapped;
#   - peak resident memory at the launcher;
#   - lines per second of 1000 lines that let the next follow, in the real
#     windows, against a bare 3 ms timer writing into a text box;
#   - the first music of a scenario: from its line to the first sound the
#     audio device takes, the audio module loaded at that line, or while the
#     title window was on screen.
#   scripts/measure-startup.sh [BUILD_FOLDER] [PAIRS]
set -euo pipefail
build=$(realpath "${1:-build}")
pairs=${2:-15}
here=$(cd "$(dirname "$0")/.." && pwd)

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
field() { awk -v key="$1" '{for (i = 1; i < NF; ++i) if ($i == key) print $(i + 1)}'; }

# One figure of the player and of a reference, pair by pair: prints the two
# medians and the median of the ratios.
compare() {  # label, key, unit, player command, reference command
  local label=$1 key=$2 unit=$3 player=$4 reference=$5 p r ratios=() ps=() rs=()
  for _ in $(seq 1 "$pairs"); do
    p=$(eval "$player" | field "$key")
    r=$(eval "$reference" | field "$key")
    ps+=("$p"); rs+=("$r")
    ratios+=("$(awk "BEGIN {print $p / $r}")")
  done
  printf '%-50s player %8s %s   reference %8s %s   ratio %s\n' "$label" \
    "$(printf '%s\n' "${ps[@]}" | median)" "$unit" "$(printf '%s\n' "${rs[@]}" | median)" "$unit" \
    "$(printf '%s\n' "${ratios[@]}" | median | awk '{printf "%.2f", $1}')"
}

single() {  # label, key, unit, command
  local values=()
  for _ in $(seq 1 "$pairs"); do values+=("$(eval "$4" | field "$2")"); done
  printf '%-50s %8s %s\n' "$1" "$(printf '%s\n' "${values[@]}" | median)" "$3"
}

run() {
  cd "$build"
  local timer=./vkr_launch_timer
  echo "pairs: $pairs; medians"
  compare "launcher mapped, against a bare window" map ms "$timer ./vkr" "$timer ./vkr_bare_window"
  compare "launcher mapped, against a window with a label" map ms \
    "$timer ./vkr" "$timer ./vkr_bare_window --text"
  compare "start to exit, against a window with a label" exit ms \
    "$timer --close ./vkr" "$timer --close ./vkr_bare_window --text"
  compare "peak memory, against a window with a label" peak kB \
    "$timer ./vkr" "$timer ./vkr_bare_window --text"
  compare "lines per second at the 3 ms tick" second: lines/s \
    "./vkr_play_figures lines" "./vkr_play_figures bare-lines"
  local music="$here/scenaries/Маяк/music"
  export SDL_DISKAUDIOFILE=$build/disk-audio.raw
  for file in shtorm.ogg tema.mid; do
    single "first music ($file), module loaded at the line" sound: ms \
      "SDL_AUDIODRIVER=disk ./vkr_play_figures music '$music/$file' 2>/dev/null"
    single "first music ($file), module ready beforehand" sound: ms \
      "SDL_AUDIODRIVER=disk ./vkr_play_figures music '$music/$file' --prepared 2>/dev/null"
  done
  rm -f "$SDL_DISKAUDIOFILE"
}

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$pairs"
fi
run
