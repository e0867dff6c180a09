#!/usr/bin/env bash
# Runs a command on an X display of its own (Xvfb, 1920x1080x24, with openbox as window manager)
# and ends the display after it, returning the command's exit code.
#   scripts/private-display.sh <command> [arguments...]
# For what reads the screen or sends input through the server: on a display shared with other
# tests, their windows could cover ours or take our clicks. Each takes a free display number of its
# own, so any number of these can start at once.
set -euo pipefail

work="$(mktemp -d)"
server=""
manager=""
cleanup() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Not the low numbers: JUCE, started without DISPLAY (the LV2 helper of a build running beside the
# tests, say), opens ":0.0", and its windows would land on a test's display. A number taken by
# another server makes Xvfb give up at once; another number is tried.
started=""
for _ in $(seq 1 20); do
    number=$((200 + RANDOM % 800))
    : >"$work/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    server=$!
    # The server writes its number once it accepts connections.
    for _ in $(seq 1 600); do
        grep -q '[0-9]' "$work/display" 2>/dev/null && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    if grep -q '[0-9]' "$work/display"; then
        started=1
        break
    fi
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
done
[ -n "$started" ] || { cat "$work/xvfb.log" >&2; echo "private-display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"

# JUCE reads the manager's atoms once, when it first talks to the display, and a window shown
# without them ends the process with an X error: wait until the manager has announced itself.
# Now and then, on a busy machine, openbox gives up at its start; it is then started again.
managed() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_WM_STATE'
}
for _ in 1 2 3; do
    openbox --sm-disable </dev/null >>"$work/openbox.log" 2>&1 &
    manager=$!
    for _ in $(seq 1 1200); do
        managed && break
        kill -0 "$manager" 2>/dev/null || break
        sleep 0.05
    done
    managed && break
done
managed || { cat "$work/openbox.log" >&2; echo "private-display: openbox did not take the display $DISPLAY" >&2; exit 1; }

status=0
"$@" || status=$?
# A program whose X connection breaks ends without a word (Xlib exits after JUCE's handler): say
# whether the server or the window manager went away under it, with their logs.
if [ "$status" -ne 0 ]; then
    kill -0 "$server" 2>/dev/null || echo "private-display: the X server on $DISPLAY ended during the command" >&2
    kill -0 "$manager" 2>/dev/null || echo "private-display: openbox on $DISPLAY ended during the command" >&2
    [ -s "$work/xvfb.log" ] && sed 's/^/private-display: Xvfb: /' "$work/xvfb.log" >&2
    [ -s "$work/openbox.log" ] && sed 's/^/private-display: openbox: /' "$work/openbox.log" >&2
fi
exit "$status"
