#!/usr/bin/env bash
# Set up, configure, build and run every test, in parallel.
#   BUILD_DIR   build folder (default: build)
#   BUILD_TYPE  CMake build type (default: RelWithDebInfo; assertions stay on)
#   JOBS        parallel jobs (default: number of cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

build="${BUILD_DIR:-$root/build}"
type="${BUILD_TYPE:-RelWithDebInfo}"
jobs="${JOBS:-$(nproc)}"

. "$root/scripts/ccache-launcher.sh"

cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

# Tests never see the user's real configuration folder.
scratch_home="$(mktemp -d)"
trap 'rm -rf "$scratch_home"' EXIT
cd "$build"
HOME="$scratch_home" XDG_CONFIG_HOME="$scratch_home/.config" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure -j "$jobs" --timeout 600
