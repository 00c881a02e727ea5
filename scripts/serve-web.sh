#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Serves a folder that vkr-export --web wrote, to this computer only:
#   scripts/serve-web.sh OUT_DIR [PORT]     (PORT 8000 unless given)
# then open http://127.0.0.1:PORT/ in a browser; Ctrl+C stops it. Any static
# web server serves the folder as well: this one is Python's, bound to
# 127.0.0.1 so that nobody else on the network reaches it.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "Usage: scripts/serve-web.sh OUT_DIR [PORT]" >&2
  exit 2
fi
folder=$1
port=${2:-8000}
if [ ! -f "$folder/export.json" ]; then
  echo "serve-web.sh: $folder is no export (it has no export.json): write one with vkr-export --web" >&2
  exit 1
fi
echo "Serving $folder at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$folder" "$port"
