#!/usr/bin/env bash
# Runs one random-play case: vkr-walk with the case's "args" (--explore ...)
# on its scenario must find exactly the fault that "fault" names and write
# an acts file that plain vkr-walk replays to that fault.
set -euo pipefail
source "$(dirname "$0")/../golden_case.sh"
walk=$(realpath "$1")
case_dir=$(realpath "$2")
work=$3

prepare_case "$case_dir" "$work"
read -r -a args < "$case_dir/args"
fault=$(cat "$case_dir/fault")
folder=$(ls "$work/scenaries" | head -n 1)

cd "$work"
status=0
"$walk" "${args[@]}" "scenaries/$folder" > report 2>/dev/null || status=$?
cat report
fail() {
  echo "$1" >&2
  exit 1
}
[ "$status" = 1 ] || fail "exit $status, not 1 (faults found)"
grep -qxF "fault 1: $fault" report || fail "the report does not name: $fault"
! grep -q "^fault 2:" report || fail "more faults than the one planted"
cmp -s report explore-report.txt || fail "explore-report.txt differs from what was printed"
[ ! -e "scenaries/$folder/saves" ] || fail "random play wrote into the scenario's saves"

# The acts file replays to the fault: its transcript line, without FILE:LINE.
"$walk" "scenaries/$folder" explore-1.acts > replay 2>/dev/null || true
grep -qxF "${fault#*: }" replay || fail "explore-1.acts does not replay to: ${fault#*: }"
