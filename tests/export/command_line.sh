#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# vkr-export's command line and scripts/serve-web.sh: --help, --version,
# usage errors in one line with status 2, a failure with status 1; the web
# export's manifest the same as --manifest writes; the export served on
# 127.0.0.1.
#   command_line.sh VKR_EXPORT SCENARIO_DIR SERVE_WEB WORK_DIR
set -uo pipefail
tool=$1
scenario=$2
serve=$3
work=$4
rm -rf "$work"
mkdir -p "$work/page" "$work/engine"
echo '<!doctype html>' > "$work/page/index.html"
echo '// engine' > "$work/engine/vkr-core.js"
echo 'wasm' > "$work/engine/vkr-core.wasm"
cd "$work"
failures=0

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# expect STATUS STDOUT_PATTERN STDERR_PATTERN ARGUMENT...: the status, and
# the patterns (grep -E; empty: nothing printed) of both outputs; an error is
# one line.
expect() {
  local status=$1 stdout=$2 stderr=$3
  shift 3
  "$tool" "$@" > stdout 2> stderr
  local got=$? problem=""
  [ "$got" = "$status" ] || problem="status $got, not $status"
  if [ -z "$stdout" ]; then [ ! -s stdout ] || problem+=" output on stdout"
  elif ! grep -qE -- "$stdout" stdout; then problem+=" stdout lacks /$stdout/"; fi
  if [ -z "$stderr" ]; then [ ! -s stderr ] || problem+=" output on stderr"
  else
    grep -qE -- "$stderr" stderr || problem+=" stderr lacks /$stderr/"
    [ "$(wc -l < stderr)" = 1 ] || problem+=" stderr not one line"
  fi
  if [ -n "$problem" ]; then
    fail "vkr-export $*: $problem"
    sed 's/^/  stderr: /' stderr | head -5
  else
    echo "ok   vkr-export $*: status $got"
  fi
}

expect 0 '^Использование: vkr-export ' '' --help
expect 0 '^Использование: vkr-export ' '' --web --bogus -h
expect 0 '^vkr-export [0-9]+\.[0-9]+$' '' --version
expect 2 '' '^vkr-export: неизвестный ключ «--bogus» \(vkr-export --help — подробнее\)$' --bogus
expect 2 '' '^vkr-export: укажите, что записать' "$scenario" out
expect 2 '' 'для --web нужны.*vkr-export --help' --web "$scenario"
expect 2 '' 'лишний аргумент «c».*vkr-export --help' --web a b c
expect 2 '' 'только для --web.*vkr-export --help' --manifest a b --engine engine
expect 2 '' 'после --page нужна папка' --web a b --page
expect 2 '' 'ключ --engine указан дважды' --web a b --engine=x --engine y
expect 1 '' '^vkr-export: в папке «.*nowhere» нет движка' --web "$scenario" out --page page --engine nowhere
expect 1 '' '^vkr-export: В папке «.*» нет титульного файла' --web page out --page page --engine engine
[ ! -e out ] || fail "a failed export left $work/out"

if "$tool" --help > /dev/full 2> stderr; then fail "vkr-export --help > /dev/full: status 0"; fi

# The web export's manifest is --manifest's, byte for byte.
"$tool" --manifest "$scenario" manifest.txt 2> /dev/null || fail "--manifest: status $?"
"$tool" --web "$scenario" out --page page --engine engine 2> /dev/null || fail "--web: status $?"
cmp manifest.txt out/media-manifest.txt || fail "media-manifest.txt differs from --manifest's"
# A scenario given by its title file is its folder.
"$tool" --manifest "$scenario/title.gmt" by-title.txt 2> /dev/null || fail "--manifest title.gmt: status $?"
cmp manifest.txt by-title.txt || fail "the manifest of the title file's folder differs"

# Served on 127.0.0.1 as it lies on disk.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$serve" out "$port" > serve.log 2>&1 &
server=$!
fetched=""
for _ in $(seq 50); do
  if python3 -c 'import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1]).read())' \
      "http://127.0.0.1:$port/export.json" > fetched.json 2> /dev/null; then
    fetched=yes
    break
  fi
  sleep 0.1
done
kill "$server" 2> /dev/null
wait "$server" 2> /dev/null
[ -n "$fetched" ] || fail "serve-web.sh served nothing: $(cat serve.log)"
[ -z "$fetched" ] || cmp fetched.json out/export.json || fail "served export.json differs"
"$serve" page 2> /dev/null && fail "serve-web.sh served a folder that is no export"

[ "$failures" = 0 ] && echo "all passed"
[ "$failures" = 0 ]
