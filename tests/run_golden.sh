#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one golden scenario test: copies the case folder to a work folder
# (scenario texts converted from UTF-8 to Windows-1251), plays it with
# vkr-walk from inside that folder and compares the transcript, followed by
# "exit: STATUS", with the case's "expected". With REBASELINE=1 it rewrites
# "expected" instead.
#
# A case folder holds scenaries/<folder>/..., "acts", "expected" and
# optionally "args" (more vkr-walk options), "folder" (which scenario
# folder to play when there are several) and "cp1251-names" (every name
# under scenaries/ in Windows-1251 bytes). A case with "acts2" (and
# "args2") is played a second time in the same work folder, so that the
# second run finds the files the first one left: the autosave, the slots and
# their histories, config.ini; a line "--- run 2" stands between the two.
# A case with a file "both-ways" is played once more on the answers of a
# media manifest that vkr-export (the fourth argument) writes for it, with
# nothing decoded or played, and must give the same transcript; with
# VKR_GOLDEN_MANIFEST_ONLY=1 (a vkr-walk without the program's decoders)
# only that way. The work folder's own path is left out of the transcript.
set -euo pipefail
source "$(dirname "$0")/golden_case.sh"
walk=$(realpath "$1")
case_dir=$(realpath "$2")
work=$(realpath -m "$3")
export_tool=${4:-}

prepare_case "$case_dir" "$work"

folder=$(cat "$case_dir/folder" 2>/dev/null || ls "$work/scenaries" | head -n 1)
read -r -a args <<< "$(cat "$case_dir/args" 2>/dev/null || true)"

cd "$work"
here=$(pwd)
autosave=scenaries/$folder/saves/auto.gms
# A walk writes the autosave only when it is asked to.
play() {
  local status=0 before
  before=$(cksum < "$autosave" 2>/dev/null || true)
  "$walk" "$@" > played || status=$?
  sed "s|$here/||g" played >> transcript
  echo "exit: $status" >> transcript
  if [[ " $* " != *" --autosave "* && " $* " != *" --continue "* &&
        "$(cksum < "$autosave" 2>/dev/null || true)" != "$before" ]]; then
    echo "vkr-walk wrote $autosave without --autosave" >&2
    exit 1
  fi
}
: > transcript
# On the manifest's answers: with nothing decoded or played, the same story.
play_on_manifest() {
  "$export_tool" --manifest "scenaries/$folder" "$work.manifest"
  : > transcript
  play --media-manifest "$work.manifest" "${args[@]}" "scenaries/$folder" acts
  if ! diff -u "$case_dir/expected" transcript; then
    echo "Played on the manifest's answers, the transcript differs from $case_dir/expected." >&2
    exit 1
  fi
}
if [ -f "$case_dir/both-ways" ] && [ "${VKR_GOLDEN_MANIFEST_ONLY:-0}" = 1 ]; then
  play_on_manifest
  exit 0
fi

play "${args[@]}" "scenaries/$folder" acts
if [ -f "$case_dir/acts2" ]; then
  read -r -a args2 <<< "$(cat "$case_dir/args2" 2>/dev/null || true)"
  echo "--- run 2" >> transcript
  play "${args2[@]}" "scenaries/$folder" acts2
fi
compare_with_expected "$case_dir/expected" transcript
if [ -f "$case_dir/both-ways" ]; then play_on_manifest; fi
