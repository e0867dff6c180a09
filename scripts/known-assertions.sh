#!/usr/bin/env bash
# Runs a host test and passes its output on, each JUCE assertion that the list names renamed to
# "Known host-side assertion", so that CTest fails the case on every other one.
#   scripts/known-assertions.sh <list> <command> [arguments...]
# The list has one "file:line" a line (JUCE's file name as the assertion log gives it), then why it
# is not ours; "#" starts a comment. The command's exit code is returned.
set -uo pipefail
list="$1"
shift

"$@" 2>&1 | awk -v list="$list" '
    BEGIN {
        while ((getline line < list) > 0)
            if (line !~ /^[ \t]*(#|$)/) {
                split (line, field, /[ \t]+/)
                known[field[1]] = 1
            }
    }
    {
        # The file and line only: output the test writes from another thread can run on in the
        # same line.
        if (match ($0, /JUCE Assertion failure in [^ \t:]+:[0-9]+/)) {
            where = substr ($0, RSTART + 26, RLENGTH - 26)
            if (where in known)
                sub (/JUCE Assertion failure in /, "Known host-side assertion in ")
        }
        print
        fflush()
    }'
exit "${PIPESTATUS[0]}"
