#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The text files of a scenario and of its saves, each of 256 MB (sparse, after
# a real beginning), played with vkr-walk in a process of its own under
# /usr/bin/time: each must be refused with its own message within 1 s of
# processor time (the machine's load counts in the wall clock's) and 100 MB
# of peak memory (in a sanitizer build, whose times and memory are not
# the player's, 200 MB and no time limit). Prints the figures.
#   large_text_files.sh VKR_WALK WORKDIR [--sanitized]
set -euo pipefail
walk=$(realpath "$1")
work=$2
limit_kb=$((100 * 1024))
limit_s=1.0
if [ "${3:-}" = --sanitized ]; then
  limit_kb=$((200 * 1024))
  limit_s=""
fi

rm -rf "$work"
mkdir -p "$work"
game=$work/scenaries/game
cp1251() { iconv -f UTF-8 -t CP1251; }

# A scenario whose script opens the load window at once.
fresh_scenario() {
  rm -rf "$work/scenaries" "$work/config.ini"
  mkdir -p "$game/saves"
  printf 'Большой\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n0\n1\n1.1\n' | cp1251 > "$game/title.gmt"
  printf 'тек  Начало\nзгр\n' | cp1251 > "$game/script.txt"
}

# A valid saved game of slot 1 and of the autosave, written by a first play.
saved_games() {
  printf 'тек  Начало\nсхр\n' | cp1251 > "$game/script.txt"
  printf 'next\nok\nsave 1\n' > "$work/save.acts"
  (cd "$work" && "$walk" --autosave scenaries/game save.acts > /dev/null 2>&1) || true
  [ -f "$game/saves/sv1.gms" ] && [ -f "$game/saves/auto.gms" ] ||
    { echo "FAIL: no saved game to start from" >&2; exit 1; }
  printf 'тек  Начало\nзгр\n' | cp1251 > "$game/script.txt"
}

# FILE (under the work folder), its encoding (cp1251 or utf8) and what it
# starts with, the vkr-walk options and acts, and the message that must be
# printed.
expect() {
  local file=$1 encoding=$2 head=$3 options=$4 acts=$5 message=$6
  if [ "$encoding" = utf8 ]; then printf '%b' "$head"; else printf '%b' "$head" | cp1251; fi \
    > "$work/$file"
  truncate -s 256M "$work/$file"
  printf '%b' "$acts" > "$work/acts"
  local out=$work/out timing=$work/time status=0
  # shellcheck disable=SC2086
  (cd "$work" && /usr/bin/time -f '%e %U %S %M' -o "$timing" "$walk" $options scenaries/game acts \
     > "$out" 2>&1) || status=$?
  local elapsed user system peak seconds
  read -r elapsed user system peak < <(tail -n 1 "$timing")
  seconds=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
  printf '%-30s %5s s (%5s s elapsed) %4d MB  %s\n' "$file" "$seconds" "$elapsed" \
    "$((peak / 1024))" \
    "$(grep -m1 'Слишком' "$out" || echo '(no message)')"
  rm -f "$work/$file"
  if ! grep -qF -- "$message" "$out"; then
    echo "FAIL: $file: no \"$message\" (exit $status):" >&2
    cat "$out" >&2
    return 1
  fi
  if [ "$peak" -ge "$limit_kb" ]; then
    echo "FAIL: $file: peak memory $peak kB" >&2
    return 1
  fi
  if [ -n "$limit_s" ] && awk -v s="$seconds" -v l="$limit_s" 'BEGIN { exit !(s > l) }'; then
    echo "FAIL: $file: $seconds s" >&2
    return 1
  fi
}

failed=0
fresh_scenario
expect scenaries/game/title.gmt cp1251 'Большой\n' "" "" \
  "Слишком большой титульный файл сценария «title.gmt»: больше 64 КБ." || failed=1
fresh_scenario
expect scenaries/game/script.txt utf8 'тек  Строка по-русски, в UTF-8 ✓\n' "" "" \
  "Слишком большой файл сценария «script.txt»: больше 4 МБ." || failed=1
fresh_scenario
expect scenaries/game/inventory.gmt cp1251 ' 01  000001 Ключ\n' "" "" \
  "Слишком большой файл предметов «inventory.gmt»: больше 1 МБ." || failed=1
fresh_scenario
expect scenaries/game/variables.gmt cp1251 '01 000005\n' "" "" \
  "Слишком большой файл переменных «variables.gmt»: больше 1 МБ." || failed=1
fresh_scenario
expect config.ini cp1251 '[config]\r\nplaymusic=1\r\n' "" "" \
  "Слишком большой файл настроек «" || failed=1
fresh_scenario
expect scenaries/game/saves/info.gmt cp1251 'Первый\r\n' "" 'next\nclose\n' \
  "Слишком большой файл названий слотов «" || failed=1
fresh_scenario
saved_games
expect scenaries/game/saves/sv1.gms cp1251 '1\r\n' "" 'next\nload 1\n' \
  "Слишком большой файл сохранения «" || failed=1
fresh_scenario
saved_games
expect scenaries/game/saves/sv1.txt utf8 'narration: Начало\r\n' "" 'next\nload 1\n' \
  "Слишком большой файл истории «" || failed=1
fresh_scenario
saved_games
expect scenaries/game/saves/auto.txt utf8 'narration: Начало\r\n' "--continue" "" \
  "Слишком большой файл истории «" || failed=1
rm -rf "$work"
exit "$failed"
