#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every figure of docs/performance.md, reproduced: builds a Release tree in
# build-bench and runs the benchmarks and the start-up measurement.
#   scripts/benchmarks.sh [START-UP PAIRS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target vkr vkr_audio_module vkr_pictures_module vkr_bare_window \
  vkr_launch_timer vkr_play_figures vkr_benchmarks vkr_persistence_benchmarks vkr_pictures_bench \
  vkr-walk vkr-audio-probe vkr-write-sounds
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
echo "== the step and a full load of a largest scenario"
build-bench/bench/vkr_benchmarks
echo "== a save and a load of a largest game"
build-bench/bench/persistence/vkr_persistence_benchmarks
echo "== an 800 x 600 JPEG: decoded, shown as the background, and decoded by bare libjpeg; WMF pictures"
build-bench/bench/pictures/vkr_pictures_bench
echo "== random play: vkr-walk --explore 10000 on one core"
bench/explore/run.sh build-bench
echo "== the hostile music and sounds: open, stop, next music and close, the main thread's longest stall"
tests/isolated.sh tests/audio/hostile_media.sh build-bench/tests/audio/vkr-audio-probe \
  build-bench/tests/audio/vkr-write-sounds build-bench/hostile_media
echo "== start-up, exit, memory, the line rate and the first music, beside bare Qt programs"
env -u QT_QPA_PLATFORM scripts/measure-startup.sh build-bench "${1:-15}"
