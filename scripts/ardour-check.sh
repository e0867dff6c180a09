#!/usr/bin/env bash
# Runs the plug-in in a host none of us wrote: Ardour's headless Lua session loads the VST3 and
# the LV2 from the given folders, records the dummy backend's generator on two tracks, plays it
# back with the plug-in on one of them and exports (see scripts/ardour/export-with-plugin.lua):
#   - the processed track with the factory preset: finite, not silent, not over full scale;
#   - with the plug-in made transparent through its parameters, the processed track minus the
#     unprocessed one: below -80 dBFS, which holds only when Ardour lines the plug-in's track up
#     with the other by exactly the latency the plug-in reports (which must not be zero).
# The exported files are judged, not Ardour's exit status: its Lua tool sometimes aborts in its
# own teardown after a complete export. A session that crashes is tried again, unless the core
# file's backtrace (scripts/crash-report.sh) has a frame of the plug-in on the crashing thread:
# that fails the check at once.
#   usage: ardour-check.sh <folder with QVZ Vantel.vst3> <folder with QVZ Vantel.lv2> [preset] [out dir]
#   Relative folders are taken from the caller's working folder; the out dir is made when missing.
#   ARDOUR_CHECK_TYPES     sessions to run (default "VST3 LV2"; "none" runs the session without
#                          the plug-in, to count Ardour's own crashes)
#   ARDOUR_CHECK_ATTEMPTS  attempts per session (default 6)
# Exit status: 0 passed, 1 failed, 2 Ardour or sox missing.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Every folder is made absolute at once: Ardour's session runs in a folder of its own, where a
# relative export folder would point elsewhere than where the exports are looked for.
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
vst3_dir="$(absolute "$1")"
lv2_dir="$(absolute "$2")"
preset="${3:-Default}"
out_dir="$(absolute "${4:-$PWD}")"
seconds=2
# Ardour's VST3 scanner takes well under a second; it is ended after this long (seconds), and
# killed when still running this much later.
scan_limit=60
scan_grace=10
# Largest peak of the null export that still counts as silence (dBFS).
null_limit=-80

for tool in ardour7-lua sox; do
    command -v "$tool" >/dev/null || { echo "ardour-check: $tool is missing (scripts/setup.sh installs it); the check is skipped"; exit 2; }
done

for bundle in "$vst3_dir/QVZ Vantel.vst3" "$lv2_dir/QVZ Vantel.lv2"; do
    [ -d "$bundle" ] || { echo "ardour-check: $bundle is missing"; exit 1; }
done

# Ardour's own programs and libraries lie where its Lua wrapper starts them from.
ardour_lib="$(sed -n 's|^exec \(/[^ ]*\)/luasession.*|\1|p' "$(command -v ardour7-lua)")"
if [ ! -x "$ardour_lib/luasession" ]; then
    ardour_lib="$(dirname "$(dpkg -L ardour 2>/dev/null | grep '/luasession$' | head -1)")"
fi
[ -x "$ardour_lib/luasession" ] || { echo "ardour-check: Ardour's luasession not found; the check is skipped"; exit 2; }

# Ardour writes its plug-in cache and configuration below HOME: keep it out of the user's.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CACHE_HOME="$scratch/.cache" XDG_CONFIG_HOME="$scratch/.config"
export VST3_PATH="$vst3_dir" LV2_PATH="$lv2_dir"
mkdir -p "$out_dir" "$scratch/.vst3" "$scratch/.lv2" "$XDG_CONFIG_HOME/ardour7/export"
# Ardour's session looks in the user's default plug-in folders.
ln -s "$vst3_dir/QVZ Vantel.vst3" "$scratch/.vst3/"
ln -s "$lv2_dir/QVZ Vantel.lv2" "$scratch/.lv2/"
# Ardour reads user export presets from its configuration folder.
cp "$root/scripts/ardour/float-wav.preset" "$XDG_CONFIG_HOME/ardour7/export/"
export_preset="$(sed -n 's/.*<ExportPreset id="\([^"]*\)".*/\1/p' "$root/scripts/ardour/float-wav.preset")"

# The Lua session sees VST3 plug-ins only through Ardour's scan cache, which the scanner writes
# below XDG_CACHE_HOME; a scanner that hangs after writing it is ended and the cache used.
"$root/scripts/ardour/vst3-scan.sh" "$scan_limit" "$scan_grace" "$XDG_CACHE_HOME/ardour7/vst" \
    "$scratch/.vst3/QVZ Vantel.vst3" \
    env LD_LIBRARY_PATH="$ardour_lib" "$ardour_lib/ardour-vst3-scanner" "$scratch/.vst3/QVZ Vantel.vst3" || exit 1

# stat <file> <row>: one "Overall" column of sox's statistics.
stat() { sox "$1" -n stats 2>&1 | awk -v row="$2" 'index($0, row) == 1 { print $(NF - 2) }'; }

# judge_crash <type> <attempt> <core>: prints whose crash it was, from the crashing thread's
# backtrace; sets `verdict` when it was the plug-in's, and keeps the report beside the exports.
judge_crash() {
    local report="$out_dir/ardour-crash-$(echo "$1" | tr '[:upper:]' '[:lower:]')-$2.txt"
    "$root/scripts/crash-report.sh" "$ardour_lib/luasession" "$3" 'QVZ Vantel\.(vst3|lv2)/' >"$report" 2>&1
    local whose
    whose="$(sed -n 's/^verdict: //p' "$report")"
    echo "$1 attempt $2: Ardour crashed ($(grep -m1 'terminated with signal' "$report" | sed 's/.*terminated with //'));" \
         "the crashing thread is ${whose:-unknown}'s (backtrace in $report)"
    if [ "$whose" = ours ]; then
        verdict="crash in the plug-in"
        sed -n '/^@@crashing-thread/,/^@@binaries/p' "$report" | head -40 | sed 's/^/    /'
    fi
}

# check <type> <attempt>: one Ardour session; prints one line and sets `verdict`.
check() {
    local type="$1" attempt="$2"
    local stem="ardour-$(echo "$type" | tr '[:upper:]' '[:lower:]')"
    local level="$out_dir/$stem-level.wav" null="$out_dir/$stem-null.wav" log="$scratch/$type-$attempt.log"
    local run="$scratch/run-$type-$attempt"
    verdict=""
    rm -rf "$level" "$null" "$scratch/session-$type"
    mkdir -p "$run"
    # The kernel writes a crashed process's core file as "core" into its working folder.
    (
        cd "$run" && ulimit -c unlimited
        VANTEL_SESSION_DIR="$scratch/session-$type" VANTEL_EXPORT_DIR="$out_dir" VANTEL_EXPORT_NAME="$stem" \
        VANTEL_EXPORT_PRESET="$export_preset" VANTEL_PLUGIN="QVZ Vantel" VANTEL_TYPE="$type" \
        VANTEL_PRESET="$preset" VANTEL_SECONDS="$seconds" VANTEL_INPUT="Pink Noise" \
            timeout 300 ardour7-lua "$root/scripts/ardour/export-with-plugin.lua"
    ) >"$log" 2>&1
    local lua_status=$?
    if [ -f "$run/core" ]; then
        judge_crash "$type" "$attempt" "$run/core"
        rm -f "$run/core"
        [ "$verdict" = "crash in the plug-in" ] && return
    fi
    if [ ! -s "$level" ] || [ ! -s "$null" ]; then
        verdict="nothing exported"
        echo "$type attempt $attempt: Ardour exported nothing (exit $lua_status)"
        grep -av "^\[WARNING\]\|queue call-slot\|MP3" "$log" | tail -3 | sed 's/^/    /'
        return
    fi
    local latency peak level_rms null_peak
    latency="$(awk '/^plug-in/ { print $NF }' "$log")"
    peak="$(stat "$level" "Pk lev dB")"
    level_rms="$(stat "$level" "RMS lev dB")"
    null_peak="$(stat "$null" "Pk lev dB")"
    verdict="$(awk -v pk="$peak" -v lv="$level_rms" -v np="$null_peak" -v lat="$latency" -v limit="$null_limit" -v type="$type" 'BEGIN {
        if (pk == "" || lv == "" || np == "" || pk ~ /nan|inf/ || lv ~ /nan|inf/ || np ~ /nan|^inf/) { print "not finite"; exit }
        if (pk + 0 > 0.0) { print "over full scale"; exit }
        if (lv + 0 < -40.0) { print "silent"; exit }
        if (type != "none" && (lat == "" || lat + 0 <= 0)) { print "no latency reported"; exit }
        if (np != "-inf" && np + 0 > limit + 0) { print "not aligned"; exit }
        print "ok" }')"
    printf '%-4s attempt %d %s: latency %s, preset "%s": peak %s dBFS, RMS %s dBFS; transparent, minus the unprocessed track: peak %s dBFS (Ardour exit %d)\n' \
           "$type" "$attempt" "$verdict" "${latency:-?}" "$preset" "$peak" "$level_rms" "$null_peak" "$lua_status"
}

# Ardour's Lua tool is flaky on its own, also with no plug-in in the session: it may crash
# before the exports are complete, or export one track as silence. A session is tried again
# then; a fault of the plug-in fails every attempt, and a crash with the plug-in on the crashing
# thread fails the first. On a loaded machine about one attempt in eight ends before its exports
# are complete, as often with no plug-in in the session as with it, and such ends come in runs
# while the load lasts: three in a row have failed the check.
attempts="${ARDOUR_CHECK_ATTEMPTS:-6}"
status=0
for type in ${ARDOUR_CHECK_TYPES:-VST3 LV2}; do
    for attempt in $(seq 1 "$attempts"); do
        check "$type" "$attempt"
        [ "$verdict" = ok ] && break
        [ "$verdict" = "crash in the plug-in" ] && break
    done
    [ "$verdict" = ok ] || status=1
done
exit $status
