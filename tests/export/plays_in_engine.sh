#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The demo as vkr-export --web publishes it, loaded into the web player's
# engine as the page loads it (only the files export.json marks as text carry
# their bytes), plays the demo's walkthroughs to the desktop's transcripts.
#   plays_in_engine.sh VKR_EXPORT ENGINE_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
tool=$1
engine=$2
source=$3
work=$4
rm -rf "$work"
mkdir -p "$work/page"
echo '<!doctype html>' > "$work/page/index.html"
"$tool" --web "$source/scenaries" "$work/site" --engine "$engine" --page "$work/page" 2> "$work/export.log" ||
  { cat "$work/export.log" >&2; exit 1; }
status=0
for case in demo_walkthrough demo_pier demo_no_load; do
  case_dir=$source/tests/scenarios/$case
  node --no-experimental-fetch "$source/tests/export/play_export.cjs" "$work/site" \
    "$(cat "$case_dir/folder")" "$case_dir/acts" > "$work/$case"
  if diff -u "$case_dir/expected" "$work/$case"; then
    echo "ok   $case"
  else
    echo "FAIL $case: played from the export, the transcript differs from $case_dir/expected"
    status=1
  fi
done
exit $status
