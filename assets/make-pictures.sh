#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Regenerates the built-in pictures into src/ui/pictures/.
# Needs python3 (standard library only) and ImageMagick's convert.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out="$here/../src/ui/pictures"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
mkdir -p "$out"

draw() { python3 "$here/draw.py" "$1" "$2"; }

# Title picture: baseline JPEG, 4:2:0 YCbCr; -strip keeps it small and
# free of timestamps so reruns give the same bytes.
draw title "$tmp/title.ppm"
convert "$tmp/title.ppm" -strip -colorspace sRGB -type TrueColor \
    -interlace None -sampling-factor 2x2 -quality 85 "JPEG:$out/title.jpg"

# 1-bit blank picture, written byte by byte for an exact palette.
draw blank "$out/blank.bmp"

# 24-bit pictures as plain Windows BMP3 files (no palette, no alpha).
for name in placeholder reel-running reel-paused; do
    draw "$name" "$tmp/$name.ppm"
done
convert "$tmp/placeholder.ppm" -type TrueColor "BMP3:$out/placeholder.bmp"
convert "$tmp/reel-running.ppm" -type TrueColor "BMP3:$out/slideshow-running.bmp"
convert "$tmp/reel-paused.ppm" -type TrueColor "BMP3:$out/slideshow-paused.bmp"

# Icons with alpha; each size is drawn on its own grid rather than scaled.
draw icon "$tmp/icon.pam"
draw icon-48 "$tmp/icon-48.pam"
for name in icon icon-48; do
    convert "$tmp/$name.pam" -strip -define png:exclude-chunks=date,time \
        "PNG32:$out/$name.png"
done

# The web player's copies (web/pictures/): PNG for the BMPs, the marks with
# their key colour see-through, as a transparent picture control draws them.
web="$here/../web/pictures"
mkdir -p "$web"
cp "$out/title.jpg" "$web/title.jpg"
cp "$out/icon-48.png" "$web/icon.png"
png() { convert "$1" -strip -define png:exclude-chunks=date,time "$2"; }
png "$out/placeholder.bmp" "PNG24:$web/placeholder.png"
for mark in running paused; do
    convert "$out/slideshow-$mark.bmp" -transparent 'rgb(252,2,252)' -strip \
        -define png:exclude-chunks=date,time "PNG32:$web/slideshow-$mark.png"
done
