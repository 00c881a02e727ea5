#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Regenerates every picture, piece of music and sound of the demo scenarios
# into scenaries/, then writes their texts there (texts.py).
# Needs python3 (standard library only), ImageMagick's convert and oggenc
# (Debian package vorbis-tools). The output is the same on every run.
set -eu
export PYTHONDONTWRITEBYTECODE=1

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
main="$root/scenaries/Маяк"
album="$root/scenaries/Открытки с маяка"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
mkdir -p "$main/pics" "$main/items" "$main/music" "$main/sounds" "$album/pics" "$album/music"
cd "$here"

ppm() { python3 pictures.py "$1" "$tmp/$1.ppm"; }

# Baseline JPEG, 4:2:0; -strip leaves out timestamps so reruns give the same bytes.
jpeg() {
    ppm "$1"
    convert "$tmp/$1.ppm" -strip -sampling-factor 2x2 -interlace None -quality "$3" "JPEG:$2"
}

# 8-bit bitmaps, run-length encoded; undithered colours keep the runs long.
bitmap() {
    ppm "$1"
    convert "$tmp/$1.ppm" +dither -colors 256 -compress RLE "BMP3:$2"
}

# Backgrounds, 400 x 300: each format the player decodes.
jpeg bereg "$main/pics/bereg.jpg" 80
jpeg rassvet "$main/pics/rassvet.jpg" 80
bitmap dom "$main/pics/dom.bmp"
python3 vector.py lestnica "$main/pics/lestnica.wmf"
python3 vector.py fonar "$main/pics/fonar.emf"

# Foreground figures: the bottom-left pixel's colour is see-through.
for name in chaika kot lodka; do
    bitmap "$name" "$main/pics/$name.bmp"
    python3 pictures.py --check-key "$main/pics/$name.bmp"
done

# Pictures of the item cards.
python3 pictures.py spichki "$main/items/spichki.ico"
python3 pictures.py klyuch "$main/items/klyuch.ico"
bitmap maslo "$main/items/maslo.bmp"
bitmap pustaya "$main/items/pustaya.bmp"
bitmap zhestyanka "$main/items/zhestyanka.bmp"
jpeg rakushka "$main/items/rakushka.jpg" 85

# The album of postcards.
for name in den noch shtorm zarya; do
    jpeg "$name" "$album/pics/$name.jpg" 78
done

# Music: MIDI written note by note; the storm synthesised and encoded as
# Ogg Vorbis (a fixed serial number keeps the file the same on every run).
python3 music.py tema "$main/music/tema.mid"
python3 music.py shkatulka "$album/music/shkatulka.mid"
python3 sounds.py shtorm "$tmp/shtorm.wav"
oggenc -Q -q 1 --serial 1897 -o "$main/music/shtorm.ogg" "$tmp/shtorm.wav"

# Sounds: short 8-bit WAV files.
for name in volny dver myau veter spichka gudok; do
    python3 sounds.py "$name" "$main/sounds/$name.wav"
done

python3 texts.py

# The walkthrough tests and the check of the demo use these very files: each
# demo case folder holds a link to each entry of the demo folder, resolved in
# the build tree, where the build copies the demo: tests/golden/<case>/
# scenaries/Маяк is five levels down, tests/check/work/demo/scenaries/Маяк six.
link_demo() {
    local links="$1/scenaries/Маяк" up=$2
    rm -rf "$links"
    mkdir -p "$links"
    for entry in "$main"/*; do
        name=$(basename "$entry")
        [ "$name" = saves ] || ln -s "$up/scenaries/Маяк/$name" "$links/$name"
    done
}
for case in "$root"/tests/scenarios/demo_*; do
    link_demo "$case" ../../../../..
done
link_demo "$root/tests/check/demo" ../../../../../..
