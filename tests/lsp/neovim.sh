#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Headless Neovim as a real client of vkr-lsp: for a Windows-1251 script and
# a UTF-8 one, the diagnostics it shows lie at the lines where vkr-check
# reports its findings for that file, with their severity, and "go to
# definition" on an «икм» line lands on its label.
#   neovim.sh VKR_LSP VKR_CHECK WORK
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../golden_case.sh"
lsp=$(realpath "$1")
check=$(realpath "$2")
work=$3
command -v nvim > /dev/null || { echo "nvim is not installed (scripts/install-deps.sh)" >&2; exit 1; }

# case folder, scenario, script, line of an «икм», line of its label
cases=(
  "traps ловушки main.txt 10 14"
  "story карта main.txt 13 20"
)
failures=0
for entry in "${cases[@]}"; do
  read -r name scenario script from to <<< "$entry"
  prepare_case "$here/../check/$name" "$work/$name"
  folder="$work/$name/scenaries/$scenario"
  # vkr-check's findings for the script, at the lines the editor shows them
  # (those of the whole file on its first line).
  expected=$( (cd "$work/$name" && "$check" "scenaries/$scenario" || true) |
    awk -v file="$script" '
      index($0, file ":") == 1 || index($0, file ": ") == 1 {
        rest = substr($0, length(file) + 2)
        line = 1
        if (match(rest, /^[0-9]+:/)) { line = substr(rest, 1, RLENGTH - 1) }
        kind = index(rest, "предупреждение:") ? "warning" : "error"
        print line, kind
      }' | sort -n -s -k1,1)
  env VKR_EDITORS="$here/../../tools/lsp/editors/neovim" VKR_LSP="$lsp" \
    VKR_FILE="$folder/$script" VKR_FROM="$from" VKR_OUT="$work/$name.out" \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
    timeout 60 nvim --headless --clean -u "$here/neovim_test.lua" > /dev/null 2>&1 || true
  [ -f "$work/$name.out" ] || { echo "$name: Neovim wrote nothing" >&2; failures=$((failures + 1)); continue; }
  shown=$(sed -n '2,$p' "$work/$name.out" | grep -v '^jumped' | sort -n -s -k1,1)
  echo "$name: $(head -n 1 "$work/$name.out")"
  if [ "$shown" != "$expected" ]; then
    echo "$name: Neovim shows other diagnostics than vkr-check reports:" >&2
    diff <(echo "$expected") <(echo "$shown") >&2 || true
    failures=$((failures + 1))
  fi
  if ! grep -qx "jumped to $to" "$work/$name.out"; then
    echo "$name: from line $from: $(grep '^jumped' "$work/$name.out"), not to $to" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ]
