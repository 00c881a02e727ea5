#!/usr/bin/env bash
# Start-up time (process start to the first window shown) and peak memory of
# the player beside a bare Qt window program built the same way, several runs
# each, under Xvfb. Prints the medians and their ratio.
#   scripts/measure-startup.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-9}

measure() {  # window name, program and its arguments -> "milliseconds kilobytes" per run
  local name=$1
  shift
  for _ in $(seq 1 "$runs"); do
    local start end pid
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 & pid=$!
    local tries=0
    until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do
      sleep 0.002
      if (( ++tries > 5000 )); then echo "no window named '$name' from $*" >&2; kill "$pid"; exit 1; fi
    done
    end=$(date +%s%N)
    sleep 0.3  # let the first paint and the idle work finish before reading the peak
    local peak anon
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    anon=$(awk '/RssAnon/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$(( (end - start) / 1000000 )) $peak $anon"
  done
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }

report() {  # label, player figures, reference figures
  local pt pm pa rt rm ra
  pt=$(cut -d' ' -f1 <<<"$2" | median); pm=$(cut -d' ' -f2 <<<"$2" | median); pa=$(cut -d' ' -f3 <<<"$2" | median)
  rt=$(cut -d' ' -f1 <<<"$3" | median); rm=$(cut -d' ' -f2 <<<"$3" | median); ra=$(cut -d' ' -f3 <<<"$3" | median)
  echo "$1: start-up ${rt} ms (player ${pt} ms, ratio $(ratio "$pt" "$rt"))"
  echo "    peak memory ${rm} kB (player ${pm} kB, ratio $(ratio "$pm" "$rm")),"\
       "of it private ${ra} kB (player ${pa} kB, ratio $(ratio "$pa" "$ra"))"
}

run() {
  local player bare text
  player=$(measure '^ \(VKR v1\.1\)$' "$build/vkr")
  bare=$(measure '^bare window$' "$build/vkr_bare_window")
  text=$(measure '^bare window with text$' "$build/vkr_bare_window" --text)
  echo "runs: $runs (medians; start-up is process start to the first window shown)"
  report "bare window          " "$player" "$bare"
  report "bare window with text" "$player" "$text"
}

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs"
fi
run
