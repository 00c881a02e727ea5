#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a source file does not name its licence: the line
# "SPDX-License-Identifier: GPL-2.0-or-later" as a comment on its first line,
# or on its second after a "#!" line. Source files are the C++ and
# JavaScript files, the shell and Python scripts (and any file starting with
# "#!"), and the CMake files; the test fixtures and the fuzz corpora are data,
# and the synthesizer the web player ships (web/sf) is another project's
# build, under the licence in the file beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files() { git ls-files -z --cached --others --exclude-standard; }
else
  files() { find . -path ./.git -prune -o -path './build*' -prune -o -type f -printf '%P\0'; }
fi

is_source() {
  case $1 in
    tests/scenarios/* | tests/check/*/* | tests/coverage/*/* | tests/explore/*/* | fuzz/corpus/* | \
      fuzz/regressions/* | scenaries/* | web/sf/*) return 1 ;;
    *.cpp | *.h | *.c | *.cjs | *.js | *.mjs | *.sh | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt)
      return 0 ;;
  esac
  [ -f "$1" ] && [ "$(head -c 2 "$1")" = '#!' ]
}

status=0
while IFS= read -r -d '' file; do
  is_source "$file" || continue
  [ -f "$file" ] || continue
  if ! head -n 2 "$file" | grep -qE '^(//|#) SPDX-License-Identifier: GPL-2\.0-or-later$'; then
    echo "$file: no SPDX-License-Identifier: GPL-2.0-or-later line at its top"
    status=1
  fi
done < <(files)
exit $status
