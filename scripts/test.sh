#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is missing, builds everything, checks the C++ files' format,
# the layers' includes and every source file's licence line, and runs every
# test: once in the normal build, the core and the tools once more with
# clang and libc++, the golden transcripts by the web player's engine in
# WebAssembly, everything once with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
scripts/check-format.sh
scripts/check-layers.sh
scripts/check-spdx.sh
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j "$jobs"

# The core, the tools and their tests with clang and libc++, the compiler and
# the standard library of the web player's WebAssembly build.
cmake -S . -B build-clang -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DVKR_WITH_GUI=OFF -DVKR_BENCHMARKS=OFF \
  -DVKR_GTEST_SOURCES=/usr/src/googletest >/dev/null
cmake --build build-clang
ctest --test-dir build-clang --output-on-failure -j "$jobs"

# The web player's engine, the core in WebAssembly: every golden transcript
# played by it in node.
scripts/build-web.sh
ctest --test-dir build-web --output-on-failure -j "$jobs"

# Everything that runs headless, the windows' tests included, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-sanitize -G Ninja -DVKR_SANITIZE=ON -DVKR_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Every test plays a copy: the demo beside the built player holds no saved game.
left=$(find build/scenaries build-sanitize/scenaries -name saves 2>/dev/null || true)
if [ -n "$left" ]; then
  echo "the tests left saved games beside the built player: $left" >&2
  exit 1
fi

# Every reader of outside input fuzzed for a short while on its corpus, after
# replaying the inputs of the faults found so far.
VKR_FUZZ_JOBS=2 fuzz/run.sh "${VKR_FUZZ_SECONDS:-20}"
