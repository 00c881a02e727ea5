#!/usr/bin/env bash
# Builds the player and starts it: the launcher lists the demo scenarios.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/vkr
