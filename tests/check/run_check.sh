#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one vkr-check case: copies the case folder to a work folder (scenario
# texts converted from UTF-8 to Windows-1251), runs vkr-check from inside it
# and compares what it printed, each run followed by "exit: STATUS", with the
# case's "expected". With REBASELINE=1 it rewrites "expected" instead.
#
# A case folder holds scenaries/<folder>/... and "expected", and optionally
# "args": one vkr-check command line per line (an empty line runs it with no
# argument). Without "args" it checks the one folder in scenaries. A check
# writes nothing: no file of the work folder may change.
set -euo pipefail
source "$(dirname "$0")/../golden_case.sh"
check=$(realpath "$1")
case_dir=$(realpath "$2")
work=$3

prepare_case "$case_dir" "$work"

cd "$work"
listing() { find scenaries -printf '%p %s %T@\n' | sort; }
before=$(listing)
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
if [ "$(listing)" != "$before" ]; then
  echo "vkr-check wrote into the scenario folders:" >&2
  diff <(echo "$before") <(listing) >&2 || true
  exit 1
fi

compare_with_expected "$case_dir/expected" report
