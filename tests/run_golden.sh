#!/usr/bin/env bash
# Runs one golden scenario test: copies the case folder to a work folder
# (scenario texts converted from UTF-8 to Windows-1251), plays it with
# vkr-walk from inside that folder and compares the transcript, followed by
# "exit: STATUS", with the case's "expected". With REBASELINE=1 it rewrites
# "expected" instead.
#
# A case folder holds scenaries/<folder>/..., "acts", "expected" and
# optionally "args" (more vkr-walk options) and "folder" (which scenario
# folder to play when there are several).
set -euo pipefail
walk=$(realpath "$1")
case_dir=$(realpath "$2")
work=$3

rm -rf "$work"
mkdir -p "$work"
cp -r "$case_dir"/. "$work"/
while IFS= read -r -d '' file; do
  iconv -f UTF-8 -t CP1251 "$file" > "$file.cp1251"
  mv "$file.cp1251" "$file"
done < <(find "$work/scenaries" -type f \( -name '*.gmt' -o -name '*.txt' \) -print0)

folder=$(cat "$case_dir/folder" 2>/dev/null || ls "$work/scenaries" | head -n 1)
read -r -a args <<< "$(cat "$case_dir/args" 2>/dev/null || true)"

cd "$work"
status=0
"$walk" "${args[@]}" "scenaries/$folder" acts > transcript || status=$?
echo "exit: $status" >> transcript

if [ "${REBASELINE:-0}" = 1 ]; then
  cp transcript "$case_dir/expected"
  exit 0
fi
if ! diff -u "$case_dir/expected" transcript; then
  echo "Transcript differs from $case_dir/expected (REBASELINE=1 rewrites it)." >&2
  exit 1
fi
