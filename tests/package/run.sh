#!/usr/bin/env bash
# The Debian package of a build tree, built with cpack, checked (contents,
# Depends, lintian, the desktop entry and the metainfo), unpacked into a
# scratch root made read-only, and used there as a user would: the installed
# programs run, the installed demo is played headless with the installed
# vkr-walk and saved and loaded under ~/.local/share/vkr, the options are
# read from ~/.config/vkr, the user's own scenario plays, the player opens a
# scenario folder given to it and keeps its options in ~/.config/vkr.
# Nothing may be written outside those two folders of the user.
#   run.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
# The demo's Russian file names: cpack packs them, and xdotool matches window
# names, only in a UTF-8 locale.
export LC_ALL=C.UTF-8
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d /tmp/vkr-package.XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
root=$work/root
home=$work/home

fail() { echo "package test: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/vkr_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no package built"
echo "$(basename "$deb")"

step "contents"
dpkg-deb -c "$deb" | sed -E 's/^.* \.\///; s/ -> .*//' > "$work/contents"
expected=(
  usr/bin/vkr usr/bin/vkr-walk usr/bin/vkr-check
  usr/lib/vkr/vkr usr/lib/vkr/vkr-walk usr/lib/vkr/vkr-check usr/lib/vkr/scenaries
  usr/share/vkr/scenaries/Маяк/title.gmt "usr/share/vkr/scenaries/Открытки с маяка/title.gmt"
  usr/share/applications/org.example.vkr_player.desktop
  usr/share/metainfo/org.example.vkr_player.metainfo.xml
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

step "lintian (no errors)"
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" > /dev/null 2>&1 || fail "lintian reports errors"

step "unpacked into a scratch root, read-only"
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.example.vkr_player.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.vkr_player.metainfo.xml"
chmod -R a-w "$root"
find "$root" -printf '%p %s %T@\n' | sort > "$work/root-before"

version=$("$root/usr/bin/vkr" --version)
[ "$version" = "vkr 1.1" ] || fail "vkr --version printed '$version'"
echo "vkr --version: $version"
"$root/usr/bin/vkr" --help | grep -q 'ПАПКА_СЦЕНАРИЯ' || fail "vkr --help"
"$root/usr/bin/vkr-check" "$root/usr/share/vkr/scenaries/Маяк" || fail "vkr-check on the demo"

# A user's session: a fresh home, the XDG variables at their defaults.
mkdir -p "$home"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
as_user() {
  (cd "$home" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" \
     QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" SDL_AUDIODRIVER=dummy "$@")
}

step "the installed demo played headless, saved and loaded"
status=0
as_user "$root/usr/bin/vkr-walk" "$root/usr/share/vkr/scenaries/Маяк" \
  "$source/tests/scenarios/demo_walkthrough/acts" > "$work/transcript" || status=$?
echo "exit: $status" >> "$work/transcript"
diff -u "$source/tests/scenarios/demo_walkthrough/expected" "$work/transcript" ||
  fail "the installed demo plays otherwise than its golden walkthrough"
saves=$home/.local/share/vkr/saves/Маяк
[ -f "$saves/sv1.gms" ] && [ -f "$saves/info.gmt" ] || fail "no save under $saves"
echo "saved: $(cd "$home" && ls .local/share/vkr/saves/Маяк/* | tr '\n' ' ')"

step "the options from ~/.config/vkr, the user's own scenario"
mkdir -p "$home/.config/vkr" "$home/.local/share/vkr/scenaries/Свой"
printf '[config]\r\nvalidatevers=1\r\n' > "$home/.config/vkr/config.ini"
printf 'Свой\nclRed\n1.0\nclBlue\nА\nБ\nВ\nclSilver\nscript.txt\n0\n0\n1.0\n' |
  iconv -t CP1251 > "$home/.local/share/vkr/scenaries/Свой/title.gmt"
printf 'тек  Свой сценарий.\n' | iconv -t CP1251 > "$home/.local/share/vkr/scenaries/Свой/script.txt"
as_user "$root/usr/bin/vkr-walk" "$home/.local/share/vkr/scenaries/Свой" < /dev/null > "$work/own"
grep -q '^message: Версия загружаемого сценария v1.0, а версия программы v1.1' "$work/own" ||
  fail "the options of ~/.config/vkr were not read: $(cat "$work/own")"
grep -q '^narration: Свой сценарий.$' "$work/own" || fail "the user's scenario did not play"

step "the player under Xvfb: a folder given to it, its options"
mkdir -p "$work/not a scenario"
[ -n "${DISPLAY:-}" ] || fail "no X display: run the test under tests/isolated.sh --display"
"$source/tests/package/desktop.sh" \
  "$root/usr/bin/vkr" "$root/usr/share/vkr/scenaries/Маяк" "$work/not a scenario" "$home" ||
  fail "the player on the desktop"

step "nothing written outside ~/.local/share/vkr and ~/.config/vkr"
find "$root" -printf '%p %s %T@\n' | sort > "$work/root-after"
diff -q "$work/root-before" "$work/root-after" > /dev/null || fail "the installed tree changed"
outside=$(cd "$home" && find . -mindepth 1 \
  -not -path ./.local -not -path ./.local/share -not -path './.local/share/vkr*' \
  -not -path ./.config -not -path './.config/vkr*')
[ -z "$outside" ] || fail "written outside the user's vkr folders: $outside"
(cd "$home" && find . -type f | sort)
echo "package test passed"
