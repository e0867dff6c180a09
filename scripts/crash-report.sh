#!/usr/bin/env bash
# What a crashed process was doing, from its core file: the crashing thread's backtrace, the
# binary each of its frames' code lies in, every thread's backtrace, and a last line that sorts
# the crash by the crashing thread:
#   verdict: ours              a frame of the plug-in binary (or of the project's own sources)
#   verdict: juce-xembed-host  the host's main thread in JUCE's XEmbedComponent X11 event handling,
#                              none of the plug-in's frames (the host side of JUCE's LV2 UI embedding)
#   verdict: host              neither
#   usage: crash-report.sh <executable> <core file> <regex matching the plug-in binary's path>
# Exit status: 0 a report was written, 2 gdb is missing or read nothing.
set -uo pipefail
exe="$1"
core="$2"
plugin_regex="$3"
root="$(cd "$(dirname "$0")/.." && pwd)"

command -v gdb >/dev/null || { echo "crash-report: gdb is missing"; exit 2; }

report="$(gdb -q -batch -nx \
    -ex 'set pagination off' -ex 'set print frame-arguments none' \
    -ex 'echo @@crashing-thread\n' -ex 'thread' -ex 'bt 60' \
    -ex 'echo @@binaries\n' -ex 'frame apply 60 -q info symbol $pc' \
    -ex 'echo @@all-threads\n' -ex 'thread apply all bt 40' \
    "$exe" "$core" 2>&1)"
[ -n "$report" ] || { echo "crash-report: gdb read nothing from $core"; exit 2; }
echo "$report"

section() { awk -v name="$1" '/^@@/ { on = ($0 == "@@" name) ; next } on'; }
crashing="$(echo "$report" | section crashing-thread)"
binaries="$(echo "$report" | section binaries)"

# The project's own sources are under these folders of the source tree (JUCE's are not).
own_sources="$root/(framework|gui|product|dsp)/"
if echo "$binaries" | grep -Eq "of .*$plugin_regex" || echo "$crashing" | grep -Eq "$own_sources"; then
    echo "verdict: ours"
elif echo "$crashing" | grep -q "XEmbedComponent::Pimpl" && echo "$crashing" | grep -q "handleX11Event" \
     && echo "$crashing" | grep -Eq "^#[0-9]+ +(0x[0-9a-f]+ in )?main \("; then
    echo "verdict: juce-xembed-host"
else
    echo "verdict: host"
fi
