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

# JUCE 7.0.5's VST3 wrapper copies each block the host sends into scratch channels sized for the
# block size the host announced, so a host that sends more frames than it announced overwrites the
# heap before any of our code runs. The plug-in's VST3 wrapper is compiled from a copy of Debian's
# juce_audio_plugin_client module in the build tree with cmake/patches/juce-vst3-oversize-block.patch
# applied (such a block is processed in pieces of the announced size); the rest of JUCE is used as
# installed. The copy is made again only when the patch or the installed wrapper changes, so its
# files keep their time stamps for ninja and their contents for ccache.
set(vantel_juce_client_module "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(vantel_juce_patch "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-oversize-block.patch")
set(vantel_juce_patched_modules "${CMAKE_BINARY_DIR}/juce-patched")
file(SHA256 "${vantel_juce_patch}" vantel_patch_hash)
file(SHA256 "${vantel_juce_client_module}/VST3/juce_VST3_Wrapper.cpp" vantel_wrapper_hash)
set(vantel_patch_stamp "${vantel_juce_patched_modules}/patch-stamp.txt")
set(vantel_patch_stamp_expected "${vantel_patch_hash} ${vantel_wrapper_hash}")
set(vantel_patch_stamp_found "")
if(EXISTS "${vantel_patch_stamp}")
    file(READ "${vantel_patch_stamp}" vantel_patch_stamp_found)
endif()
if(NOT vantel_patch_stamp_found STREQUAL vantel_patch_stamp_expected)
    find_program(VANTEL_PATCH_PROGRAM patch REQUIRED)
    file(REMOVE_RECURSE "${vantel_juce_patched_modules}")
    file(COPY "${vantel_juce_client_module}" DESTINATION "${vantel_juce_patched_modules}")
    execute_process(
        COMMAND "${VANTEL_PATCH_PROGRAM}" -p1 --batch --forward --no-backup-if-mismatch -i "${vantel_juce_patch}"
        WORKING_DIRECTORY "${vantel_juce_patched_modules}"
        RESULT_VARIABLE vantel_patch_result
        OUTPUT_VARIABLE vantel_patch_output
        ERROR_VARIABLE vantel_patch_output)
    if(NOT vantel_patch_result EQUAL 0)
        message(FATAL_ERROR "JUCE patch ${vantel_juce_patch} does not apply to ${vantel_juce_client_module}:\n${vantel_patch_output}")
    endif()
    file(WRITE "${vantel_patch_stamp}" "${vantel_patch_stamp_expected}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${vantel_juce_patch}")
get_target_property(vantel_vst3_wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(TRANSFORM vantel_vst3_wrapper_sources
     REPLACE "^${vantel_juce_client_module}/" "${vantel_juce_patched_modules}/juce_audio_plugin_client/")
if(NOT vantel_vst3_wrapper_sources MATCHES "juce-patched")
    message(FATAL_ERROR "The VST3 wrapper sources were not found where the JUCE package put them")
endif()
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${vantel_vst3_wrapper_sources}")
