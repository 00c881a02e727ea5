#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every option a program's --help names is in its manual page, as it reads
# (the page's text without its roff markup). The check is also run once on
# a page with one option taken out, and must fail there.
#   options.sh PAGE PROGRAM [PAGE PROGRAM]...
set -euo pipefail
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The options of a --help text: "--word" and "-word", one a line.
options() {
  grep -oE '(^|[][ ,|(])--?[a-z][a-z0-9-]*' | sed -E 's/^[][ ,|(]//' | sort -u
}

# A page's words without the roff markup: font changes, escaped minus signs,
# zero-width breaks.
text_of() {
  zcat -f "$1" | sed -E 's/\\f(\[[A-Z]*\]|[BIRP])//g; s/\\[&,/]//g; s/\\-/-/g; s/\\\(em/—/g'
}

# Prints each option of the help missing from the page; fails if any is.
missing() {
  local page=$1 help=$2 missed=0 option
  text_of "$page" > "$work/text"
  while IFS= read -r option; do
    if ! grep -qE -- "(^|[^a-z0-9-])$option([^a-z0-9-]|$)" "$work/text"; then
      echo "  $option"
      missed=1
    fi
  done < <(options < "$help")
  return $missed
}

status=0
while [ $# -ge 2 ]; do
  page=$1 program=$2
  shift 2
  "$program" --help > "$work/help"
  count=$(options < "$work/help" | wc -l)
  [ "$count" -gt 0 ] || { echo "$(basename "$program") --help names no option"; status=1; continue; }
  if ! missing "$page" "$work/help" > "$work/missing"; then
    echo "$(basename "$page") lacks what $(basename "$program") --help names:"
    cat "$work/missing"
    status=1
    continue
  fi
  echo "$(basename "$page"): all $count options of $(basename "$program") --help"

  # The same page without its first option must fail the check.
  first=$(options < "$work/help" | head -1)
  text_of "$page" | sed -E "s/(^|[^a-z0-9-])$first([^a-z0-9-]|$)/\\1\\2/g" > "$work/without"
  if missing "$work/without" "$work/help" > /dev/null; then
    echo "the check passes a page of $(basename "$program") without $first"
    status=1
  else
    echo "  and fails without $first"
  fi
done
exit $status
