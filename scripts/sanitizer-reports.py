#!/usr/bin/env python3
"""Sorts the sanitizer reports in a log: one line per report,
    ours <kind>: <first frame in the project's sources> | <top frames>
    juce <kind>: <top frames>
"ours" when a frame of the report lies in the project's own sources (framework/, gui/, product/,
dsp/ of the source tree), "juce" when none does (JUCE, the system's libraries).
    usage: sanitizer-reports.py <log> <source root>"""
import re
import sys

log_path, root = sys.argv[1], sys.argv[2].rstrip("/")
own = re.compile(re.escape(root) + r"/(framework|gui|product|dsp)/\S+")
start = re.compile(r"(WARNING: ThreadSanitizer: .*|ERROR: AddressSanitizer: .*|ERROR: LeakSanitizer: .*|"
                   r"runtime error: .*|ThreadSanitizer: .*)")
frame = re.compile(r"^\s*#\d+ (?:0x[0-9a-f]+ in )?(.+?) (/\S+|\(\S+\))")

reports = []
with open(log_path, errors="replace") as f:
    current = None
    for line in f:
        m = start.search(line)
        if m and not line.startswith("SUMMARY"):
            current = {"kind": re.sub(r"\(pid=\d+\)|0x[0-9a-f]+", "", m.group(1)).strip(), "frames": [], "own": None}
            reports.append(current)
            continue
        if current is None:
            continue
        if line.startswith("=================="):
            current = None
            continue
        fm = frame.match(line)
        if fm:
            function = re.sub(r"\(.*", "", fm.group(1))
            current["frames"].append(function)
            if current["own"] is None and own.search(fm.group(2)):
                current["own"] = function + " " + fm.group(2).replace(root + "/", "")

for r in reports:
    top = " < ".join(r["frames"][:3])
    if r["own"]:
        print(f"ours {r['kind']}: {r['own']} | {top}")
    else:
        print(f"juce {r['kind']}: {top}")
