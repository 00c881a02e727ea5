#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the demo scenarios' texts into scenaries/ as the player reads them.

The sources in texts/<folder>/ are UTF-8 with LF line ends, so they can be
edited with any editor; the player wants Windows-1251 with CR LF. Every
file of a source folder goes to scenaries/<folder>/ under the same name.

A line with trailing blanks is refused: in a colour, a label or a number
field they change the meaning of the line, and nowhere are they needed.

Usage: texts.py [--listing FILE]
  --listing FILE  print the script lines of texts/<folder>/FILE with the
                  numbers that "ивт" counts (empty and comment lines are
                  not counted) instead of writing anything.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "texts")
TARGET = os.path.normpath(os.path.join(HERE, "..", "..", "scenaries"))


def is_kept(line):
    """The script loader drops empty lines and the two kinds of comment."""
    return line != "" and line[:3] not in ("///", "ком")


def read_source(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if text.endswith("\n"):
        text = text[:-1]
    lines = text.split("\n")
    for number, line in enumerate(lines, 1):
        if line != line.rstrip(" \t") or "\t" in line or "\r" in line:
            sys.exit(f"{path}:{number}: trailing blanks, a tab or a CR")
        try:
            line.encode("cp1251")
        except UnicodeEncodeError as error:
            sys.exit(f"{path}:{number}: not in Windows-1251: {error.object[error.start:error.end]!r}")
    return lines


def listing(name):
    for folder in sorted(os.listdir(SOURCES)):
        path = os.path.join(SOURCES, folder, name)
        if os.path.isfile(path):
            kept = 0
            for line in read_source(path):
                if is_kept(line):
                    kept += 1
                    print(f"{kept:03d} {line}")
            return
    sys.exit(f"no {name} in {SOURCES}")


def write_all():
    for folder in sorted(os.listdir(SOURCES)):
        source_dir = os.path.join(SOURCES, folder)
        target_dir = os.path.join(TARGET, folder)
        os.makedirs(target_dir, exist_ok=True)
        for name in sorted(os.listdir(source_dir)):
            lines = read_source(os.path.join(source_dir, name))
            data = "".join(line + "\r\n" for line in lines).encode("cp1251")
            with open(os.path.join(target_dir, name), "wb") as f:
                f.write(data)
            print(f"scenaries/{folder}/{name}: {len(lines)} lines")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--listing":
        listing(sys.argv[2])
    elif len(sys.argv) == 1:
        write_all()
    else:
        sys.exit(__doc__)
