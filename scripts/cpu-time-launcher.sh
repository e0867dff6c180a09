#!/usr/bin/env bash
# A compiler launcher that records the processor time (user + system, the compiler's own processes
# included) of each compile step: unlike its wall time, it barely changes with the load others put
# on the machine. Appends "<seconds><tab><output file>" to the file VANTEL_CPU_LOG names.
#   VANTEL_CPU_LOG=<file> cmake ... -DCMAKE_CXX_COMPILER_LAUNCHER=<this script>   (scripts/build-time.sh)
set -u
output=
previous=
for arg in "$@"; do
    [ "$previous" = -o ] && output="$arg"
    previous="$arg"
done
times="$(mktemp)"
/usr/bin/time -f '%U %S' -o "$times" "$@"
status=$?
# A failed command puts a line of its own before the figures.
seconds="$(tail -n 1 "$times" | awk '{ printf "%.2f", $1 + $2 }')"
rm -f "$times"
# One short write per step, so parallel steps do not mix their lines.
printf '%s\t%s\n' "$seconds" "$output" >>"${VANTEL_CPU_LOG:-/dev/null}"
exit "$status"
