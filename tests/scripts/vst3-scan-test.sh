#!/usr/bin/env bash
# scripts/ardour/vst3-scan.sh on stand-ins for Ardour's VST3 scanner: ones that write a cache and
# then end, hang (answering TERM or not) or crash, and ones that write nothing or no usable cache.
# A hang lasts until the time limit under test; the cases run side by side, so the whole takes
# about one limit and one grace period.
#   usage: vst3-scan-test.sh <path to vst3-scan.sh>
set -uo pipefail
scan="$1"
limit=10
grace=2

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bundle="$work/plug-ins/QVZ Vantel.vst3"

# The stand-in: fake-scanner.sh <behaviour> <cache folder> <bundle>
fake="$work/fake-scanner.sh"
cat >"$fake" <<'EOF'
#!/usr/bin/env bash
behaviour="$1" cache="$2" bundle="$3"
write() {   # write <bundle named> <closing tag or nothing>
    mkdir -p "$cache"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<VST3Cache version="2" bundle="%s">\n  <VST3Info name="QVZ Vantel"/>\n%s' \
           "$1" "$2" >"$cache/0123.v3i"
}
case "$behaviour" in
    cache-then-end)          write "$bundle" '</VST3Cache>' ;;
    cache-then-hang)         write "$bundle" '</VST3Cache>'; exec sleep infinity ;;
    cache-then-hang-deaf)    write "$bundle" '</VST3Cache>'; trap '' TERM; sleep infinity ;;
    cache-then-crash)        write "$bundle" '</VST3Cache>'; ulimit -c 0; kill -SEGV $$ ;;
    nothing-then-hang)       exec sleep infinity ;;
    nothing-then-fail)       echo "could not load the module" >&2; exit 1 ;;
    cut-short-then-hang)     write "$bundle" ''; exec sleep infinity ;;
    other-bundle-then-end)   write "${bundle%/*}/Other.vst3" '</VST3Cache>' ;;
esac
EOF

# behaviour | expected exit status | pattern its output must match (empty: no output)
cases=(
    "cache-then-end|0|"
    "cache-then-hang|0|wrote its cache, but it was still running after $limit s and was ended; going on"
    "cache-then-hang-deaf|0|wrote its cache, but it was still running after $limit s and was killed; going on"
    "cache-then-crash|0|wrote its cache, but it ended on signal 11; going on"
    "nothing-then-hang|1|wrote no cache of .*QVZ Vantel.vst3 \\(it was still running after $limit s and was ended\\): Ardour cannot load the VST3"
    "nothing-then-fail|1|wrote no cache of .*\\(it ended with status 1\\).*could not load the module"
    "cut-short-then-hang|1|wrote no cache of .*\\(it was still running after $limit s"
    "other-bundle-then-end|1|wrote no cache of .*\\(it ended with status 0\\)"
)

pids=()
for entry in "${cases[@]}"; do
    behaviour="${entry%%|*}"
    "$scan" "$limit" "$grace" "$work/$behaviour/cache" "$bundle" \
        bash "$fake" "$behaviour" "$work/$behaviour/cache" "$bundle" >"$work/$behaviour.out" 2>&1 &
    pids+=($!)
done

failures=0
for i in "${!cases[@]}"; do
    IFS='|' read -r behaviour expected_status pattern <<<"${cases[$i]}"
    wait "${pids[$i]}"
    status=$?
    output="$(tr '\n' ' ' <"$work/$behaviour.out")"
    if [ "$status" != "$expected_status" ] \
       || { [ -z "$pattern" ] && [ -n "$output" ]; } \
       || { [ -n "$pattern" ] && ! grep -Eq -- "$pattern" <<<"$output"; }; then
        echo "FAIL $behaviour: exit $status (expected $expected_status), output: $output"
        failures=$((failures + 1))
    else
        echo "ok   $behaviour: exit $status${output:+, $output}"
    fi
done
[ "$failures" -eq 0 ]
