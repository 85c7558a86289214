#!/usr/bin/env python3
"""Puts the sources of one program into unity batches that compile.

usage: tools/unity_batches.py CTAGS LIST OUT [SIZE]

LIST holds the program's .cpp files, one a line, in build order. A unity batch
compiles several of them as one file, so two files that both define a name
only their own file sees (in an unnamed namespace, static, a type or constant
of the .cpp, a macro) cannot share a batch. The names each file defines are
read with universal-ctags; each file then joins the first batch, in order,
that holds fewer than SIZE files (8 by default) and none of its names, or
starts a new one. OUT receives one line "<batch> <file>" per file.

The same sources give the same batches, so that running this again after an
edit that adds no such name leaves the batches, and what they compiled, as
they were.
"""
import json
import subprocess
import sys

# gtest's test macros read to ctags as functions; their names are the test's.
NOT_NAMES = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "INSTANTIATE_TEST_SUITE_P",
             "REGISTER_TYPED_TEST_SUITE_P", "BENCHMARK", "BENCHMARK_MAIN", "Q_OBJECT"}
TYPE_KINDS = {"class", "struct", "union", "enum", "typedef", "alias"}


def unnamed(part):
    return part.startswith("__anon")


def key_of(tag):
    """The name under which a definition of a .cpp file can meet another
    file's in one batch, or None when it cannot."""
    kind = tag.get("kind")
    name = tag.get("name", "")
    if not name or name in NOT_NAMES or unnamed(name):
        return None
    if kind == "macro":
        return "#" + name
    scope = tag.get("scope", "")
    scope_kind = tag.get("scopeKind")
    parts = scope.split("::") if scope else []
    named = "::".join(p for p in parts if not unnamed(p))
    in_unnamed = any(unnamed(p) for p in parts)
    if kind == "enumerator" and scope_kind == "enum":
        # An unscoped enum's values stand beside the enum itself.
        if in_unnamed:
            return "::".join(named.split("::")[:-1] + [name]).lstrip(":")
        return None
    if scope_kind not in (None, "namespace"):
        return None  # a member, a local
    if kind in TYPE_KINDS or kind == "variable":
        # Types and variables of a .cpp are its own (a second definition
        # elsewhere would break the link already, or the one-definition rule).
        return (named + "::" if named else "") + name
    if kind in ("function", "prototype") and (in_unnamed or tag.get("file")):
        return (named + "::" if named else "") + name
    return None


def names_of(ctags, files):
    out = subprocess.run([ctags, "--output-format=json", "--fields=+sZKF", "--extras=+F", "--languages=C++",
                          "--map-C++=+.cpp", "-o", "-"] + files,
                         capture_output=True, text=True, check=True).stdout
    names = {f: set() for f in files}
    for line in out.splitlines():
        try:
            tag = json.loads(line)
        except ValueError:
            continue
        if tag.get("_type") != "tag" or tag.get("path") not in names:
            continue
        key = key_of(tag)
        if key:
            names[tag["path"]].add(key)
    return names


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    ctags, list_path, out_path = sys.argv[1:4]
    size = int(sys.argv[4]) if len(sys.argv) > 4 else 8
    with open(list_path, encoding="utf-8") as f:
        files = [l.strip() for l in f if l.strip()]
    names = names_of(ctags, files)
    batches = []  # [files, names]
    lines = []
    for f in files:
        for number, (members, taken) in enumerate(batches):
            if len(members) < size and not (names[f] & taken):
                break
        else:
            batches.append(([], set()))
            number = len(batches) - 1
        batches[number][0].append(f)
        batches[number][1].update(names[f])
        lines.append(f"{number} {f}\n")
    with open(out_path, "w", encoding="utf-8") as f:
        f.writelines(lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())
