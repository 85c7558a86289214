#!/usr/bin/env python3
"""Checks that the folders under src/ include one another only downwards.

usage: tools/folder_check.py [SRC]      (SRC defaults to the src/ beside this tool)

The folders stand on floors, listed below from the ground up. A file may include
headers of its own folder and of folders on lower floors; an include of a folder
on its own floor or a higher one is an error, and so is a folder under SRC that
has no floor yet (it has to be given one here). Since every include points down,
no two folders can include each other, directly or round a longer circle.

Prints every wrong include with its file and line, and ends with status 1 when
there is one; prints one line and ends with 0 when the folders keep the rule.
"""
import os
import re
import sys

# From the ground up. Folders on the same floor do not include each other.
FLOORS = [
    ["platform"],                          # our layer over Qt: forms, controls, files, printer
    ["store"],                             # the tables and data files (QtCore only)
    ["common"],                            # what the windows share
    ["register", "totals", "settings"],    # function windows that stand on common alone
    ["printing"],                          # the list prints use the item list's columns
    ["category", "lists", "plans"],        # windows that print lists or pick items
    ["ledger"],                            # the ledger reads the category and place lists
    ["shell"],                             # the main window, its menus, start and end
    ["app"],                               # main()
]

# An include names a header by its path under src/ ("store/state.h", also in
# angle brackets) or by a path from the including file's own folder
# ("../shell/main_window.h"): either way the folder it reaches is what counts.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".inc")


def floor_of():
    floors = {}
    for level, folders in enumerate(FLOORS):
        for folder in folders:
            floors[folder] = level
    return floors


def included_folder(src, root, header):
    """The folder under src that an include reaches, or None (a header of Qt or
    of the same folder named without a folder)."""
    if header.startswith(("./", "../")):
        path = os.path.relpath(os.path.normpath(os.path.join(root, header)), src)
    else:
        path = os.path.normpath(header)
    first, _, rest = path.partition(os.sep)
    return first if rest and first != ".." else None


def check(src):
    floors = floor_of()
    errors = []
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for folder in folders:
        if folder not in floors:
            errors.append(f"{src}/{folder}/: this folder has no floor; give it one in tools/folder_check.py")
    for folder in folders:
        if folder not in floors:
            continue
        for root, _, names in os.walk(os.path.join(src, folder)):
            for name in sorted(names):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = included_folder(src, root, m.group(1) or m.group(2))
                        if target is None or target == folder or target not in floors:
                            continue
                        if floors[target] == floors[folder]:
                            errors.append(f"{path}:{number}: {folder}/ includes {target}/, which stands "
                                          f"on the same floor: folders of one floor do not include each other")
                        elif floors[target] > floors[folder]:
                            errors.append(f"{path}:{number}: {folder}/ includes {target}/, which stands "
                                          f"above it: a folder includes only the floors below it")
    return folders, errors


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src")
    src = os.path.relpath(os.path.normpath(src))
    if not os.path.isdir(src):
        print(f"folder check: {src} is not a folder", file=sys.stderr)
        return 2
    folders, errors = check(src)
    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        print(f"folder check: {len(errors)} fault(s) against the floors of {src} "
              "(the floors are listed in tools/folder_check.py)", file=sys.stderr)
        return 1
    print(f"folder check: the {len(folders)} folders of {src} include only the floors below them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
