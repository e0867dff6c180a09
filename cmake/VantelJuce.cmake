# The JUCE modules are compiled once, into one static library that every JUCE target links.
# Debian's JUCE leaves out its bundled zlib/libpng/libjpeg: the system ones are linked instead.

# Web requests (the update check speaks https) go through libcurl, loaded when first needed, so
# the plug-in still loads where the library is missing; AsyncUrl checks for it before each fetch.
# Debian's JUCE package brings the headers (libcurl-dev).
set(VANTEL_JUCE_DEFS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_FLAC=0                # Debian never links FLAC/Ogg for the module sources
    JUCE_USE_OGGVORBIS=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1   # tests pump the message loop
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_PLUGINHOST_VST3=1         # the host-load tests open the built plug-ins
    JUCE_PLUGINHOST_LV2=1)
# Optimised builds compile JUCE's assertions out. Every build type but Release logs them instead,
# in every target (the plug-in too, so a host test sees an assertion the hosted plug-in hits), and
# CTest fails a case that logs one. The choice follows the build type, never whether tests are
# built: a Release plug-in is the same with or without them.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
    set(vantel_log_assertions_default OFF)
else()
    set(vantel_log_assertions_default ON)
endif()
# JUCE's leak detector goes with them: a class declared with a leak detector that still has live
# objects when its module unloads is reported as an assertion (the hosted plug-in's at the end of
# a host test among them).
option(VANTEL_LOG_ASSERTIONS "Log JUCE's assertions (default: every build type but Release)" ${vantel_log_assertions_default})
if(VANTEL_LOG_ASSERTIONS)
    list(APPEND VANTEL_JUCE_DEFS JUCE_LOG_ASSERTIONS=1 JUCE_CHECK_MEMORY_LEAKS=1)
endif()

add_library(vantel_juce STATIC)
target_link_libraries(vantel_juce
    PRIVATE juce::juce_audio_utils juce::juce_audio_processors juce::juce_gui_basics
            juce::juce_gui_extra juce::juce_data_structures juce::juce_events juce::juce_core
    PUBLIC  juce::juce_recommended_config_flags
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(vantel_juce
    PUBLIC    ${VANTEL_JUCE_DEFS}
    INTERFACE $<TARGET_PROPERTY:vantel_juce,COMPILE_DEFINITIONS>)
target_include_directories(vantel_juce
    INTERFACE $<TARGET_PROPERTY:vantel_juce,INCLUDE_DIRECTORIES>)
set_target_properties(vantel_juce PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
# JUCE's module sources are not ours to keep free of warnings.
get_target_property(vantel_juce_options vantel_juce COMPILE_OPTIONS)
list(REMOVE_ITEM vantel_juce_options ${VANTEL_WARNINGS})
set_target_properties(vantel_juce PROPERTIES COMPILE_OPTIONS "${vantel_juce_options}")
