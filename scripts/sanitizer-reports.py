#!/usr/bin/env python3
"""Sorts the sanitizer reports in a log: one line per report,
    ours <kind>: <first frame in the project's sources> | <top frames>
    juce <kind>: <top frames>
"ours" when a frame of the report lies in the project's own sources (framework/, gui/, product/,
dsp/ of the source tree), "juce" when none does (JUCE, the system's libraries). A data race is ours
when one of the racing accesses is made by the project's code (the top frame of its stack); a race
on JUCE's own fields, reached through a call of ours further down, is JUCE's.
    usage: sanitizer-reports.py <log> <source root>"""
import re
import sys

log_path, root = sys.argv[1], sys.argv[2].rstrip("/")
# A build through ccache with a base folder names the sources relative to the build folder
# ("../dsp/core/FilterDesign.h"), any other by their full path.
own = re.compile(r"(?:" + re.escape(root) + r"/|(?<![\w./-])(?:\.\./)+)((?:framework|gui|product|dsp)/\S+)")
start = re.compile(r"(WARNING: ThreadSanitizer: .*|ERROR: AddressSanitizer: .*|ERROR: LeakSanitizer: .*|"
                   r"runtime error: .*|ThreadSanitizer: .*)")
access = re.compile(r"\s+(Previous )?(atomic )?(read|write|Read|Write|Atomic \w+)\b.* of size \d+ at ")
frame = re.compile(r"^\s*#\d+ (?:0x[0-9a-f]+ in )?(.+?) (/\S+|(?:\.\./)+\S+|\(\S+\))")

reports = []
with open(log_path, errors="replace") as f:
    current = None
    for line in f:
        m = start.search(line)
        if m and not line.startswith("SUMMARY"):
            current = {"kind": re.sub(r"\(pid=\d+\)|0x[0-9a-f]+", "", m.group(1)).strip(), "frames": [], "own": None,
                       "race": "ThreadSanitizer" in m.group(1), "access": False}
            reports.append(current)
            continue
        if current is None:
            continue
        if line.startswith("=================="):
            current = None
            continue
        if current["race"]:
            if access.match(line):
                current["access"] = True
                continue
            if re.match(r"\s+#[1-9]|  \S", line):
                current["access"] = False
        fm = frame.match(line)
        if fm:
            function = re.sub(r"\(.*", "", fm.group(1))
            current["frames"].append(function)
            source = own.search(fm.group(2))
            if current["own"] is None and source and (not current["race"] or current["access"]):
                current["own"] = function + " " + source.group(1)

for r in reports:
    top = " < ".join(r["frames"][:3])
    if r["own"]:
        print(f"ours {r['kind']}: {r['own']} | {top}")
    else:
        print(f"juce {r['kind']}: {top}")
