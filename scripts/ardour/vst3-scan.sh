#!/usr/bin/env bash
# Runs Ardour's VST3 scanner on one bundle with a time limit and says whether it left a cache of
# that bundle, which is all that Ardour's session reads of a VST3 plug-in. The scanner has been
# seen to write its cache and then hang at exit, in a system library's destructor: that is no
# fault of the plug-in, and the cache it wrote is used. A scanner that ends, or is ended, without
# leaving a cache of the bundle could not load the plug-in.
#   usage: vst3-scan.sh <limit seconds> <grace seconds> <cache folder> <bundle> <scanner command>...
#   The scanner command is sent TERM after the limit and KILL when it is still running the grace
#   period later; it is expected to write <cache folder>/*.v3i for <bundle>.
# Exit status: 0 a cache of the bundle was written, 1 none.
set -uo pipefail
limit="$1" grace="$2" cache_dir="$3" bundle="$4"
shift 4

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# (In braces with their error output dropped: bash's own notice of a scanner ended by a signal.)
{ timeout --kill-after="$grace" "$limit" "$@" >"$log" 2>&1; } 2>/dev/null
status=$?

# A complete cache names the bundle, describes at least one plug-in and is closed; one cut short
# while being written is none.
cache_written() {
    local file
    for file in "$cache_dir"/*.v3i; do
        [ -f "$file" ] || continue
        grep -qF "bundle=\"$bundle\"" "$file" && grep -q '<VST3Info ' "$file" && grep -q '</VST3Cache>' "$file" && return 0
    done
    return 1
}

# timeout's own status: 124 when the limit sent TERM, 128 + 9 when KILL followed; else the
# scanner's, 128 + the signal when one ended it.
how=""
case "$status" in
    0) ;;
    124) how="it was still running after $limit s and was ended" ;;
    137) how="it was still running after $limit s and was killed" ;;
    *) if [ "$status" -gt 128 ]; then how="it ended on signal $((status - 128))"; else how="it ended with status $status"; fi ;;
esac

if cache_written; then
    [ -n "$how" ] && echo "ardour-check: Ardour's VST3 scanner wrote its cache, but $how; going on with the cache"
    exit 0
fi
echo "ardour-check: Ardour's VST3 scanner wrote no cache of $bundle (${how:-it ended with status 0}): Ardour cannot load the VST3"
tail -5 "$log" | sed 's/^/    /'
exit 1
