#!/usr/bin/env bash
# Times a cold build: clones the repository (a commit of it) into a scratch folder, configures it
# with the compiler cache off and builds every target, then prints the wall time and the compile
# time summed from Ninja's log, per top folder of the build (JUCE's own modules count as "juce").
#   scripts/build-time.sh [commit]       (default: HEAD; uncommitted changes are not built)
#   JOBS        parallel jobs (default: number of cores)
#   BUILD_TYPE  CMake build type (default: RelWithDebInfo)
#   KEEP=1      keep the scratch clone and its build (its folder is printed)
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
cmake -G Ninja -S "$scratch/src" -B "$scratch/build" -DCMAKE_BUILD_TYPE="$type" >/dev/null
start=$(date +%s.%N)
cmake --build "$scratch/build" -j "$jobs" >"$scratch/build.log" 2>&1 || { tail -50 "$scratch/build.log"; exit 1; }
end=$(date +%s.%N)

echo "commit $(git -C "$scratch/src" rev-parse --short HEAD), $type, $jobs jobs, compiler cache off"
printf 'wall time: %.0f s\n' "$(echo "$end - $start" | bc)"
python3 - "$scratch/build/.ninja_log" <<'EOF'
import collections, re, sys

# One line per output; the outputs of one edge share its start, end and command hash.
edges = {}
with open(sys.argv[1]) as log:
    for line in log:
        if line.startswith('#'):
            continue
        start, end, _, output, cmdhash = line.rstrip('\n').split('\t')
        edges.setdefault((start, end, cmdhash), output)

def folder(output):
    if '/vantel_juce.dir/' in output or output.startswith('juce-patched') or 'juce_' in output.split('/')[0]:
        return 'juce'
    if re.search(r'CMakeFiles/QVZVantel[^/]*\.dir/', output) and '/juce-patched/' in output or 'JuceLibraryCode' in output:
        return 'juce'
    head = output.split('/')[0]
    return 'root' if head == 'CMakeFiles' else head

compile_ms = collections.Counter()
count = collections.Counter()
other_ms = 0
for (start, end, _), output in edges.items():
    ms = int(end) - int(start)
    if output.endswith('.o') or output.endswith('.gch') or output.endswith('.pch'):
        compile_ms[folder(output)] += ms
        count[folder(output)] += 1
    else:
        other_ms += ms
total = sum(compile_ms.values())
print(f'summed compile time: {total / 1000:.0f} s in {sum(count.values())} steps')
for name, ms in compile_ms.most_common():
    print(f'  {name:<12} {ms / 1000:7.0f} s  {100 * ms / total:5.1f} %  ({count[name]} steps)')
print(f'links and other steps: {other_ms / 1000:.0f} s')
EOF
[ "${KEEP:-0}" = 1 ] && echo "kept: $scratch"
exit 0
