#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Screenshots of the launcher, the title window and the game window during
# play, for the README: the real player driven under Xvfb, at zoom 1 and 2.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
mkdir -p docs/screenshots/2x
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" scripts/drive-demo.sh build/vkr docs/screenshots
SDL_AUDIODRIVER=dummy VKR_ZOOM=2 xvfb-run -a -s "-screen 0 1920x1080x24" \
  scripts/drive-demo.sh build/vkr docs/screenshots/2x
