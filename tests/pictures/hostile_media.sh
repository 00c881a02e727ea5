#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The hostile pictures and sounds of the robustness table, each opened by the player's own
# loaders in a process of its own under /usr/bin/time: each must give its clear message and
# stay under 200 MB of peak memory (and, in the sanitizer build, draw no report, which would
# end the process with another status).
#   hostile_media.sh PROBE WRITER WORKDIR
set -euo pipefail
probe=$1
writer=$2
work=$3
limit_kb=$((200 * 1024))
rm -rf "$work"
mkdir -p "$work"
"$writer" "$work"
# Sparse: three gigabytes that take no room on the disk.
truncate -s 3G "$work/sparse.wav"
{ printf 'BM'; head -c 52 /dev/zero; } | dd of="$work/sparse.bmp" conv=notrunc status=none
truncate -s 3G "$work/sparse.bmp"

# The file, the exit status it must end with (0 shown, 1 the program's error), and what it
# must print.
expect() {
  local file=$1 expected=$2 message=$3
  local out="$work/$file.out" timing="$work/$file.time" status=0
  /usr/bin/time -v -o "$timing" "$probe" "$work/$file" >"$out" 2>"$work/$file.err" || status=$?
  local peak
  peak=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$timing")
  printf '%-22s %6d MB peak  %s\n' "$file" "$((peak / 1024))" "$(cut -d' ' -f2- "$out")"
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: $file: exit status $status, not $expected" >&2
    cat "$work/$file.err" >&2
    return 1
  fi
  if ! grep -qF -- "$message" "$out"; then
    echo "FAIL: $file: no \"$message\"" >&2
    return 1
  fi
  if [ "$peak" -ge "$limit_kb" ]; then
    echo "FAIL: $file: peak memory $peak kB" >&2
    return 1
  fi
}

failed=0
expect huge.jpg 1 "Рисунок «huge.jpg» слишком велик: 30000 x 30000 точек" || failed=1
expect huge.bmp 1 "Рисунок «huge.bmp» слишком велик: 10000 x 10000 точек" || failed=1
expect sparse.bmp 1 "Файл рисунка «sparse.bmp» слишком велик: больше 256 МБ." || failed=1
expect sparse.wav 1 "файл слишком велик: больше 256 МБ." || failed=1
expect int_min.emf 1 "Не удалось распознать рисунок «int_min.emf»" || failed=1
# Shown without their bitmaps, which are left out undecoded.
expect bitmap_too_large.wmf 0 "shown 100 x 100" || failed=1
expect bitmap_too_large.emf 0 "shown 100 x 100" || failed=1
# Objects past the last one a record can name are not made.
expect objects.wmf 0 "shown 100 x 100" || failed=1
rm -rf "$work"
exit "$failed"
