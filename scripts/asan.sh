#!/usr/bin/env bash
# The test suite in an AddressSanitizer + UndefinedBehaviorSanitizer build of its own: every test
# but the host checks (label host: the built plug-ins in JUCE's hosts, Ardour, the Standalone),
# whose plug-in binaries would need the sanitizer runtime preloaded into a host. One host case
# runs besides, as it is there for the sanitizer: a host sending blocks larger than it announced,
# into the sanitized plug-in's VST3 wrapper. Any error report ends the case that raised it. What is suppressed, and why, is in tests/sanitizer/. Not part of
# scripts/test.sh: everything is compiled again with the sanitizers.
#   BUILD_DIR  build folder (default: build-asan)
#   JOBS       parallel jobs (default: number of cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

build="${BUILD_DIR:-$root/build-asan}"
jobs="${JOBS:-$(nproc)}"

. "$root/scripts/ccache-launcher.sh"

cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTEL_SANITIZE=address,undefined \
      -DVANTEL_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

suppressions="$root/tests/sanitizer"
# A single allocation beyond 2 GB is a fault (code taking memory without bound), as the address
# space limit of a forked child is elsewhere (tests/support/ForkedChild.h).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:max_allocation_size_mb=2048"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp"

# JUCE loads libcurl when the update check first asks and unloads it at exit, with curl's global
# state still allocated; unloaded, that state reads as leaked from an unknown module. Loaded from
# the start, the library stays until the leak check and its state is reachable. (Loaded ahead of
# the sanitizer's runtime, hence the link-order check is off.)
# (awk reads the whole list: leaving early would end ldconfig with SIGPIPE, which pipefail makes
# this script's exit.)
curl_library="$(ldconfig -p | awk '/libcurl\.so\.4 / && ! found { print $NF; found = 1 }')"
if [ -n "$curl_library" ]; then
    export LD_PRELOAD="$curl_library"
    ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi

scratch_home="$(mktemp -d)"
trap 'rm -rf "$scratch_home"' EXIT
cd "$build"
HOME="$scratch_home" XDG_CONFIG_HOME="$scratch_home/.config" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest -LE host --output-on-failure -j "$jobs" --timeout 1800
HOME="$scratch_home" XDG_CONFIG_HOME="$scratch_home/.config" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest -R '^Formats/OversizeBlockTest\.' --output-on-failure --timeout 1800
