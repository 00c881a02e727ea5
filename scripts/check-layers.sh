#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a source file includes a layer it may not. The rules are the
# table of layers in docs/architecture.md (between its "layers" marks): each
# layer's folders, and the layers (and "Qt", "SDL") its files may include.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A layer_of_folder allowed
folders=()
while IFS='|' read -r _ layer dirs _ may _; do
  layer=$(echo "$layer" | xargs)
  for dir in $(echo "$dirs" | tr -d '`,'); do
    layer_of_folder[$dir]=$layer
    folders+=("$dir")
  done
  allowed[$layer]=" $layer $(echo "$may" | tr -d ',') "
done < <(sed -n '/<!-- layers -->/,/<!-- \/layers -->/p' docs/architecture.md | grep '^| [a-z]' |
         grep -v '^| layer ')

# The layer of a path: that of the longest folder it lies in.
layer_of() {
  local path=$1 best="" dir
  for dir in "${folders[@]}"; do
    if [[ "$path" == "$dir"/* && ${#dir} -gt ${#best} ]]; then best=$dir; fi
  done
  [ -n "$best" ] && echo "${layer_of_folder[$best]}"
}

# The layer a project include names: by its first folder ("interpreter/x.h"),
# else the file of that name beside the includer or, failing that, anywhere.
included_layer() {
  local file=$1 name=$2 first=${2%%/*} found
  if [ "$first" != "$name" ] && [ -d "src/$first" ]; then layer_of "src/$name"; return; fi
  if [ -f "$(dirname "$file")/$name" ]; then layer_of "$file"; return; fi
  found=$(find src tools -name "$(basename "$name")" -path "*$name" -print -quit)
  [ -n "$found" ] && layer_of "$found"
}

status=0
while IFS= read -r file; do
  own=$(layer_of "$file") || continue
  while IFS= read -r line; do
    case $line in
      *'#include "'*) name=${line#*\"}; name=${name%%\"*}; used=$(included_layer "$file" "$name") ;;
      *'#include <Q'*) used=Qt ;;
      *'#include <SDL'*) used=SDL ;;
      *) continue ;;
    esac
    [ -z "$used" ] && continue
    if [[ "${allowed[$own]}" != *" $used "* ]]; then
      echo "$file: the $own layer may not include $used (${line#*#include })"
      status=1
    fi
  done < <(grep -E '^\s*#\s*include' "$file")
done < <(find src tools -name '*.cpp' -o -name '*.h' | sort)
exit $status
