# SPDX-License-Identifier: GPL-2.0-or-later
# The parts every golden test shares; sourced by the runners.

# Copies case folder $1 to work folder $2, converting the scenario texts
# (*.gmt and *.txt under scenaries/) from UTF-8 to Windows-1251, except the
# files that the case's "utf8" lists (paths relative to the case folder), which
# stay as authors on Linux write them. A case with a file "cp1251-names" also
# gets every name under scenaries/ in Windows-1251 bytes, as an archive made
# on Windows unpacks; with VKR_NAMES_AS_UTF8=1 its names stay UTF-8, as the
# web player's export gives them, for a player whose file system knows no
# other names. What the case links to is copied in.
prepare_case() {
  rm -rf "$2"
  mkdir -p "$2"
  cp -r "$1"/. "$2"/
  local kept=()
  [ -f "$1/utf8" ] && mapfile -t kept < "$1/utf8"
  while IFS= read -r -d '' file; do
    local relative=${file#"$2"/} name
    for name in "${kept[@]}"; do
      [ "$relative" = "$name" ] && continue 2
    done
    iconv -f UTF-8 -t CP1251 "$file" > "$file.cp1251"
    mv "$file.cp1251" "$file"
  done < <(find "$2/scenaries" -type f \( -name '*.gmt' -o -name '*.txt' \) -print0)
  copy_linked "$2"
  if [ -f "$1/cp1251-names" ] && [ "${VKR_NAMES_AS_UTF8:-0}" != 1 ]; then
    encode_names "$2/scenaries"
  fi
}

# Replaces each symbolic link of work folder $1 by a copy of what it leads
# to (the demo's files, for the cases that play it; the links are written
# for the work folders of the build tree): the player reads nothing from
# outside a scenario's folder.
copy_linked() {
  local link target
  while IFS= read -r -d '' link; do
    target=$(realpath "$link")
    rm "$link"
    cp -r "$target" "$link"
  done < <(find "$1" -type l -print0)
}

# Renames everything below folder $1 to the Windows-1251 bytes of its name,
# the deepest first.
encode_names() {
  local path name encoded
  while IFS= read -r -d '' path; do
    name=$(basename "$path")
    encoded=$(printf '%s' "$name" | iconv -f UTF-8 -t CP1251)
    if [ "$encoded" != "$name" ]; then mv "$path" "$(dirname "$path")/$encoded"; fi
  done < <(find "$1" -mindepth 1 -depth -print0)
}

# Compares output file $2 with the case's expected file $1, or, with
# REBASELINE=1, rewrites the expected file.
compare_with_expected() {
  if [ "${REBASELINE:-0}" = 1 ]; then
    cp "$2" "$1"
    return 0
  fi
  if ! diff -u "$1" "$2"; then
    echo "Output differs from $1 (REBASELINE=1 rewrites it)." >&2
    return 1
  fi
}
