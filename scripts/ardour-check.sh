#!/usr/bin/env bash
# Runs the plug-in in a host none of us wrote: Ardour's headless Lua session loads the VST3 and
# the LV2 from the given folders, loads a factory preset and exports audio (see
# scripts/ardour/export-with-plugin.lua). The exported files are judged, not Ardour's exit
# status: its Lua tool sometimes aborts in its own teardown after a complete export.
#   usage: ardour-check.sh <folder with QVZ Vantel.vst3> <folder with QVZ Vantel.lv2> [preset] [out dir]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vst3_dir="$(cd "$1" && pwd)"
lv2_dir="$(cd "$2" && pwd)"
preset="${3:-Default}"
out_dir="${4:-$PWD}"
seconds=3

for tool in ardour7-lua sox; do
    command -v "$tool" >/dev/null || { echo "ardour-check: $tool is missing (WITH_HOSTS=1 scripts/setup.sh)"; exit 2; }
done

# Ardour writes its plug-in cache and configuration below HOME: keep it out of the user's.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CACHE_HOME="$scratch/.cache" XDG_CONFIG_HOME="$scratch/.config"
export VST3_PATH="$vst3_dir" LV2_PATH="$lv2_dir"
mkdir -p "$out_dir" "$scratch/.vst3" "$scratch/.lv2"
# Ardour's session looks in the user's default plug-in folders.
ln -s "$vst3_dir/QVZ Vantel.vst3" "$scratch/.vst3/"
ln -s "$lv2_dir/QVZ Vantel.lv2" "$scratch/.lv2/"

# The Lua session sees VST3 plug-ins only through Ardour's scan cache.
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner "$scratch/.vst3/QVZ Vantel.vst3" >/dev/null 2>&1

# stat <file> <row>: one "Overall" column of sox's statistics.
stat() { sox "$1" -n stats 2>&1 | awk -v row="$2" 'index($0, row) == 1 { print $(NF - 2) }'; }

status=0
for type in VST3 LV2; do
    stem="ardour-$(echo "$type" | tr '[:upper:]' '[:lower:]')"
    rm -f "$out_dir/$stem-level.wav" "$out_dir/$stem-null.wav"
    VANTEL_SESSION_DIR="$scratch/session-$type" VANTEL_EXPORT_DIR="$out_dir" VANTEL_EXPORT_NAME="$stem" \
    VANTEL_PLUGIN="QVZ Vantel" VANTEL_TYPE="$type" VANTEL_PRESET="$preset" VANTEL_SECONDS="$seconds" \
        timeout 300 ardour7-lua "$root/scripts/ardour/export-with-plugin.lua" >"$scratch/$type.log" 2>&1
    lua_status=$?
    level="$out_dir/$stem-level.wav"
    null="$out_dir/$stem-null.wav"
    if [ ! -s "$level" ] || [ ! -s "$null" ]; then
        echo "FAIL $type: Ardour exported nothing (exit $lua_status)"
        grep -v "^\[WARNING\]\|queue call-slot" "$scratch/$type.log" | tail -5
        status=1
        continue
    fi
    latency="$(awk '/^plug-in/ { print $NF }' "$scratch/$type.log")"
    peak="$(stat "$level" "Pk lev dB")"
    level_rms="$(stat "$level" "RMS lev dB")"
    null_rms="$(stat "$null" "RMS lev dB")"
    verdict="$(awk -v pk="$peak" -v lv="$level_rms" -v nl="$null_rms" 'BEGIN {
        if (pk == "" || lv == "" || nl == "" || pk ~ /nan|inf/ || lv ~ /nan|inf/) { print "not finite"; exit }
        if (pk > 0.0) { print "over full scale"; exit }
        if (lv < -40.0) { print "silent"; exit }
        print "ok" }')"
    # The null export is shown, not judged: with live input monitoring this check has not yet
    # shown Ardour lining the plug-in's track up with the unprocessed one.
    printf '%-4s %s: latency %s, peak %s dBFS, RMS %s dBFS; processed minus unprocessed track %s dBFS (Ardour exit %d)\n' \
           "$type" "$verdict" "${latency:-?}" "$peak" "$level_rms" "$null_rms" "$lua_status"
    [ "$verdict" = ok ] || status=1
done
exit $status
