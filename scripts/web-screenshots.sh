#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The web player's screenshots in the README (docs/screenshots/web-*.png),
# made from the real page on the exported demo in headless Chromium.
#   scripts/web-screenshots.sh [BUILD_FOLDER] [WEB_BUILD_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
engine=$(realpath "${2:-$here/build-web}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/scripts/install-deps.sh"
"$build/vkr-export" --web "$here/scenaries/Маяк" "$work/site" --engine "$engine" --page "$here/web" 2>/dev/null
node "$here/bench/web/screenshots.cjs" "$work/site" "$here/docs/screenshots"
