# Sourced by the build scripts: sets `launcher` to the CMake arguments that compile through ccache
# when it is installed (empty otherwise). time_macros lets JUCE's sources, which use __DATE__ and
# __TIME__, hit the cache; the base folder and leaving the build folder out of the hash (which
# debug information would otherwise bring in) make the cache shared between clones.
#   . "$root/scripts/ccache-launcher.sh"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$root" CCACHE_SLOPPINESS=time_macros CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
