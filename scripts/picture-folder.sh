#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the player's picture loader over every picture of a folder, one process per file under
# /usr/bin/time, and prints for each what came of it and its peak memory, then a summary.
#   scripts/picture-folder.sh FOLDER [BUILD]    BUILD: build (default) or build-sanitize
# Exit status 1 when a file took 200 MB or more, or ended otherwise than shown or refused
# with the program's error (a crash, a sanitizer report); 0 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:?usage: scripts/picture-folder.sh FOLDER [BUILD]}
build=${2:-build}
probe="$build/tests/pictures/vkr-media-probe"
[ -x "$probe" ] || { echo "no $probe: build first" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
limit_kb=$((200 * 1024))
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

shown=0 refused=0 broken=0 heavy=0 largest=0
while IFS= read -r -d '' file; do
  status=0
  /usr/bin/time -f '%M' -o "$scratch/peak" "$probe" "$file" >"$scratch/out" 2>"$scratch/err" ||
    status=$?
  peak=$(tail -n 1 "$scratch/peak")
  [ "$peak" -gt "$largest" ] && largest=$peak
  result=$(cut -d' ' -f2- "$scratch/out")
  case "$status" in
    0) shown=$((shown + 1)) ;;
    1) refused=$((refused + 1)) ;;
    *) broken=$((broken + 1)); result="ENDED WITH STATUS $status: $(head -c 300 "$scratch/err")" ;;
  esac
  if [ "$peak" -ge "$limit_kb" ]; then heavy=$((heavy + 1)); result="$result (OVER 200 MB)"; fi
  printf '%-55s %5d MB  %s\n' "$(basename "$file")" "$((peak / 1024))" "$result"
done < <(find "$folder" -maxdepth 1 -type f \
  \( -iname '*.bmp' -o -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.ico' -o -iname '*.wmf' \
     -o -iname '*.emf' \) -print0 | sort -z)

echo "shown $shown, refused $refused, ended otherwise $broken, over 200 MB $heavy;" \
  "largest peak $((largest / 1024)) MB"
[ "$broken" -eq 0 ] && [ "$heavy" -eq 0 ]
