# Sourced by the build scripts: sets `launcher` to the CMake arguments that compile through ccache
# when it is installed (empty otherwise). time_macros lets JUCE's sources, which use __DATE__ and
# __TIME__, hit the cache; the base folder and leaving the build folder out of the hash (which
# debug information would otherwise bring in) make the cache shared between clones. The sources
# that use a precompiled header are cached too: pch_defines lets ccache take the header's macros
# from the precompiled file, and the include_file_* entries let it cache a source whose included
# file was written moments ago (the precompiled header is, in every build).
#   . "$root/scripts/ccache-launcher.sh"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 \
           CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
