#!/usr/bin/env bash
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
