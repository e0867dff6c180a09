#!/usr/bin/env bash
# Builds the plug-in in Release, installs it for this user (~/.vst3, ~/.lv2), renders a generated
# programme-like stereo signal through the installed VST3 and LV2 with a factory preset, and
# prints what a user checks first. Then a host none of us wrote, Ardour's headless Lua session,
# loads both installed binaries, applies the same preset and exports audio, which is checked.
#   BUILD_DIR  build folder (default: build-release)
#   PRESET     factory preset (default: Default)
#   OUT_DIR    where the WAV files go (default: vantel-render in the build folder)
#   JOBS       parallel jobs (default: number of cores)
#   SKIP_ARDOUR=1 leaves the Ardour check out
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

build="${BUILD_DIR:-$root/build-release}"
preset="${PRESET:-Default}"
out_dir="${OUT_DIR:-$build/vantel-render}"
jobs="${JOBS:-$(nproc)}"

. "$root/scripts/ccache-launcher.sh"

echo "== building the plug-in (Release)"
cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
      -DVANTEL_BUILD_TESTS=OFF -DVANTEL_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target QVZVantel_VST3 QVZVantel_LV2 QVZVantel_Standalone vantel-render

echo "== installing for $(id -un)"
cmake --install "$build" --prefix "$HOME" | sed -n 's/^-- Installing: \(.*\.\(vst3\|lv2\)\)$/   \1/p'
echo "   standalone: $build/product/QVZVantel_artefacts/Release/Standalone/QVZ Vantel"

mkdir -p "$out_dir"
render="$build/tools/vantel-render"
status=0
for format in vst3 lv2; do
    echo
    echo "== rendering through the installed $format, preset \"$preset\""
    "$render" --format "$format" --preset "$preset" --seconds 8 --rate 48000 --block 512 \
              --write-input "$out_dir/programme-in.wav" --out "$out_dir/programme-out-$format.wav" || status=1
    echo "-- measured by sox (a meter we did not write):"
    for f in "$out_dir/programme-in.wav" "$out_dir/programme-out-$format.wav"; do
        printf '   %-22s' "$(basename "$f")"
        sox "$f" -n stats 2>&1 | awk '/^Pk lev dB/ {pk=$4} /^RMS lev dB/ {rms=$4} END {printf "peak %s dBFS, RMS %s dBFS\n", pk, rms}'
    done
done

if [ "${SKIP_ARDOUR:-0}" != 1 ]; then
    echo
    echo "== Ardour's headless Lua session with the installed plug-in"
    "$root/scripts/ardour-check.sh" "$HOME/.vst3" "$HOME/.lv2" "$preset" "$out_dir" || status=1
fi
exit $status
