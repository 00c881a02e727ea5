#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one random-play case: vkr-walk with the case's "args" (--explore ...)
# on its scenario must find exactly the fault that "fault" names, with a
# reproduction of at most 10 acts that the command line written in its acts
# file replays to that fault, and a listing of the lines run; in several
# threads it plays the same games.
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
acts=$(sed -n 's/.*shortest acts (\([0-9]*\)).*/\1/p' report)
[ "$acts" -le 10 ] || fail "the reproduction has $acts acts, more than 10"
[ "$(grep -vc '^#' explore-1.acts)" = "$acts" ] || fail "explore-1.acts does not hold $acts acts"
grep -q '^all: lines run: ' report || fail "the report gives no lines run"
grep -qE '^ +[0-9]+: +[0-9]+:' explore-coverage.txt || fail "explore-coverage.txt counts no line"

# The command line in the acts file, run as written, replays to the fault.
command=$(sed -n '2s/^# vkr-walk //p' explore-1.acts)
eval "set -- $command"
"$walk" "$@" > replay 2>/dev/null || true
grep -qxF "${fault#*: }" replay || fail "the acts file's command does not replay to: ${fault#*: }"

# The same games in three threads: the same report.
mkdir threads
(cd threads && "$walk" "${args[@]}" --jobs 3 "../scenaries/$folder" > report 2>/dev/null) || true
diff <(sed 's|\.\./scenaries|scenaries|' threads/report) report > /dev/null ||
  fail "three threads report otherwise: $(diff threads/report report)"
