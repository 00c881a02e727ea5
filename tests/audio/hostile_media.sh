#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The music and sound files of the robustness table made to break players, each played or
# refused by the players as music and as a sound, in a process of its own under /usr/bin/time
# and a 10-second timeout: each must give what the table says (played, or refused with its
# message), stay under 300 MB of peak memory, keep the main thread's timer ticking and let the
# stop, the next music and the close that follow return, none of them waiting for a hang or a
# whole decode. Each case's line gives its figures (scripts/benchmarks.sh prints them for a
# Release build).
#   hostile_media.sh PROBE WRITER WORKDIR
set -euo pipefail
probe=$(realpath "$1")
writer=$(realpath "$2")
work=$(realpath -m "$3")
limit_kb=$((300 * 1024))
# The figures are a few milliseconds, tens for the 200 000-note chord; a player that decoded that
# chord on the main thread would stop it for 2 s, and the hang these files once caused is for
# good. A busy machine only ever adds to a figure (half a second has been seen), so a case that
# fails on its timings alone is played again, up to three times in all, and fails if no try
# keeps within the bound.
hang_ms=1000
tries=3
rm -rf "$work"
mkdir -p "$work"
"$writer" "$work"

# FILE USE: what the probe must print after "FILE USE: ".
cases=(
  "tracks_256.mid music|played"
  "tracks_256.mid sound|played"
  "tracks_1024.mid music|played"
  "tracks_1024.mid sound|played"
  "tracks_1025.mid music|refused: Не удалось воспроизвести файл \"tracks_1025.mid\": слишком много дорожек: больше 1024."
  "tracks_announced_65535.mid sound|refused: Не удалось воспроизвести файл \"tracks_announced_65535.mid\": слишком много дорожек: больше 1024."
  "slowest_tempo.mid music|refused: Не удалось воспроизвести файл \"slowest_tempo.mid\": музыка слишком длинная: больше 3 часов."
  "slowest_tempo.mid sound|refused: Не удалось воспроизвести файл \"slowest_tempo.mid\": звук слишком длинный: больше 10 минут."
  "minutes_58.mid music|played"
  "minutes_58.mid sound|refused: Не удалось воспроизвести файл \"minutes_58.mid\": звук слишком длинный: больше 10 минут."
  "chord_200000.mid music|played"
  "chord_200000.mid sound|played"
  "rate_1.wav music|refused: Не удалось воспроизвести файл \"rate_1.wav\": частота дискретизации 1 Гц, а допустимо от 8000 до 384000 Гц."
  "rate_1.wav sound|refused: Не удалось воспроизвести файл \"rate_1.wav\": частота дискретизации 1 Гц, а допустимо от 8000 до 384000 Гц."
  "rate_1.ogg music|refused: Не удалось воспроизвести файл \"rate_1.ogg\": частота дискретизации 1 Гц, а допустимо от 8000 до 384000 Гц."
  "rate_1.ogg sound|refused: Не удалось воспроизвести файл \"rate_1.ogg\": частота дискретизации 1 Гц, а допустимо от 8000 до 384000 Гц."
  "channels_65535.wav music|refused: Не удалось воспроизвести файл \"channels_65535.wav\": число каналов 65535, а допустимо не больше 8."
  "channels_65535.wav sound|refused: Не удалось воспроизвести файл \"channels_65535.wav\": число каналов 65535, а допустимо не больше 8."
  "declared_4g.wav music|played"
  "declared_4g.wav sound|played"
  "eight_bit_256mb.wav music|played"
  "eight_bit_256mb.wav sound|refused: Не удалось воспроизвести файл \"eight_bit_256mb.wav\": звук слишком длинный: больше 10 минут."
  "long.ogg music|played"
  "long.ogg sound|refused: Не удалось воспроизвести файл \"long.ogg\": звук слишком длинный: больше 10 минут."
)

# Plays one case once; its report goes to $work/N.report, with a FAIL line for each behaviour
# that did not hold and a SLOW line for each timing past the bound.
play() {
  local n=$1 file=$2 use=$3 expected=$4
  local out="$work/$n.out" timing="$work/$n.time" report="$work/$n.report" status=0
  (cd "$work" && /usr/bin/time -v -o "$timing" timeout 10 "$probe" "$use" "$file" next.mid) \
    >"$out" 2>"$work/$n.err" || status=$?
  local peak line
  peak=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$timing")
  line=$(cat "$out")
  printf '%6d MB peak  %s\n' "$((${peak:-0} / 1024))" "$line" >"$report"
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $file $use: exit status $status (124: it took more than 10 s)" >>"$report"
    tail -n 5 "$work/$n.err" >>"$report"
    return
  fi
  [[ "$line" == "$file $use: $expected;"* ]] || echo "FAIL: $file $use: not \"$expected\"" >>"$report"
  [ "$peak" -lt "$limit_kb" ] || echo "FAIL: $file $use: peak memory $peak kB" >>"$report"
  local what ms
  for what in stop next close; do
    ms=$(sed -n "s/.* $what \([0-9]*\) ms.*/\1/p" <<<"$line")
    [ "${ms:-99999}" -le "$hang_ms" ] || echo "SLOW: $file $use: the $what took $ms ms" >>"$report"
  done
  ms=$(sed -n 's/.*longest tick gap \([0-9]*\) ms.*/\1/p' <<<"$line")
  [ "${ms:-99999}" -le "$hang_ms" ] ||
    echo "SLOW: $file $use: the main thread's timer stopped for $ms ms" >>"$report"
}

# Plays one case until its timings keep within the bound, at most $tries times.
check() {
  local n=$1 try
  for try in $(seq 1 "$tries"); do
    play "$@"
    grep -q '^FAIL' "$work/$n.report" && return
    grep -q '^SLOW' "$work/$n.report" || return 0
    [ "$try" -eq "$tries" ] || sed 's/^/(an earlier try) /' "$work/$n.report" >>"$work/$n.earlier"
  done
}

jobs=$(($(nproc) < 4 ? $(nproc) : 4))
for n in "${!cases[@]}"; do
  [ "$(jobs -rp | wc -l)" -lt "$jobs" ] || wait -n
  IFS='|' read -r subject expected <<<"${cases[$n]}"
  check "$n" "${subject% *}" "${subject#* }" "$expected" &
done
wait

failed=0
for n in "${!cases[@]}"; do
  [ ! -f "$work/$n.earlier" ] || cat "$work/$n.earlier"
  cat "$work/$n.report"
  grep -q '^FAIL\|^SLOW' "$work/$n.report" && failed=1
done
rm -rf "$work"
exit "$failed"
