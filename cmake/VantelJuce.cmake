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

# The JUCE module headers the project's targets precompile (see VANTEL_STD_HEADERS): the core
# alone for the parameter model, the audio processors (which bring the GUI basics) for the rest.
set(VANTEL_JUCE_CORE_HEADERS <juce_core/juce_core.h>)
set(VANTEL_JUCE_AUDIO_HEADERS <juce_audio_processors/juce_audio_processors.h>)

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
target_compile_options(vantel_juce PRIVATE "${VANTEL_LINE_TABLES_ONLY}")

# JUCE 7.0.5 faults that reach us are mended in copies of Debian's module sources in the build
# tree, each patched by files in cmake/patches; the rest of JUCE is used as installed. A copy is
# made again only when one of its patches or the installed files they mend change, so its files
# keep their time stamps for ninja and their contents for ccache. A module is copied once, with
# all of its patches.
#   vantel_patch_juce_module(<module> PATCHES <patch>... MENDS <mended file>...
#                            TARGETS <targets whose sources to redirect>...)
set(vantel_juce_patched_modules "${CMAKE_BINARY_DIR}/juce-patched")
function(vantel_patch_juce_module module)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "PATCHES;MENDS;TARGETS")
    set(original "${JUCE_MODULES_DIR}/${module}")
    set(copy "${vantel_juce_patched_modules}/${module}")
    set(expected "")
    foreach(patch IN LISTS ARG_PATCHES)
        file(SHA256 "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/patches/${patch}" hash)
        string(APPEND expected "${patch} ${hash}\n")
    endforeach()
    foreach(mended IN LISTS ARG_MENDS)
        file(SHA256 "${original}/${mended}" hash)
        string(APPEND expected "${mended} ${hash}\n")
    endforeach()
    set(stamp "${vantel_juce_patched_modules}/${module}.stamp")
    set(found "")
    if(EXISTS "${stamp}")
        file(READ "${stamp}" found)
    endif()
    if(NOT found STREQUAL expected)
        find_program(VANTEL_PATCH_PROGRAM patch REQUIRED)
        file(REMOVE_RECURSE "${copy}")
        file(COPY "${original}" DESTINATION "${vantel_juce_patched_modules}")
        foreach(patch IN LISTS ARG_PATCHES)
            set(patch_file "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/patches/${patch}")
            execute_process(
                COMMAND "${VANTEL_PATCH_PROGRAM}" -p1 --batch --forward --no-backup-if-mismatch -i "${patch_file}"
                WORKING_DIRECTORY "${vantel_juce_patched_modules}"
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
            if(NOT result EQUAL 0)
                message(FATAL_ERROR "JUCE patch ${patch_file} does not apply to ${original}:\n${output}")
            endif()
        endforeach()
        file(WRITE "${stamp}" "${expected}")
    endif()
    foreach(patch IN LISTS ARG_PATCHES)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/patches/${patch}")
    endforeach()
    foreach(target IN LISTS ARG_TARGETS)
        get_target_property(sources ${target} INTERFACE_SOURCES)
        list(TRANSFORM sources REPLACE "^${original}/" "${copy}/")
        if(NOT sources MATCHES "juce-patched")
            message(FATAL_ERROR "The sources of ${target} were not found where the JUCE package put them")
        endif()
        set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${sources}")
    endforeach()
endfunction()

# The VST3 wrapper copies each block the host sends into scratch channels sized for the block size
# the host announced, so a host that sends more frames than it announced overwrites the heap before
# any of our code runs: such a block is processed in pieces of the announced size.
# The Standalone's window and its audio settings took the look the editor makes the default for its
# dialogs: the title lay under the "Options" button and every settings label sat in a black box.
# They now keep JUCE's own look. Its "Save current state..." and "Load a saved state..." choosers
# opened over the middle of the whole window, half its bar above the editor's centre; the editor
# now asks for them (see juce-file-chooser-own-look.patch). Where the documents folder they start
# in is missing, they start in the home folder, not there with "Documents" as the file's name.
# The LV2 wrapper answers a host's patch:Get with the current values (a host's generic controls
# read 0 for every parameter until it changed), takes a block length a host declares as an 8-byte
# integer as well as a 4-byte one, and its bundle names the plug-in's class and lists only the
# programs every user has (getNumLV2BundlePresets), not the empty user slots. It passes the host's
# enabled port on to the bypass parameter only when the port's value differs from the parameter's:
# set with every block, the parameter sent its value back to the host as a patch:Set each time.
vantel_patch_juce_module(juce_audio_plugin_client
    PATCHES juce-vst3-oversize-block.patch juce-standalone-own-look.patch juce-standalone-choosers-over-editor.patch
            juce-lv2-host-requests.patch
    MENDS VST3/juce_VST3_Wrapper.cpp Standalone/juce_StandaloneFilterWindow.h
          LV2/juce_LV2_Client.cpp
    TARGETS juce_audio_plugin_client_VST3 juce_audio_plugin_client_Standalone
            juce_audio_plugin_client_LV2)
# The X embedding behind a hosted plug-in's view (the test hosts' and the stress tool's) posts a
# resize holding a raw pointer to itself for each configure event of the embedded window; one still
# queued when the view closes ran on a freed object. The call now checks that its component lives.
vantel_patch_juce_module(juce_gui_extra
    PATCHES juce-xembed-pending-resize.patch MENDS native/juce_linux_XEmbedComponent.cpp TARGETS juce_gui_extra)
# Two faults of the X11 windows lost a user's input. A window's first paint after three seconds
# without painting sent the window's bounds to the server again, as after the window's creation;
# the window manager's answer closed the popup list that the click ending the pause had just
# opened. And events that a call waiting for the server's reply read into Xlib's queue stayed
# there until the server sent something else, a click or a key unhandled meanwhile. The bounds
# are now sent after the first paint only, and every frame reads what Xlib holds.
# JUCE's own file chooser, shown where the desktop has no chooser program (zenity, kdialog), drew
# with the look the editor makes the default for its dialogs: near-white names on light grey. It
# now draws with JUCE's own look, passes the keyboard on to its file name box when its window is
# activated, so that a name typed at once goes in, and opens over the part of the active window
# that asks for file choosers (the Standalone's editor), else over the active window as before.
# An alert window shown while another window stays on top (a dialog of the editor) was made again
# with a plain top-level window's flags, not its look's, which asserted: it is made with its own.
vantel_patch_juce_module(juce_gui_basics
    PATCHES juce-x11-window-events.patch juce-file-chooser-own-look.patch juce-alert-window-own-flags.patch
    MENDS juce_gui_basics.cpp native/juce_linux_Windowing.cpp filebrowser/juce_FileChooser.cpp
          windows/juce_AlertWindow.cpp
    TARGETS juce_gui_basics)
