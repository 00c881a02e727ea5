#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package of a build tree, built with cpack, checked (contents,
# Depends, Installed-Size, lintian, the desktop entry, the metainfo and the
# scenario type, the same bytes when packed again), unpacked into a scratch
# root made read-only, and used there as a user would: the installed
# programs run, the installed demo is played headless with the installed
# vkr-walk and saved and loaded under ~/.local/share/vkr, the options are
# read from ~/.config/vkr, the user's own scenario plays, the player opens a
# scenario folder or title file given to it, by itself and through the
# desktop, and keeps its options in ~/.config/vkr. Nothing may be written
# outside those two folders of the user and its cache folder.
#
# Run it under tests/isolated.sh --display: a D-Bus session of its own, as a
# desktop session would give the player, and a display. No process it
# started may outlive it: one that does fails the test (and is ended).
#   run.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
# The demo's Russian file names: cpack packs them, and xdotool matches window
# names, only in a UTF-8 locale.
export LC_ALL=C.UTF-8

if [ -z "${VKR_PACKAGE_RUN:-}" ]; then
  # Every process of the run carries this mark in its environment.
  run=$$-$RANDOM
  status=0
  VKR_PACKAGE_RUN=$run "$0" "$@" || status=$?
  left=()
  for _ in $(seq 1 50); do
    left=()
    for process in /proc/[0-9]*; do
      grep -qsaF "VKR_PACKAGE_RUN=$run" "$process/environ" && left+=("${process#/proc/}")
    done
    [ ${#left[@]} -eq 0 ] && break
    sleep 0.1
  done
  if [ ${#left[@]} -gt 0 ]; then
    for pid in "${left[@]}"; do
      echo "package test: left running: $pid $(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null)" >&2
    done
    kill "${left[@]}" 2>/dev/null || true
    exit 1
  fi
  [ "$status" = 0 ] && echo "no process left running"
  exit "$status"
fi

build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d /tmp/vkr-package.XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
root=$work/root
home=$work/home

fail() { echo "package test: $*" >&2; exit 1; }
step() { echo "== $*"; }

# cpack into a folder of its own; prints the package's path.
pack() {
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$1" > "$1.log" 2>&1 ||
    { cat "$1.log" >&2; fail "cpack failed"; }
  local debs=("$1"/vkr_*.deb)
  [ -f "${debs[0]}" ] || fail "no package built"
  echo "${debs[0]}"
}

step "cpack -G DEB"
deb=$(pack "$work/out")
echo "$(basename "$deb")"

step "contents"
dpkg-deb -c "$deb" | sed -E 's/^.* \.\///; s/ -> .*//' > "$work/contents"
expected=(
  usr/games/vkr usr/games/vkr-walk usr/games/vkr-check
  usr/lib/vkr/vkr usr/lib/vkr/vkr-walk usr/lib/vkr/vkr-check usr/lib/vkr/scenaries
  usr/share/vkr/scenaries/Маяк/title.gmt "usr/share/vkr/scenaries/Открытки с маяка/title.gmt"
  usr/share/applications/org.example.vkr_player.desktop
  usr/share/metainfo/org.example.vkr_player.metainfo.xml
  usr/share/mime/packages/vkr.xml
  usr/share/man/man6/vkr.6.gz usr/share/man/man1/vkr-walk.1.gz usr/share/man/man1/vkr-check.1.gz
  usr/share/doc/vkr/copyright usr/share/doc/vkr/changelog.Debian.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/vkr.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
if grep -q '/saves' "$work/contents"; then fail "the package holds saved games"; fi
depends=$(dpkg-deb -f "$deb" Depends)
for package in timgm6mb-soundfont fonts-liberation2 fonts-dejavu-core libqt6widgets6 \
               libsdl2-mixer-2.0-0; do
  [[ $depends == *"$package"* ]] || fail "Depends lacks $package: $depends"
done
echo "Depends: $depends"
section=$(dpkg-deb -f "$deb" Section)
[ "$section" = games ] || fail "Section: $section"

step "Installed-Size against the files' size"
dpkg -x "$deb" "$root"
files=$(find "$root" -type f -printf '%s\n' | awk '{ kib += $1 / 1024 } END { printf "%d", kib }')
size=$(dpkg-deb -f "$deb" Installed-Size)
# dpkg-gencontrol's size: the files' and links' sizes rounded up, a KiB for each folder.
[ "$size" -ge "$files" ] && [ "$size" -le $((files + files / 20 + 100)) ] ||
  fail "Installed-Size $size KiB for $files KiB of files"
echo "Installed-Size: $size KiB for $files KiB of files"

step "packed again later: the same bytes, dated by the changelog"
again=$(pack "$work/again")
cmp "$deb" "$again" || fail "two packages of the same tree differ"
stamp=$(dpkg-parsechangelog -l "$source/install/debian/changelog" -STimestamp)
newer=$(dpkg-deb --fsys-tarfile "$deb" | tar -t --full-time -v | awk -v limit="$(date -u -d @"$stamp" '+%F %T')" '$4 " " $5 > limit' | head -3)
[ -z "$newer" ] || fail "files dated after the changelog: $newer"
echo "$(sha256sum < "$deb" | cut -c1-16)… twice, no date after $(date -u -d @"$stamp" +%F)"

step "lintian: no error, no warning but the first upload's, no hardening tag"
lintian --display-info "$deb" 2>&1 | grep -v 'running with root privileges' > "$work/lintian" || true
cat "$work/lintian"
unexpected=$(grep -E '^[EW]: ' "$work/lintian" | grep -v ' initial-upload-closes-no-bugs ' || true)
[ -z "$unexpected" ] || fail "lintian: $unexpected"
if grep -q ' hardening-' "$work/lintian"; then fail "lintian finds programs built without hardening"; fi

step "the desktop entry, the metainfo, the scenario type"
desktop-file-validate "$root/usr/share/applications/org.example.vkr_player.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.vkr_player.metainfo.xml"
# What the triggers of shared-mime-info and desktop-file-utils do on installation.
# A desktop finds the installed entry and, on its PATH, the program it names.
desktop=(env "XDG_DATA_DIRS=$root/usr/share:/usr/share" "PATH=$root/usr/games:$PATH")
"${desktop[@]}" update-mime-database "$root/usr/share/mime"
update-desktop-database "$root/usr/share/applications"
mime_of() { "${desktop[@]}" gio info -a standard::content-type "$1" | sed -n 's/.*standard::content-type: //p'; }
handlers() { "${desktop[@]}" gio mime "$1"; }
for name in title.gmt TITLE.GMT Title.Gmt; do
  mkdir -p "$work/types/$name.d" && echo 'Маяк' > "$work/types/$name.d/$name"
  type=$(mime_of "$work/types/$name.d/$name")
  [ "$type" = application/x-vkr-scenario ] || fail "$name is of type '$type'"
done
echo "title.gmt, TITLE.GMT, Title.Gmt: application/x-vkr-scenario"
for type in application/x-vkr-scenario application/zip; do
  [[ $(handlers "$type") == *org.example.vkr_player.desktop* ]] ||
    fail "the player does not open $type: $(handlers "$type")"
done
directory=$(handlers inode/directory)
[[ $directory != *vkr_player* ]] || fail "the player claims every folder: $directory"
echo "gio mime inode/directory: $directory"

step "unpacked into a scratch root, read-only"
chmod -R a-w "$root"
find "$root" -printf '%p %s %T@\n' | sort > "$work/root-before"

version=$("$root/usr/games/vkr" --version)
[ "$version" = "vkr 1.1" ] || fail "vkr --version printed '$version'"
echo "vkr --version: $version"
[[ $("$root/usr/games/vkr" --help) == *"vkr [--record ФАЙЛ] [СЦЕНАРИЙ]"* ]] || fail "vkr --help"
"$root/usr/games/vkr-check" "$root/usr/share/vkr/scenaries/Маяк" || fail "vkr-check on the demo"

# A user's session: a fresh home, the XDG variables at their defaults.
mkdir -p "$home"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
as_user() {
  (cd "$home" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" \
     QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" SDL_AUDIODRIVER=dummy "$@")
}

step "the installed demo played headless, saved and loaded"
status=0
as_user "$root/usr/games/vkr-walk" "$root/usr/share/vkr/scenaries/Маяк" \
  "$source/tests/scenarios/demo_walkthrough/acts" > "$work/transcript" || status=$?
echo "exit: $status" >> "$work/transcript"
diff -u "$source/tests/scenarios/demo_walkthrough/expected" "$work/transcript" ||
  fail "the installed demo plays otherwise than its golden walkthrough"
# Kept under the name and a hash of the place of the demo's folder, for the
# user's eyes alone.
demo_saves=("$home"/.local/share/vkr/saves/Маяк-*)
saves=${demo_saves[0]}
[ "${#demo_saves[@]}" -eq 1 ] && [ -f "$saves/sv1.gms" ] && [ -f "$saves/info.gmt" ] ||
  fail "no save under $home/.local/share/vkr/saves/Маяк-*"
echo "saved: $(cd "$home" && ls .local/share/vkr/saves/Маяк-*/* | tr '\n' ' ')"
for folder in "$home/.local/share/vkr" "$home/.local/share/vkr/saves" "$saves"; do
  [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is $(stat -c %a "$folder"), not 700"
done
[ "$(stat -c %a "$saves/sv1.gms")" = 600 ] || fail "sv1.gms is $(stat -c %a "$saves/sv1.gms")"

step "a read-only copy of the demo elsewhere keeps saves of its own"
mkdir -p "$work/copy/scenaries"
cp -r "$root/usr/share/vkr/scenaries/Маяк" "$work/copy/scenaries/"
chmod -R a-w "$work/copy"
status=0
as_user "$root/usr/games/vkr-walk" "$work/copy/scenaries/Маяк" \
  "$source/tests/scenarios/demo_walkthrough/acts" > "$work/copy-transcript" || status=$?
echo "exit: $status" >> "$work/copy-transcript"
diff -q "$source/tests/scenarios/demo_walkthrough/expected" "$work/copy-transcript" > /dev/null ||
  fail "the copy plays otherwise than the demo"
both=("$home"/.local/share/vkr/saves/Маяк-*)
[ "${#both[@]}" -eq 2 ] && [ -f "${both[0]}/sv1.gms" ] && [ -f "${both[1]}/sv1.gms" ] ||
  fail "the copy's saves are not apart from the demo's: ${both[*]}"
echo "apart: $(basename "${both[0]}") $(basename "${both[1]}")"

step "the options from ~/.config/vkr, the user's own scenario"
mkdir -p "$home/.config/vkr" "$home/.local/share/vkr/scenaries/Свой"
printf '[config]\r\nvalidatevers=1\r\n' > "$home/.config/vkr/config.ini"
printf 'Свой\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n0\n0\n1.0\n' |
  iconv -t CP1251 > "$home/.local/share/vkr/scenaries/Свой/title.gmt"
printf 'тек  Свой сценарий.\n' | iconv -t CP1251 > "$home/.local/share/vkr/scenaries/Свой/script.txt"
as_user "$root/usr/games/vkr-walk" "$home/.local/share/vkr/scenaries/Свой" < /dev/null > "$work/own"
grep -q '^message: Версия загружаемого сценария v1.0, а версия программы v1.1' "$work/own" ||
  fail "the options of ~/.config/vkr were not read: $(cat "$work/own")"
grep -q '^narration: Свой сценарий.$' "$work/own" || fail "the user's scenario did not play"

step "the demo zipped on Windows, into the user's scenaries"
# Every name in Windows-1251 bytes, as an archiver on Windows packs them.
cp1251() { printf '%s' "$1" | iconv -t CP1251; }
windows=$work/windows/$(cp1251 Маяк)
(cd "$root/usr/share/vkr/scenaries/Маяк" && find . -type f | sed 's|^\./||') |
  while IFS= read -r file; do
    mkdir -p "$(dirname "$windows/$(cp1251 "$file")")"
    cp "$root/usr/share/vkr/scenaries/Маяк/$file" "$windows/$(cp1251 "$file")"
  done
zip=$home/.local/share/vkr/scenaries/$(cp1251 "Маяк в архиве").zip
(cd "$work/windows" && LC_ALL=C zip -q -r -X "$zip" .)
echo "$(unzip -Z1 "$zip" | wc -l) entries, the scenario's folder named $(unzip -Z1 "$zip" | head -1 | tr -d '\n' | od -An -tx1 | tr -d ' ')"

step "the player under Xvfb: a folder given to it, its title file opened, an archive, its options"
mkdir -p "$work/not a scenario"
[ -n "${DISPLAY:-}" ] || fail "no X display: run the test under tests/isolated.sh --display"
"${desktop[@]}" "$source/tests/package/desktop.sh" \
  "$root/usr/games/vkr" "$root/usr/share/vkr/scenaries/Маяк" "$work/not a scenario" "$home" \
  "$zip" ||
  fail "the player on the desktop"

step "the archive unpacked read-only into ~/.cache/vkr"
unpacked=("$home"/.cache/vkr/archives/*/tree)
[ -d "${unpacked[0]}" ] || fail "no archive unpacked under ~/.cache/vkr/archives"
[ -f "${unpacked[0]}/Маяк в архиве/Маяк/title.gmt" ] ||
  fail "the names were not read as Windows-1251: $(cd "${unpacked[0]}" && find . | head -3)"
writable=$(find "${unpacked[0]}" -perm /222 | head -3)
[ -z "$writable" ] || fail "unpacked, but writable: $writable"
echo "$(basename "$(dirname "${unpacked[0]}")"): $(find "${unpacked[0]}" -type f | wc -l) files, none writable"

step "nothing written outside ~/.local/share/vkr, ~/.config/vkr and ~/.cache/vkr"
find "$root" -printf '%p %s %T@\n' | sort > "$work/root-after"
diff -q "$work/root-before" "$work/root-after" > /dev/null || fail "the installed tree changed"
outside=$(cd "$home" && find . -mindepth 1 \
  -not -path ./.local -not -path ./.local/share -not -path './.local/share/vkr*' \
  -not -path ./.config -not -path './.config/vkr*' -not -path ./.cache -not -path './.cache/vkr*')
[ -z "$outside" ] || fail "written outside the user's vkr folders: $outside"
(cd "$home" && find . -type f -not -path './.cache/*' | sort)

step "as root, with the installed tree writable: still nothing written under it"
chmod -R u+w "$root"
find "$root" -printf '%p %s %T@\n' | sort > "$work/root-before"
[ "$(id -u)" -eq 0 ] || echo "(not root: the tree is only writable for its owner)"
status=0
as_user "$root/usr/games/vkr-walk" "$root/usr/share/vkr/scenaries/Маяк" \
  "$source/tests/scenarios/demo_walkthrough/acts" > /dev/null || status=$?
find "$root" -printf '%p %s %T@\n' | sort > "$work/root-after"
diff "$work/root-before" "$work/root-after" >&2 || fail "a play wrote under the installed prefix"
echo "package test passed"
