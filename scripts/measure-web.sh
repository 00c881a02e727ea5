#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The web player's figures in one run (bench/web/measure.cjs): the demo and
# a scenario of 1000 lines that let the next follow, exported with vkr-export
# --web and served on 127.0.0.1, in Debian's headless Chromium.
#   scripts/measure-web.sh [BUILD_FOLDER] [WEB_BUILD_FOLDER] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
engine=$(realpath "${2:-$here/build-web}")
runs=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/scripts/install-deps.sh"
export_site() { "$build/vkr-export" --web "$1" "$2" --engine "$engine" --page "$here/web" 2>/dev/null; }

# 999 lines that let the next follow, then the last.
lines=$work/scenaries/play
mkdir -p "$lines"
printf 'Замер\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n0\n0\n1.1\n' |
  iconv -f UTF-8 -t CP1251 > "$lines/title.gmt"
{ for n in $(seq 1 999); do printf 'текн Строка %d\r\n' "$n"; done; printf 'тек  Конец\r\n'; } |
  iconv -f UTF-8 -t CP1251 > "$lines/script.txt"

export_site "$here/scenaries/Маяк" "$work/demo"
export_site "$lines" "$work/lines"
node "$here/bench/web/measure.cjs" "$work/demo" "$work/lines" "$runs"
