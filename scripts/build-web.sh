#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the web player's engine (vkr-core.js, vkr-core.wasm) and vkr-walk for
# node into build-web/ with Debian's emscripten. The golden transcripts that
# need a media manifest take it from the desktop build's vkr-export, when
# build/ has one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Emscripten's own tools find their node modules (acorn) there.
export NODE_PATH=/usr/share/nodejs
desktop_export=""
[ -x build/vkr-export ] && desktop_export=$PWD/build/vkr-export
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" \
  -DVKR_DESKTOP_EXPORT="$desktop_export" >/dev/null
cmake --build build-web
