#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The web player in headless Chromium (browser_test.cjs) on the demo as
# vkr-export --web publishes it: one scenario (its title window first) and
# both (the launcher first); first, that the page's script is the bundle of
# its sources.
#   run_browser.sh VKR_EXPORT ENGINE_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
tool=$1
engine=$2
source=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
"$source/scripts/bundle-page.sh" "$work/player.js"
if ! cmp -s "$work/player.js" "$source/web/player.js"; then
  echo "web/player.js is not the bundle of web/src: run scripts/bundle-page.sh" >&2
  exit 1
fi
for site in one:scenaries/Маяк all:scenaries; do
  "$tool" --web "$source/${site#*:}" "$work/${site%%:*}" --engine "$engine" --page "$source/web" \
    2> "$work/export.log" || { cat "$work/export.log" >&2; exit 1; }
done
exec node "$source/tests/web/browser_test.cjs" "$work/one" "$work/all" "$source" \
  "$(dirname "$tool")/vkr-walk" "$work/run"
