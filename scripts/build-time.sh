#!/usr/bin/env bash
# Times a cold build: clones the repository (a commit of it) into a scratch folder, configures it
# with the compiler cache off and builds every target, then prints the wall time and, per top
# folder of the build, the compile steps' time summed from Ninja's log (wall time of each step,
# which grows with the machine's load) and their processor time (user + system, recorded by
# scripts/cpu-time-launcher.sh, which load barely changes). JUCE's own module sources count as
# "juce" wherever they compile: in the JUCE library (from the root) and in the plug-in's format
# targets (under product/).
#   scripts/build-time.sh [commit]       (default: HEAD; uncommitted changes are not built)
#   JOBS        parallel jobs (default: number of cores)
#   BUILD_TYPE  CMake build type (default: RelWithDebInfo)
#   KEEP=1      keep the scratch clone and its build (its folder is printed)
#   CMAKE_ARGS  more configure options, e.g. "-DVANTEL_PRECOMPILE_HEADERS=ON"
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
commit="${1:-HEAD}"
jobs="${JOBS:-$(nproc)}"
type="${BUILD_TYPE:-RelWithDebInfo}"
"$root/scripts/setup.sh"

scratch="$(mktemp -d)"
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$scratch"' EXIT
git -C "$root" worktree add --detach -q "$scratch/src" "$commit"
trap 'git -C "$root" worktree remove --force "$scratch/src" 2>/dev/null || true; [ "${KEEP:-0}" = 1 ] || rm -rf "$scratch"' EXIT

export CCACHE_DISABLE=1
export VANTEL_CPU_LOG="$scratch/cpu-times.txt"
: >"$VANTEL_CPU_LOG"
launcher="$root/scripts/cpu-time-launcher.sh"
cmake -G Ninja -S "$scratch/src" -B "$scratch/build" -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" ${CMAKE_ARGS:-} >/dev/null
start=$(date +%s.%N)
cmake --build "$scratch/build" -j "$jobs" >"$scratch/build.log" 2>&1 || { tail -50 "$scratch/build.log"; exit 1; }
end=$(date +%s.%N)

echo "commit $(git -C "$scratch/src" rev-parse --short HEAD), $type, $jobs jobs, compiler cache off ${CMAKE_ARGS:-}"
printf 'wall time: %.0f s\n' "$(echo "$end - $start" | bc)"
printf 'compiler warnings: %s\n' "$(grep -c 'warning:' "$scratch/build.log" || true)"
python3 - "$scratch/build/.ninja_log" "$VANTEL_CPU_LOG" <<'PY'
import collections, re, sys

COMPILED = ('.o', '.gch', '.pch')

def folder(output):
    # An object is named after its target's folder and its source's path below the target.
    if re.search(r'\.dir/(.*/)?(juce-patched|juce/modules)/', output):
        return 'juce'
    head = output.split('/')[0]
    return 'root' if head == 'CMakeFiles' else head

# Ninja's log: one line per output; the outputs of one edge share its start, end and command hash.
edges = {}
with open(sys.argv[1]) as log:
    for line in log:
        if line.startswith('#'):
            continue
        start, end, _, output, cmdhash = line.rstrip('\n').split('\t')
        edges.setdefault((start, end, cmdhash), output)

wall_ms = collections.Counter()
count = collections.Counter()
other_ms = 0
for (start, end, _), output in edges.items():
    ms = int(end) - int(start)
    if output.endswith(COMPILED):
        wall_ms[folder(output)] += ms
        count[folder(output)] += 1
    else:
        other_ms += ms

cpu = collections.Counter()
with open(sys.argv[2]) as log:
    for line in log:
        seconds, _, output = line.rstrip('\n').partition('\t')
        if output.endswith(COMPILED):
            cpu[folder(output)] += float(seconds)

wall_total = sum(wall_ms.values()) / 1000
cpu_total = sum(cpu.values())
print(f'compile steps: {sum(count.values())}, summed wall time {wall_total:.0f} s, '
      f'processor time {cpu_total:.0f} s')
print(f'  {"folder":<12} {"wall":>7} {"share":>6}  {"processor":>9} {"share":>6}  steps')
for name, ms in wall_ms.most_common():
    print(f'  {name:<12} {ms / 1000:6.0f} s {100 * ms / 1000 / wall_total:5.1f} %  '
          f'{cpu[name]:8.0f} s {100 * cpu[name] / max(cpu_total, 1e-9):5.1f} %  {count[name]}')
print(f'links and other steps (wall): {other_ms / 1000:.0f} s')
PY
[ "${KEEP:-0}" = 1 ] && echo "kept: $scratch"
exit 0
