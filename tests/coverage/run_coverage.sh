#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one coverage case: plays the walkthroughs of the golden cases that the
# case's "walkthroughs" names, one a line, with vkr-walk --coverage on the
# scenario of the first of them, and compares what it printed and the report
# it wrote, followed by "exit: STATUS", with the case's "expected". With
# REBASELINE=1 it rewrites "expected" instead.
set -euo pipefail
source "$(dirname "$0")/../golden_case.sh"
walk=$(realpath "$1")
case_dir=$(realpath "$2")
work=$3
scenarios=$(realpath "$(dirname "$0")/../scenarios")

mapfile -t names < "$case_dir/walkthroughs"
first="$scenarios/${names[0]}"
prepare_case "$first" "$work"
acts=()
for name in "${names[@]}"; do
  cp "$scenarios/$name/acts" "$work/$name.acts"
  acts+=("$name.acts")
done
folder=$(cat "$first/folder" 2>/dev/null || ls "$work/scenaries" | head -n 1)

cd "$work"
status=0
"$walk" --coverage report "scenaries/$folder" "${acts[@]}" > summary || status=$?
cat summary report > output
echo "exit: $status" >> output

compare_with_expected "$case_dir/expected" output
