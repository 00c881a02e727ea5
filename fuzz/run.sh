#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the fuzz targets with clang in build-fuzz and runs each on a copy of
# its committed corpus for a bounded time, after replaying its regression
# inputs once. Exits non-zero on any finding; the input that found it is kept
# under build-fuzz/findings/<target>/.
#
#   fuzz/run.sh [SECONDS [TARGET...]]    SECONDS per target, 20 by default
#   VKR_FUZZ_JOBS=2 fuzz/run.sh 600      two targets at a time
#   VKR_FUZZ_SEEDS=DIR fuzz/run.sh 600   the files of DIR and its sub-folders join the corpus
#                                        copy of each target that reads their extension
#
# Installs nothing: clang and libclang-rt-14-dev come from scripts/install-deps.sh.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build="$root/build-fuzz"
seconds=${1:-20}
shift || true
jobs=${VKR_FUZZ_JOBS:-1}
all_targets=(title_launcher title_autostart script inventory variables slot_file slot_names history_file
  look_file config step jpeg bmp ico wmf emf media_opener music_player sound_player
  scenario_archive)
# FluidSynth's synthesisers and SDL_mixer's decoders leave allocations behind, so that leak
# detection would scan the whole heap after every input of the audio targets; their own
# buffers are all owned.
# No allocation of theirs may pass 300 MB, the most the players take on any file.
declare -A target_options=([media_opener]="-detect_leaks=0 -malloc_limit_mb=300"
  [music_player]="-detect_leaks=0 -malloc_limit_mb=300"
  [sound_player]="-detect_leaks=0 -malloc_limit_mb=300")
# The memory a target may take in all, AddressSanitizer's quarantine of freed memory (256 MB)
# included: the audio targets 1 GB, the others whatever their decoders allow.
declare -A rss_limits=([media_opener]=1024 [music_player]=1024 [sound_player]=1024)
# The extensions of the files each picture and media target reads, for VKR_FUZZ_SEEDS.
declare -A seed_extensions=([jpeg]="jpg jpeg" [bmp]="bmp" [ico]="ico" [wmf]="wmf" [emf]="emf"
  [media_opener]="wav mid ogg mp3" [music_player]="wav mid ogg mp3" [sound_player]="wav mid ogg mp3")
targets=("${@:-${all_targets[@]}}")

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: fuzz/run.sh [SECONDS [TARGET...]]" >&2
  exit 2
fi
for target in "${targets[@]}"; do
  if [ ! -d "$here/corpus/$target" ]; then
    echo "fuzz/run.sh: no target $target (targets: ${all_targets[*]})" >&2
    exit 2
  fi
done

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# Leaks inside the system libraries (fontconfig under Qt's fonts) are not the project's.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
cmake --build "$build"

# The fuzzers' own files (corpus copies, the program folders they write)
# live in memory when it can be had, since a step of a target writes files.
scratch_base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
scratch=$(mktemp -d "$scratch_base/vkr-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Runs one target; its report goes to $scratch/<target>.report.
fuzz_target() {
  local target=$1
  local binary="$build/fuzz_$target"
  local work="$scratch/$target"
  local findings="$build/findings/$target"
  local report="$scratch/$target.report"
  mkdir -p "$work/tmp" "$findings"
  cp -R "$here/corpus/$target" "$work/corpus"
  if [ -n "${VKR_FUZZ_SEEDS:-}" ]; then
    local extension
    for extension in ${seed_extensions[$target]:-}; do
      find "$VKR_FUZZ_SEEDS" -type f -iname "*.$extension" -exec cp --backup=numbered {} "$work/corpus/" \;
    done
  fi
  local dict=()
  [ -f "$here/dict/$target.dict" ] && dict=(-dict="$here/dict/$target.dict")

  local regressions=("$here/regressions/$target"/*)
  if [ -e "${regressions[0]}" ]; then
    if ! TMPDIR="$work/tmp" "$binary" "${regressions[@]}" >"$work/replay.log" 2>&1; then
      { echo "$target: FINDING in a regression input"; tail -n 30 "$work/replay.log"; } >"$report"
      return 1
    fi
  fi

  local status=0
  # shellcheck disable=SC2086
  TMPDIR="$work/tmp" "$binary" "${dict[@]}" ${target_options[$target]:-} \
    -max_total_time="$seconds" -timeout=25 \
    -rss_limit_mb="${rss_limits[$target]:-2048}" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?
  local runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/fuzz.log" | tail -n 1)
  if [ "$status" -ne 0 ]; then
    { echo "$target: FINDING after ${runs:-?} runs (input kept in $findings)"
      grep -E '==fuzz==|ERROR|SUMMARY|runtime error|terminate' "$work/fuzz.log" | head -n 20
      tail -n 40 "$work/fuzz.log"; } >"$report"
    return 1
  fi
  printf '%-16s %8s exec/s %12s runs in %s s, corpus %s files\n' "$target" "${rate:-?}" \
    "${runs:-?}" "$seconds" "$(ls "$work/corpus" | wc -l)" >"$report"
}

failed=0
pending=("${targets[@]}")
while [ ${#pending[@]} -gt 0 ]; do
  batch=("${pending[@]:0:$jobs}")
  pending=("${pending[@]:$jobs}")
  pids=()
  for target in "${batch[@]}"; do
    fuzz_target "$target" &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed=1
    cat "$scratch/${batch[$i]}.report"
  done
done
exit "$failed"
