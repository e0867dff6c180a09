#!/usr/bin/env python3
"""Check that no wide-kernel object can lend its code to the baseline.

The wide kernels live in their own files ("...Avx2.cpp"), compiled for a wider instruction set
and called only after the processor has been asked. An inline function or template that such a
file emits out of line is a weak definition, and so is the baseline files' copy of the same
function: the linker keeps one of them for every caller. If it keeps the wide copy, baseline code
runs wide instructions on a processor without them and dies of an illegal instruction. So a weak
function defined by a wide object must be one that no other object defines. (Calls from other
objects to a wide object's own entry points are the dispatch itself and are fine.)

    check-wide-symbols.py [--wide REGEX] [--nm NM] ARCHIVE_OR_OBJECT...

Prints each shared symbol with the objects involved and exits 1 if there is any.
"""

import argparse
import re
import subprocess
import sys
from collections import defaultdict


def symbols_by_object(nm, paths):
    """{object: [(symbol, type)]} for every member of every archive or object given."""
    table = defaultdict(list)
    for path in paths:
        out = subprocess.run([nm, "-A", "-P", path], check=True, capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            # "lib.a[Member.cpp.o]: name T value size", or "Object.o: name U" for undefined ones.
            head, sep, rest = line.partition(": ")
            fields = rest.split()
            if not sep or len(fields) < 2:
                continue
            table[head].append((fields[0], fields[1]))
    return table


def shared_wide_functions(table, wide):
    """[(symbol, wide objects, other objects)] for weak functions defined both wide and not."""
    wide_defs = defaultdict(set)
    others = defaultdict(set)
    for obj, syms in table.items():
        is_wide = wide.search(obj) is not None
        for name, kind in syms:
            if is_wide and kind == "W":
                wide_defs[name].add(obj)
            elif not is_wide and kind not in ("U", "w", "v"):
                others[name].add(obj)
    return [(name, sorted(wide_defs[name]), sorted(others[name]))
            for name in sorted(wide_defs) if name in others]


def demangle(name):
    try:
        return subprocess.run(["c++filt", name], check=True, capture_output=True,
                              text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return name


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--wide", default=r"Avx2\.cpp", help="pattern naming wide objects")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()

    table = symbols_by_object(args.nm, args.paths)
    wide = re.compile(args.wide)
    if not any(wide.search(obj) for obj in table):
        print(f"no object matches {args.wide!r}: nothing was checked")
        return 1

    faults = shared_wide_functions(table, wide)
    for name, wide_objs, other_objs in faults:
        print(f"{demangle(name)}: defined weak by {', '.join(wide_objs)}; "
              f"also in {', '.join(other_objs)}")
    if faults:
        print(f"{len(faults)} function(s) a baseline caller may take from a wide object")
        return 1
    print("no wide object shares a function with the baseline")
    return 0


if __name__ == "__main__":
    sys.exit(main())
