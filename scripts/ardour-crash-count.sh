#!/usr/bin/env bash
# Counts how Ardour's headless session ends over many single attempts of scripts/ardour-check.sh,
# for one session type (VST3, LV2, or none for Ardour alone): passed, crashed (and whose the
# crashing thread was, from the core file's backtrace), or failed otherwise.
#   usage: ardour-crash-count.sh <folder with QVZ Vantel.vst3> <folder with QVZ Vantel.lv2> <type> <runs> <out dir>
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vst3_dir="$1" lv2_dir="$2" type="$3" runs="$4" out="$5"
mkdir -p "$out"
passed=0 crashed_ours=0 crashed_other=0 failed=0
for n in $(seq 1 "$runs"); do
    ARDOUR_CHECK_TYPES="$type" ARDOUR_CHECK_ATTEMPTS=1 \
        "$root/scripts/ardour-check.sh" "$vst3_dir" "$lv2_dir" Default "$out/run-$n" >"$out/run-$n.log" 2>&1
    status=$?
    if grep -q "crashing thread is ours" "$out/run-$n.log"; then crashed_ours=$((crashed_ours + 1))
    elif grep -q "Ardour crashed" "$out/run-$n.log"; then crashed_other=$((crashed_other + 1))
    elif [ "$status" -eq 0 ]; then passed=$((passed + 1))
    else failed=$((failed + 1))
    fi
    # Keep the crash reports and logs, not the exported audio.
    rm -f "$out/run-$n"/*.wav
done
echo "$type: $runs runs: $passed passed, $crashed_other crashed in Ardour's own code, $crashed_ours crashed with the plug-in on the crashing thread, $failed failed otherwise" | tee "$out/summary.txt"
