#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Bundles the web player's modules (web/src/) into the one script the page
# loads, web/player.js, minified: the page stays small for the network.
# Run it after changing web/src/; the browser tests fail while player.js is
# not the bundle of the sources.
#   scripts/bundle-page.sh [OUT_FILE]     (web/player.js unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
exec web/node_modules/.bin/esbuild web/src/main.js --bundle --minify --format=esm \
  --target=es2020 --legal-comments=none --log-level=warning \
  '--banner:js=// SPDX-License-Identifier: GPL-2.0-or-later' --outfile="${1:-web/player.js}"
