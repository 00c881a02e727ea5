#!/usr/bin/env bash
# Installs what is missing, builds everything, checks the C++ files' format
# and runs every test: once in the normal build, once with AddressSanitizer
# and UndefinedBehaviorSanitizer, then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
scripts/check-format.sh
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j "$jobs"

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
