#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the player and starts it: the launcher lists the demo scenarios.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/vkr
