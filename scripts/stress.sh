#!/usr/bin/env bash
# Stress: many vantel-stress processes at once (tools/vantel-stress), each hosting the built VST3
# or LV2 on an X display of its own with its editor opening and closing, automation every
# millisecond, state, scale, programs and random blocks, while busy loops at the lowest priority
# take every idle cycle of every core. Each run ends with a verdict:
#   clean            exit 0, nothing below
#   crash            a signal; the core file's backtrace is in the run's folder (crash.txt)
#   known-host-crash a signal whose backtrace is JUCE's XEmbedComponent X11 handling on the host's
#                    main thread with none of the plug-in's frames (scripts/crash-report.sh); kept
#                    out of the faults only with that backtrace
#   sanitizer        an AddressSanitizer, ThreadSanitizer or UndefinedBehaviour report with a
#                    frame of the project's sources (reports in JUCE alone: sanitizer-juce)
#   assertion        a JUCE assertion raised in one of the project's files (JUCE's own are counted
#                    apart as juce-assertions)
#   hang             the harness's watchdog saw a thread stop making progress (core file as crash)
#   fault            output that was not finite
#   setup            the plug-in did not load
#   usage: stress.sh [-b build dir] [-f "vst3 lv2"] [-j processes] [-m minutes per format]
#                    [-s seconds per run] [-l busy loops] [-o output folder] [-k keep clean runs]
#                    [-w seconds a thread may make no progress before it counts as a hang; 120,
#                        more for a ThreadSanitizer build, which runs many times slower]
# The build folder needs the targets QVZVantel_VST3, QVZVantel_LV2 and vantel-stress; a
# sanitizer build (-DVANTEL_SANITIZE=address or thread) gives the sanitizer verdicts.
# Exit status: 0 every run clean (known host crashes and JUCE-only reports allowed), 1 otherwise.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

build="$root/build"
formats="vst3 lv2"
procs=4
minutes=10
run_seconds=60
loops="$(nproc)"
out=""
keep=0
stall=120
while getopts "b:f:j:m:s:l:o:kw:" opt; do
    case "$opt" in
        b) build="$(cd "$OPTARG" && pwd)" ;;
        f) formats="$OPTARG" ;;
        j) procs="$OPTARG" ;;
        m) minutes="$OPTARG" ;;
        s) run_seconds="$OPTARG" ;;
        l) loops="$OPTARG" ;;
        o) out="$OPTARG" ;;
        k) keep=1 ;;
        w) stall="$OPTARG" ;;
        *) sed -n '2,27p' "$0"; exit 2 ;;
    esac
done
out="${out:-$build/stress-$(date +%Y%m%d-%H%M%S)}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

exe="$build/tools/vantel-stress"
artefacts="$(find "$build/product" -maxdepth 2 -type d -name QVZVantel_artefacts | head -1)"
vst3="$(find "$artefacts" -maxdepth 3 -type d -name 'QVZ Vantel.vst3' | head -1)"
lv2="$(find "$artefacts" -maxdepth 3 -type d -name 'QVZ Vantel.lv2' | head -1)"
for needed in "$exe" "$vst3" "$lv2"; do
    [ -e "$needed" ] || { echo "stress: missing $needed (build QVZVantel_VST3 QVZVantel_LV2 vantel-stress)"; exit 2; }
done
plugin_regex='QVZ Vantel\.(vst3|lv2)/'

# Sanitizers: every report kept, leaks left out (JUCE's LV2 host leaks its lilv world by design).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:disable_coredump=0:unmap_shadow_on_exit=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=0:second_deadlock_stack=1:report_signal_unsafe=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# Busy loops at the lowest priority: they take what the machine leaves idle, not others' share.
busy=()
stop_load() { for p in "${busy[@]}"; do kill "$p" 2>/dev/null; done; }
trap stop_load EXIT
for _ in $(seq 1 "$loops"); do
    nice -n 19 bash -c 'while :; do :; done' &
    busy+=($!)
done

# judge <run folder> <exit status>: writes the run's verdict into its folder.
judge() {
    local dir="$1" status="$2" log="$1/log.txt" verdict=clean
    local juce_asserts ours_asserts
    juce_asserts="$(grep -c 'JUCE Assertion failure in juce_' "$log")"
    ours_asserts="$(grep -c 'JUCE Assertion failure in [^j]' "$log")"
    python3 "$root/scripts/sanitizer-reports.py" "$log" "$root" >"$dir/sanitizer.txt"
    if [ "$status" -ge 128 ] || [ "$status" -eq 124 ] || grep -q 'vantel-stress: HANG' "$log"; then
        if [ -f "$dir/core" ]; then
            "$root/scripts/crash-report.sh" "$exe" "$dir/core" "$plugin_regex" >"$dir/crash.txt" 2>&1
            rm -f "$dir/core"
        else
            echo "verdict: no core file (exit $status)" >"$dir/crash.txt"
        fi
        if grep -q '^ours' "$dir/sanitizer.txt"; then verdict=sanitizer
        elif [ "$status" -eq 124 ] || grep -q 'vantel-stress: HANG' "$log"; then verdict=hang
        elif grep -q '^verdict: juce-xembed-host' "$dir/crash.txt"; then verdict=known-host-crash
        else verdict=crash
        fi
    elif grep -q '^ours' "$dir/sanitizer.txt"; then verdict=sanitizer
    elif [ "$ours_asserts" -gt 0 ]; then verdict=assertion
    elif grep -q 'vantel-stress: FAULT' "$log"; then verdict=fault
    elif [ "$status" -eq 2 ]; then verdict=setup
    elif grep -q '^juce' "$dir/sanitizer.txt"; then verdict=sanitizer-juce
    elif [ "$status" -ne 0 ]; then verdict="exit-$status"
    fi
    echo "$verdict $juce_asserts" >"$dir/verdict"
    [ "$verdict" = clean ] && [ "$keep" = 0 ] && rm -rf "$dir/home"
}

# run_one <format> <number>: one harness process on a display of its own, in a folder of its own
# (where its core file lands: the kernel's pattern is "core" in the working folder).
run_one() {
    local format="$1" n="$2" dir="$out/$1-$2" bundle status
    bundle="$([ "$format" = vst3 ] && echo "$vst3" || echo "$lv2")"
    mkdir -p "$dir/home"
    (
        cd "$dir" || exit 2
        export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config"
        # A run that outlives its time by far is ended with SIGABRT too (its core shows where).
        "$root/scripts/private-display.sh" \
            bash -c 'ulimit -c unlimited; exec timeout -s ABRT "$0" "$@"' $((run_seconds * 4 + 300 + stall)) \
            "$exe" --format "$format" --plugin "$bundle" --seconds "$run_seconds" --seed "$n" \
            --stall-seconds "$stall" >"$dir/log.txt" 2>&1
    )
    status=$?
    judge "$dir" "$status"
}

summary="$out/summary.txt"
for format in $formats; do
    start=$(date +%s)
    deadline=$((start + minutes * 60))
    n=0
    while [ "$(date +%s)" -lt "$deadline" ]; do
        while [ "$(jobs -rp | wc -l)" -ge "$((procs + loops))" ]; do wait -n; done
        n=$((n + 1))
        run_one "$format" "$n" &
    done
    # Wait for this format's runs (the busy loops run on).
    while [ "$(jobs -rp | wc -l)" -gt "$loops" ]; do wait -n; done
    wall=$(( ($(date +%s) - start) / 60 ))
    {
        echo "$format: $n runs of $run_seconds s ($((n * run_seconds / 60)) run-minutes, $wall minutes wall, $procs at once, $loops busy loops), build $build"
        cat "$out/$format"-*/verdict | awk '{ v[$1]++; j += $2 } END { for (k in v) printf "    %-18s %d\n", k, v[k]; printf "    juce-assertions    %d (in JUCE'"'"'s own files)\n", j }'
        for dir in "$out/$format"-*; do
            read -r v _ <"$dir/verdict"
            [ "$v" = clean ] || echo "    $v: $dir"
        done
    } | tee -a "$summary"
done
cat "$out"/*/sanitizer.txt 2>/dev/null | grep -v '^$' | sort | uniq -c | sort -rn | head -40 >"$out/sanitizer-distinct.txt"
echo "distinct sanitizer reports: $out/sanitizer-distinct.txt" | tee -a "$summary"
! grep -Eq '^ +(crash|sanitizer|assertion|hang|fault|setup|exit-[0-9]+) ' "$summary"
