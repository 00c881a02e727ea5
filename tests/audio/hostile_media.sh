#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The music and sound files of the robustness table made to break players, each played or
# refused by the players as music and as a sound, in a process of its own under /usr/bin/time
# and a 10-second timeout: each must give what the table says (played, or refused with its
# message), stay under 300 MB of peak memory, keep the main thread's timer ticking (no gap of
# half a second) and let the stop, the next music and the close that follow return at once.
#   hostile_media.sh PROBE WRITER WORKDIR
set -euo pipefail
probe=$(realpath "$1")
writer=$(realpath "$2")
work=$3
limit_kb=$((300 * 1024))
at_once_ms=250
longest_gap_ms=500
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

# Runs one case; its report, and FAIL lines for what did not hold, go to $work/N.report.
check() {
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
    [ "${ms:-99999}" -le "$at_once_ms" ] || echo "FAIL: $file $use: the $what took $ms ms" >>"$report"
  done
  ms=$(sed -n 's/.*longest tick gap \([0-9]*\) ms.*/\1/p' <<<"$line")
  [ "${ms:-99999}" -lt "$longest_gap_ms" ] ||
    echo "FAIL: $file $use: the main thread's timer stopped for $ms ms" >>"$report"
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
  cat "$work/$n.report"
  grep -q '^FAIL' "$work/$n.report" && failed=1
done
rm -rf "$work"
exit "$failed"
