#!/usr/bin/env bash
# Builds the player and plays the demo scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/vkr-walk "build/scenaries/Маяк"
