#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages the build, the tests, the tools and the
# Debian package (dpkg-shlibdeps, lintian, the validators) need, and the web
# player's npm packages as web/package-lock.json pins them (no browser is
# downloaded: the tests drive Debian's Chromium).
# Idempotent: does nothing (and prints nothing) when everything is there.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-speech-dev
  qt6-declarative-dev  # Qt TextToSpeech's CMake package asks for it
  libjpeg-dev libemf2svg-dev zlib1g-dev
  libsdl2-mixer-dev libfluidsynth-dev libsndfile1-dev timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  libc++-14-dev libc++abi-14-dev googletest  # the core's build with clang and libc++
  emscripten nodejs  # the web player's engine in WebAssembly, and node to test it
  chromium  # the browser the web player's tests run in
  fonts-dejavu-core fonts-liberation2
  xvfb xauth xdotool imagemagick time strace
  at-spi2-core dbus
  # the screen reader test: Orca reads the demo, the player reads it aloud
  orca python3-pyatspi speech-dispatcher speech-dispatcher-espeak-ng
  qt6-speech-speechd-plugin
  graphviz
  neovim  # a real client of vkr-lsp in its test
  python3  # scripts/serve-web.sh serves a web export with its http.server
  dpkg-dev lintian appstream desktop-file-utils shared-mime-info libglib2.0-bin zip unzip
  libarchive-dev help2man
)

# Debian's npm, unless the node installed brings its own.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Installed again whenever the lock file is not the one installed last.
web=$(cd "$(dirname "$0")/../web" && pwd)
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json" 2>/dev/null; then
  echo "Installing the web player's npm packages"
  (cd "$web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$web/package-lock.json" "$web/node_modules/.installed-lock.json"
fi
