#!/usr/bin/env bash
# Runs one golden scenario test of two runs: as run_golden.sh, but plays the
# case twice in the same work folder, first with "acts" (and "args"), then
# with "acts2" (and "args2"), so that the second run finds the files the
# first one left: the autosave, the slots and their histories, config.ini.
# Each transcript is followed by "exit: STATUS"; a line "--- run 2" stands
# between them.
set -euo pipefail
source "$(dirname "$0")/golden_case.sh"
walk=$(realpath "$1")
case_dir=$(realpath "$2")
work=$3

prepare_case "$case_dir" "$work"

folder=$(cat "$case_dir/folder" 2>/dev/null || ls "$work/scenaries" | head -n 1)
read -r -a args <<< "$(cat "$case_dir/args" 2>/dev/null || true)"
read -r -a args2 <<< "$(cat "$case_dir/args2" 2>/dev/null || true)"

cd "$work"
play() {
  local status=0
  "$walk" "$@" >> transcript || status=$?
  echo "exit: $status" >> transcript
}
: > transcript
play "${args[@]}" "scenaries/$folder" acts
echo "--- run 2" >> transcript
play "${args2[@]}" "scenaries/$folder" acts2

compare_with_expected "$case_dir/expected" transcript
