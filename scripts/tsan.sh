#!/usr/bin/env bash
# The thread-safety stress tests (CTest label "stress") in a ThreadSanitizer build of their own:
# processors processing while editors open, tick, close and the host writes parameters. Not part
# of scripts/test.sh: everything is compiled again with -fsanitize=thread.
#   BUILD_DIR  build folder (default: build-tsan)
#   JOBS       parallel jobs (default: number of cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

build="${BUILD_DIR:-$root/build-tsan}"
jobs="${JOBS:-$(nproc)}"

. "$root/scripts/ccache-launcher.sh"

cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTEL_SANITIZE=thread \
      -DVANTEL_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target orvane_processor_stress orvane_editor_stress vantel_product_editor_stress

scratch_home="$(mktemp -d)"
trap 'rm -rf "$scratch_home"' EXIT
cd "$build"
HOME="$scratch_home" XDG_CONFIG_HOME="$scratch_home/.config" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest -L stress --output-on-failure --timeout 900
