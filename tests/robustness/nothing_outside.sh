#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A scenario that names files outside its folder every way it can: "..\.." in
# "фон", "муз", "звк", "сцн" and an item's picture, links inside it that lead
# out, and a slot file that stores absolute paths and one relative to the
# current folder. Played with vkr-walk (the program's own decoders and
# players) under strace: no file outside is opened, each is reported
# missing, and the scenario's own files are opened as usual.
#   nothing_outside.sh VKR_WALK WORKDIR
set -euo pipefail
if ! strace -f -qq -o /dev/null true 2> /dev/null; then
  echo "strace cannot trace here: skipped"
  exit 77
fi
walk=$(realpath "$1")
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
game=$work/scenaries/game
beyond=$work/beyond
mkdir -p "$game/pics" "$game/saves" "$beyond"
cp1251() { iconv -f UTF-8 -t CP1251; }

convert -size 4x4 xc:red "BMP3:$beyond/secret.bmp"
convert -size 4x4 xc:blue "BMP3:$game/pics/own.bmp"
for name in secret.mid secret.wav secret.txt secret.gmt; do cp "$beyond/secret.bmp" "$beyond/$name"; done
ln -s ../../../beyond/secret.bmp "$game/pics/out.bmp"
ln -s ../../beyond "$game/linked"
ln -s ../../beyond/secret.gmt "$game/variables.gmt"

printf 'Снаружи\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n1\n1\n1.1\n' | cp1251 > "$game/title.gmt"
cp1251 > "$game/script.txt" <<'SCRIPT'
фонн ..\..\beyond\secret.bmp
карн pics\out.bmp
музн linked\secret.mid
звкн ..\..\beyond\secret.wav
фонн pics\own.bmp
тек  Ждём
згр
SCRIPT
printf ' 01  000001 Ключ\nОт двери.\n..\\..\\beyond\\secret.bmp\n\n' | cp1251 > "$game/inventory.gmt"

# Slot 1: the background by an absolute path, the foreground relative to the
# folder vkr-walk runs in, the music by an absolute path, and a script that
# switches to a scene outside.
{
  printf '0\r\n\r\n%s\r\nbeyond\\secret.bmp\r\n%s\r\nГость\r\nВопрос\r\n\r\n' \
    "$beyond/secret.bmp" "$beyond/secret.mid"
  for _ in $(seq 1000); do printf 'сцн  ..\\..\\beyond\\secret.txt\r\n'; done
  for _ in $(seq 100); do printf '0\r\n'; done
  for _ in $(seq 100); do printf '\r\n0\r\n\r\n\r\n'; done
} | cp1251 > "$game/saves/sv1.gms"
printf 'inv\nitem Ключ\nnext\nload 1\nnext\n' > "$work/acts"

cd "$work"
status=0
strace -f -qq -e trace=open,openat,openat2,creat -o trace \
  "$walk" scenaries/game acts > transcript 2> errors || status=$?
echo "exit: $status" >> transcript

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
opened=$(grep -v ENOENT trace | grep -o '"[^"]*"' | tr -d '"' | sort -u)
if grep -q beyond <<< "$opened"; then
  fail "files outside the scenario were opened:"
  grep beyond trace >&2
fi
for own in title.gmt script.txt inventory.gmt pics/own.bmp saves/sv1.gms; do
  grep -q "game/$own\$" <<< "$opened" || fail "its own $own was not opened (is strace tracing?)"
done
expect() {
  [ "$(grep -cxF -- "$2" transcript)" -ge "$1" ] || fail "not $1 x \"$2\""
}
expect 4 "message: Ошибка! Файл изображения не найден."
expect 1 "message: Ошибка! Музыкальный файл не найден."
expect 1 "message: Ошибка! Звуковой файл не найден."
expect 1 "background: pics/own.bmp"
# The name of a script is cut to its 20 characters.
expect 1 "error: Не удалось открыть файл сценария \"..\\..\\beyond\\secret.\"."
grep -q "item card: Ключ, Кол: 1, От двери., picture placeholder" transcript ||
  fail "the item's picture outside was shown"
if [ "$failed" -ne 0 ]; then cat transcript errors >&2; fi
echo "opened: $(wc -l <<< "$opened") files, none outside the scenario's folders"
exit "$failed"
