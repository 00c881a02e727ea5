#!/usr/bin/env bash
# Runs one vkr-check case: copies the case folder to a work folder (scenario
# texts converted from UTF-8 to Windows-1251), runs vkr-check from inside it
# and compares what it printed, each run followed by "exit: STATUS", with the
# case's "expected". With REBASELINE=1 it rewrites "expected" instead.
#
# A case folder holds scenaries/<folder>/... and "expected", and optionally
# "args": one vkr-check command line per line (an empty line runs it with no
# argument). Without "args" it checks the one folder in scenaries.
set -euo pipefail
check=$(realpath "$1")
case_dir=$(realpath "$2")
work=$3

rm -rf "$work"
mkdir -p "$work"
cp -r "$case_dir"/. "$work"/
while IFS= read -r -d '' file; do
  iconv -f UTF-8 -t CP1251 "$file" > "$file.cp1251"
  mv "$file.cp1251" "$file"
done < <(find "$work/scenaries" -type f \( -name '*.gmt' -o -name '*.txt' \) -print0)

cd "$work"
if [ -f args ]; then
  runs=$(cat args)
else
  runs="scenaries/$(ls scenaries | head -n 1)"
fi
while IFS= read -r line; do
  read -r -a args <<< "$line"
  echo "\$ vkr-check $line"
  status=0
  "$check" "${args[@]}" 2>&1 || status=$?
  echo "exit: $status"
done <<< "$runs" > report

if [ "${REBASELINE:-0}" = 1 ]; then
  cp report "$case_dir/expected"
  exit 0
fi
if ! diff -u "$case_dir/expected" report; then
  echo "Report differs from $case_dir/expected (REBASELINE=1 rewrites it)." >&2
  exit 1
fi
