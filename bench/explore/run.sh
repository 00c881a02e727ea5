#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Random play's speed: vkr-walk --explore 10000 on one core, over a story of
# 300 lines in three scenes that names music and sounds at every turn (the
# demo's MIDI and WAV files), 8 choices deep in each scene. Prints the wall
# and CPU time and the peak memory.
#   bench/explore/run.sh BUILD_FOLDER [GAMES]
set -euo pipefail
build=$(realpath "$1")
games=${2:-10000}
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
story="$work/scenaries/Бенчмарк"
mkdir -p "$story"
cp -r "$source_dir/scenaries/Маяк/music" "$source_dir/scenaries/Маяк/sounds" "$story/"

# Scene K: six rooms, each a question whose answers go on, back or two on.
scene() {
  local k=$1 next=$2 rooms=6 j
  echo "тек  Сцена $k."
  for ((j = 1; j <= rooms; j++)); do
    echo "мет  к${k}_$j"
    echo "музн music\\tema.mid"
    echo "звкн sounds\\volny.wav"
    echo "текн Комната $j сцены $k."
    echo "доб  Здесь тихо, только ветер за окном."
    echo "изнн 1 0$k+1"
    echo "усл  1 0$k>>20"
    echo "икм  выход$k"
    echo "тек  Можно идти дальше."
    echo "выб  Куда дальше?"
    echo "Вперёд"
    echo "Назад"
    echo "Через одну"
    echo "-"
    echo "икм  к${k}_$((j + 1))"
    echo "икм  к${k}_$((j > 1 ? j - 1 : 1))"
    echo "икм  к${k}_$((j + 2 > rooms + 1 ? rooms + 1 : j + 2))"
    echo "тек"
  done
  echo "мет  к${k}_$((rooms + 1))"
  echo "мет  выход$k"
  echo "звкн sounds\\spichka.wav"
  echo "тек  Конец сцены $k."
  echo "$next"
}
{ scene 1 "сцн  вторая.txt"; } > "$work/первая"
{ scene 2 "сцн  третья.txt"; } > "$work/вторая"
{ scene 3 "кон"; } > "$work/третья"
for name in первая вторая третья; do
  iconv -f UTF-8 -t CP1251 "$work/$name" > "$story/$name.txt"
done
printf 'Бенчмарк\nclWhite\n1.0\nclYellow\nА\nБ\nВ\nclSilver\nпервая.txt\n0\n0\n1.1\n2\n3\n' |
  iconv -f UTF-8 -t CP1251 > "$story/title.gmt"
lines=$(cat "$story"/*.txt | wc -l)

cd "$work"
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
/usr/bin/time -f '%e %U %S %M' -o times taskset -c 0 "$build/vkr-walk" --explore "$games" --jobs 1 \
  "scenaries/Бенчмарк" > report || true
read -r wall user system peak < times
echo "random play: $games games of a $lines-line story with music and sounds, one core"
echo "  wall ${wall} s, CPU $(awk "BEGIN { print $user + $system }") s, peak memory $((peak / 1024)) MB"
grep -E '^(fault|all:)' report | sed 's/^/  /'
