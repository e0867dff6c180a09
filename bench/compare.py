#!/usr/bin/env python3
"""Runs two builds of a Google Benchmark binary in turn on one pinned core and prints their
multiples of real time side by side as a Markdown table: the best of the runs for each, and the
ratio after / before. Running them interleaved in one session keeps the machine's state the
same for both, which single runs on a shared machine do not.

    bench/compare.py --before OLD/vantel_bench --after NEW/vantel_bench \
        --filter 'BM_Engine(Stereo|Mono)' --runs 3 --core 7
"""
import argparse
import json
import subprocess
import sys


def run_once(binary, filter_, core, extra):
    command = ["taskset", "-c", str(core), binary, "--benchmark_filter=" + filter_,
               "--benchmark_format=json"] + extra
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        if "xRealTime" in b and not b.get("error_occurred"):
            figures[b["name"]] = (b["xRealTime"], b.get("label", ""))
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--filter", default=".")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--core", type=int, default=0)
    parser.add_argument("extra", nargs="*", help="further arguments for both binaries")
    args = parser.parse_args()

    best = {"before": {}, "after": {}}
    labels = {}
    order = []
    for _ in range(args.runs):
        for side in ("before", "after"):
            figures = run_once(getattr(args, side), args.filter, args.core, args.extra)
            for name, (value, label) in figures.items():
                if name not in order:
                    order.append(name)
                best[side][name] = max(best[side].get(name, 0.0), value)
                if side == "after":
                    labels[name] = label

    print("| bench | label (after) | before | after | ratio |")
    print("|---|---|---|---|---|")
    for name in order:
        before, after = best["before"].get(name), best["after"].get(name)
        if before is None or after is None:
            continue
        print(f"| {name} | {labels.get(name, '')} | {before:.1f} | {after:.1f} | {after / before:.2f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
