#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# vkr-check --graph --format svg: with Graphviz's dot on the path it writes an
# SVG picture of the map; without it, it says what to install and exits 2.
set -euo pipefail
check=$(realpath "$1")
scenario=$(realpath "$2")

svg=$("$check" --graph --format svg "$scenario")
grep -q '<svg' <<< "$svg" || { echo "no SVG written" >&2; exit 1; }
grep -q 'mayak.txt' <<< "$svg" || { echo "the SVG lacks the script's cluster" >&2; exit 1; }

status=0
message=$(env PATH=/nonexistent "$check" --graph --format svg "$scenario" 2>&1) || status=$?
[ "$status" = 2 ] || { echo "without dot: exit $status, not 2" >&2; exit 1; }
grep -q 'graphviz' <<< "$message" || { echo "without dot: no hint at graphviz: $message" >&2; exit 1; }

# --format html: the same drawing in a page with zoom and search.
html=$("$check" --graph --format html "$scenario")
for part in '<!DOCTYPE html>' '<svg' 'id="find"' 'id="whole"' '<script>'; do
  grep -qF "$part" <<< "$html" || { echo "the page lacks $part" >&2; exit 1; }
done
# In a browser, where one is installed: a search named in the address marks
# the nodes that hold the text.
if command -v chromium > /dev/null; then
  page=$(mktemp --suffix=.html)
  trap 'rm -f "$page"' EXIT
  printf '%s\n' "$html" > "$page"
  dom=$(timeout 60 chromium --headless --no-sandbox --disable-gpu --dump-dom \
    "file://$page#find=%D0%BA%D0%BE%D0%BD" 2>/dev/null)
  grep -q 'class="node found current"' <<< "$dom" || { echo "the search marked nothing" >&2; exit 1; }
  grep -qE '<span id="count">1 из [0-9]+' <<< "$dom" || { echo "the search counted nothing" >&2; exit 1; }
fi
