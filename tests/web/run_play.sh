#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The web engine played by a person in real time (play_mode.cjs), on the
# fixture in play/ with its texts in Windows-1251.
#   run_play.sh ENGINE_JS WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../golden_case.sh"
prepare_case "$here/play" "$2"
exec node "$here/play_mode.cjs" "$1" "$2/scenaries"
