#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent and quiet when all is there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    python3                        # the layer check (scripts/check-layers.py)
    juce-modules-source            # JUCE 7.0.5 modules, CMake config, juceaide, LV2 helper
    libgtest-dev libbenchmark-dev
    xvfb xauth openbox             # headless display for the GUI tests
    libebur128-dev                 # loudness and true-peak meter of the render tool
    fonts-open-sans fonts-font-awesome   # text and icon faces embedded in the plug-in
    sox ardour                     # a meter and a host we did not write (scripts/ardour-check.sh)
    lilv-utils                     # lv2info: what hosts read of the LV2 bundle (CTest LV2AuthorData)
    liblilv-dev lv2-dev            # the LV2 cases on a host of lilv; LV2's own class descriptions
    locales                        # locale sources: the tests compile a comma-decimal locale
    xdotool xclip x11-apps x11-utils   # driving the Standalone, the clipboard and screenshots under Xvfb
    libxtst-dev                    # the host editor test sends input through the X server
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Several builds may set up at once: wait for the package lock instead of failing on it.
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
