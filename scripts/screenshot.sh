#!/usr/bin/env bash
# Renders the real editor, as the built Standalone shows it at 100 % with the "Default" preset, into
# docs/editor.png (the picture the README shows). Builds the Standalone and the picture tool first,
# runs them on an X display of its own with a fresh home, and waits until the editor has settled
# (its opening fade over, the same picture three times in a row).
#   BUILD_DIR  build folder (default: build)
#   JOBS       parallel jobs (default: number of cores)
#   OUT        the picture (default: docs/editor.png)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = "--on-display" ]; then
    app="$2" xshot="$3" out="$4"
    home="$(mktemp -d)"
    pid=""
    trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$app" >"$home/standalone.log" 2>&1 &
    pid=$!
    window="$(timeout 60 xdotool search --sync --onlyvisible --name '^QVZ Vantel$' | head -n 1)"

    # The editor (977 x 528) sits at the bottom of the window's client area, below the app's bar.
    shot() {
        eval "$(xdotool getwindowgeometry --shell "$window")"
        [ "$WIDTH" -ge 977 ] && [ "$HEIGHT" -ge 528 ] || return 1
        local x=$(((WIDTH - 977) / 2))
        "$xshot" "$window" "$1" 200 "$x" $((HEIGHT - 528 - x)) 977 528 >/dev/null
    }
    same=0 last="" deadline=$((SECONDS + 60))
    while [ "$same" -lt 3 ]; do
        [ "$SECONDS" -ge "$deadline" ] && { echo "screenshot: the editor never settled" >&2; exit 1; }
        if shot "$home/editor.png"; then
            sum="$(md5sum <"$home/editor.png")"
            if [ "$sum" = "$last" ]; then same=$((same + 1)); else same=1 last="$sum"; fi
        fi
        sleep 0.1
    done
    mkdir -p "$(dirname "$out")"
    cp "$home/editor.png" "$out"
    echo "screenshot: $out"
    exit 0
fi

"$root/scripts/setup.sh"
build="${BUILD_DIR:-$root/build}"
jobs="${JOBS:-$(nproc)}"
out="${OUT:-$root/docs/editor.png}"

if [ ! -f "$build/CMakeCache.txt" ]; then
    . "$root/scripts/ccache-launcher.sh"
    cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "$jobs" --target QVZVantel_Standalone vantel-xshot

app="$(find "$build/product" -path '*/Standalone/QVZ Vantel' -type f | head -n 1)"
[ -x "$app" ] || { echo "screenshot: no Standalone in $build" >&2; exit 1; }
"$root/scripts/private-display.sh" "$0" --on-display "$app" "$build/tools/vantel-xshot" "$out"
