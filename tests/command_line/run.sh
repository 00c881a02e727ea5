#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The command lines of vkr-walk, vkr-check and vkr-lsp: --help and --version go to
# standard output with status 0, and fail when it cannot be written; a usage
# error is one line that names what is wrong and points to --help, status 2;
# a scenario is taken by its folder wherever it lies, or by its title file.
set -euo pipefail
walk=$(realpath "$1")
check=$(realpath "$2")
demo=$(realpath "$3")
work=$4
lsp=$(realpath "$5")
rm -rf "$work"
mkdir -p "$work/elsewhere"
cp -r "$demo" "$work/elsewhere/"
folder="$work/elsewhere/$(basename "$demo")"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for program in "$walk" "$check" "$lsp"; do
  name=$(basename "$program")
  "$program" --help > "$work/help" || fail "$name --help: exit $?"
  [ -s "$work/help" ] || fail "$name --help printed nothing"
  version=$("$program" --version) || fail "$name --version: exit $?"
  [ "$version" = "$name 1.1" ] || fail "$name --version printed: $version"
  for option in --help --version; do
    if "$program" "$option" > /dev/full 2>/dev/null; then fail "$name $option >/dev/full: exit 0"; fi
  done
done

# A usage error: status 2 and one line on standard error naming the culprit.
usage_error() {
  local program=$1 culprit=$2 status=0
  shift 2
  "$program" "$@" > "$work/out" 2> "$work/err" || status=$?
  local what
  what="$(basename "$program") $*"
  [ "$status" = 2 ] || fail "$what: exit $status, not 2"
  [ ! -s "$work/out" ] || fail "$what: wrote to standard output"
  [ "$(wc -l < "$work/err")" = 1 ] || fail "$what: not one line: $(cat "$work/err")"
  grep -qF -- "$culprit" "$work/err" || fail "$what: does not name $culprit: $(cat "$work/err")"
  grep -qF -- "--help" "$work/err" || fail "$what: does not point to --help: $(cat "$work/err")"
}
usage_error "$walk" --bogus --bogus "$folder"
usage_error "$walk" --max-steps --max-steps abc "$folder"
usage_error "$walk" --max-steps --max-steps
usage_error "$walk" --seed --seed 3 "$folder"
usage_error "$walk" --jobs --explore 5 --jobs 0 "$folder"
usage_error "$walk" scenario
usage_error "$check" --bogus --bogus "$folder"
usage_error "$check" --format --format
usage_error "$lsp" --bogus --bogus

# The same game from the folder outside any "scenaries" and from its title file.
printf 'next\n' > "$work/acts"
(cd "$work" && "$walk" "$folder" acts > by-folder) || fail "vkr-walk FOLDER: exit $?"
rm -rf "$folder/saves"
(cd "$work" && "$walk" "$folder/title.gmt" acts > by-title) || fail "vkr-walk title.gmt: exit $?"
grep -q '^narration: ' "$work/by-folder" || fail "vkr-walk FOLDER played nothing"
cmp -s "$work/by-folder" "$work/by-title" || fail "vkr-walk played the title file otherwise"
"$check" "$folder/title.gmt" > "$work/checked" || fail "vkr-check title.gmt: exit $?"
"$check" "$folder" | cmp -s - "$work/checked" || fail "vkr-check checked the title file otherwise"

[ "$failures" = 0 ]
