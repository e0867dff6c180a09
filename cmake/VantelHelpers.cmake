# Small helpers shared by every subsystem's CMakeLists.

# One policy for source lists: a target's sources are the .cpp files below its folders. A file
# joins its target by being put in the folder (CMake looks again at the next build), so no list
# can forget one; a source that must stay out of a target belongs in another folder.

# vantel_glob_sources(<var> <folder>...): the .cpp files below the folders, sorted.
function(vantel_glob_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND files ${found})
    endforeach()
    list(SORT files)
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Shared header parsing. Every source of a target begins by parsing the same large headers from
# outside the project (JUCE's module headers, GoogleTest, the standard library). A precompiled
# header parses them once per target, or once for several targets (REUSE_FROM) compiled with the
# same options: GCC uses a precompiled header only with the options it was made with and says so
# under -Winvalid-pch, which CMake adds; except the symbol visibility, which it takes over
# silently, so only targets of the same visibility share one. They carry no project header (the
# layer check judges their lists too). They are used only with -DVANTEL_PRECOMPILE_HEADERS=ON (see
# the top CMakeLists: measured, they did not pay).
set(VANTEL_STD_HEADERS <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstring>
    <functional> <limits> <memory> <string> <utility> <vector>)

# A test program's sources are compiled a few at a time as one unit (a unity build): the headers,
# GoogleTest's and JUCE's templates and their debug information are compiled once per batch instead
# of once per file. The sources of one program therefore name their file-local helpers apart. A
# batch is kept small, as an edit recompiles its whole batch.
option(VANTEL_UNITY_TESTS "Compile the test programs' sources in batches (unity build)" ON)
# The JUCE-based libraries (framework, GUI, product) likewise: most of a source's compile time is
# JUCE's headers. The engine's sources are small, and its wide kernels need options of their own.
option(VANTEL_UNITY_LIBRARIES "Compile the JUCE-based libraries' sources in batches (unity build)" ON)
# A library source is mostly JUCE's headers and little code of its own; a test source still less,
# so a test batch takes twice as many.
set(VANTEL_UNITY_BATCH_SIZE 6 CACHE STRING "Library sources per unity batch")
set(VANTEL_UNITY_TEST_BATCH_SIZE 12 CACHE STRING "Test sources per unity batch")

# vantel_unity_batches(<var> <target> <batch size> <source>...): the batch files of a target's
# sources, written into the build folder (rewritten only when a batch changes, so the others keep
# their time stamp).
# They name the sources relative to the repository root, which is on the include path: CMake's own
# unity files name them by absolute path, and a compiler cache shared between clones would then
# never find one clone's batch compiled for another.
function(vantel_unity_batches out target size)
    set(batches)
    set(content)
    set(count 0)
    set(index 0)
    list(LENGTH ARGN total)
    foreach(source IN LISTS ARGN)
        get_filename_component(source "${source}" ABSOLUTE)
        file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${source}")
        string(APPEND content "#include \"${name}\"\n")
        math(EXPR count "${count} + 1")
        math(EXPR total "${total} - 1")
        if(count EQUAL size OR total EQUAL 0)
            set(batch "${CMAKE_CURRENT_BINARY_DIR}/${target}-unity/batch-${index}.cpp")
            file(CONFIGURE OUTPUT "${batch}" CONTENT "${content}" @ONLY)
            list(APPEND batches "${batch}")
            math(EXPR index "${index} + 1")
            set(content)
            set(count 0)
        endif()
    endforeach()
    set(${out} ${batches} PARENT_SCOPE)
endfunction()

# vantel_add_library(<target> FOLDERS ... LIBS ...): a static library of the .cpp files below the
# folders (relative to the calling CMakeLists), included from the repository root, linking LIBS
# publicly.
function(vantel_add_library target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS" ${ARGN})
    list(TRANSFORM ARG_FOLDERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    vantel_glob_sources(sources ${ARG_FOLDERS})
    if(VANTEL_UNITY_LIBRARIES)
        vantel_unity_batches(sources ${target} ${VANTEL_UNITY_BATCH_SIZE} ${sources})
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# vantel_add_gtest(<target> SOURCES ... LIBS ... [ASSERTION_REGEX <regex>] [HOME <folder>]
#                  [SLOW <gtest pattern>...] [OWN_DISPLAY <Suite.Case>...]
#                  [RUN_THROUGH <command>...] [LABEL <label>]
#                  [HEADERS <header>... | HEADERS_FROM <test target>])
# One test executable, its cases discovered by CTest, its sources compiled in unity batches, with
# a precompiled header of HEADERS (GoogleTest's and the standard headers are always among them) or
# the one of another test program of the same compile options and no macro definition that this
# one lacks (GCC takes no precompiled header made with a macro the user does not define). A logged JUCE assertion (or what
# ASSERTION_REGEX matches) fails the case. HOME gives the cases a home folder of their own. The
# cases SLOW names (GoogleTest filter patterns, "Suite.Case" or "Suite.*") carry the label slow
# and start before the others;
# the cases OWN_DISPLAY names run each on an X display of its own and carry the label display.
# LABEL is carried by every case of the program besides.
function(vantel_add_gtest target)
    cmake_parse_arguments(ARG "" "ASSERTION_REGEX;HOME;LABEL;HEADERS_FROM" "SOURCES;LIBS;SLOW;OWN_DISPLAY;RUN_THROUGH;HEADERS" ${ARGN})
    if(NOT ARG_ASSERTION_REGEX)
        set(ARG_ASSERTION_REGEX "JUCE Assertion failure")
    endif()
    set(sources ${ARG_SOURCES})
    if(VANTEL_UNITY_TESTS)
        vantel_unity_batches(sources ${target} ${VANTEL_UNITY_TEST_BATCH_SIZE} ${ARG_SOURCES})
    endif()
    add_executable(${target} ${sources})
    if(VANTEL_UNITY_TESTS)
        # GCC warns of a class with a base or member from an anonymous namespace unless it is
        # defined in the main file, since a header's class would differ between the units that
        # include it. In a batch every source reads as a header, and each fixture of a source's
        # anonymous namespace would be reported, although it is the batch's own.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
    target_compile_options(${target} PRIVATE "${VANTEL_LINE_TABLES_ONLY}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR})
    if(ARG_HEADERS_FROM)
        # once the folder is read, as the other program may be defined further down (EVAL puts the
        # names in now: a deferred call reads its variables when it runs)
        cmake_language(EVAL CODE
            "cmake_language(DEFER CALL target_precompile_headers [[${target}]] REUSE_FROM [[${ARG_HEADERS_FROM}]])")
    else()
        target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${VANTEL_STD_HEADERS} ${ARG_HEADERS})
    endif()
    # The home folder is given through env in front of the program, not as an ENVIRONMENT
    # property: the test discovery flattens a property's list, and its second variable would be
    # read as a property name of its own.
    if(ARG_HOME)
        file(MAKE_DIRECTORY ${ARG_HOME})
        list(PREPEND ARG_RUN_THROUGH env HOME=${ARG_HOME} XDG_CONFIG_HOME=${ARG_HOME}/.config)
    endif()
    # A command the discovered cases run through (it is handed the program and its arguments);
    # the discovery reads it when it is set up, so it is set before.
    if(ARG_RUN_THROUGH)
        set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_RUN_THROUGH}")
    endif()
    set(properties FAIL_REGULAR_EXPRESSION "${ARG_ASSERTION_REGEX}")
    if(ARG_LABEL)
        # One label only: the discovery flattens a list here too.
        if(ARG_SLOW)
            message(FATAL_ERROR "${target}: its slow cases carry the label slow, not ${ARG_LABEL} as well")
        endif()
        list(APPEND properties LABELS ${ARG_LABEL})
    endif()

    # Cases that need the keyboard focus run each on an X display of its own
    # (scripts/private-display.sh): on the display the other tests share, their windows take the
    # focus as they come and go, and a loaded machine can keep it away for minutes.
    foreach(case IN LISTS ARG_OWN_DISPLAY)
        add_test(NAME ${case}
            COMMAND ${ARG_RUN_THROUGH} ${PROJECT_SOURCE_DIR}/scripts/private-display.sh
                    $<TARGET_FILE:${target}> --gtest_filter=${case})
        set_tests_properties(${case} PROPERTIES
            FAIL_REGULAR_EXPRESSION "${ARG_ASSERTION_REGEX}" LABELS "display;${ARG_LABEL}")
    endforeach()
    # Every other case is discovered once; the slow ones in a second run of their own, labelled.
    string(JOIN ":" apart ${ARG_SLOW} ${ARG_OWN_DISPLAY})
    set(filter)
    if(apart)
        set(filter TEST_FILTER "-${apart}")
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${filter}
        PROPERTIES ${properties})
    if(ARG_SLOW)
        string(JOIN ":" slow ${ARG_SLOW})
        string(JOIN ":" own ${ARG_OWN_DISPLAY})
        # A clean clone has no record of how long each case took, and CTest then starts them in
        # the order it reads them: a long sweep started last leaves the other cores idle at the
        # end. A high cost starts the sweeps first.
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            TEST_FILTER "${slow}-${own}" PROPERTIES ${properties} LABELS slow COST 1000)
    endif()
endfunction()

# vantel_write_target_links(<file> [<precompiled file>]): writes "target: link;link;..." for every
# library and executable defined below the project's root, with generator expressions evaluated,
# so a script can judge the target graph of the configured build; and into the second file what
# each target precompiles: "target: header;header;..." or "target: from <target>" for a target that
# uses another's precompiled header.
function(vantel_write_target_links file)
    set(folders ${PROJECT_SOURCE_DIR})
    set(lines)
    set(precompiled)
    while(folders)
        list(POP_FRONT folders folder)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
                string(APPEND lines "${target}: $<TARGET_PROPERTY:${target},LINK_LIBRARIES>\n")
                set(from "$<TARGET_PROPERTY:${target},PRECOMPILE_HEADERS_REUSE_FROM>")
                string(APPEND precompiled "${target}: $<IF:$<BOOL:${from}>,from ${from},"
                       "$<TARGET_PROPERTY:${target},PRECOMPILE_HEADERS>>\n")
            endif()
        endforeach()
        get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${children})
    endwhile()
    file(GENERATE OUTPUT ${file} CONTENT "${lines}")
    if(ARGC GREATER 1)
        file(GENERATE OUTPUT ${ARGV1} CONTENT "${precompiled}")
    endif()
endfunction()

# vantel_add_gui_test(<target> SUITE <name> SOURCES ... LIBS ... [HEADERS ... | HEADERS_FROM ...])
# A GUI test program of one subsystem (orvane_widgets_tests, orvane_lookandfeel_tests, ...): the
# sources with the GUI test main and tests/support/GuiTestSupport. Its goldens are
# tests/golden/<suite>/*.png; the pictures of failed comparisons go to build/test-output/<suite>/.
# Run with VANTEL_UPDATE_GOLDEN=1 to (re)write the goldens.
function(vantel_add_gui_test target)
    cmake_parse_arguments(ARG "" "SUITE;HEADERS_FROM" "SOURCES;LIBS;OWN_DISPLAY;HEADERS" ${ARGN})
    find_package(X11 REQUIRED)   # the window-manager check of the cases that need focus
    if(NOT ARG_SUITE)
        message(FATAL_ERROR "vantel_add_gui_test(${target}): SUITE names the folder of its goldens")
    endif()
    vantel_add_gtest(${target}
        SOURCES ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/GuiTestMain.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/GuiTestSupport.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/GuiWindowManager.cpp
        LIBS ${ARG_LIBS} GTest::gtest X11::X11
        OWN_DISPLAY ${ARG_OWN_DISPLAY}
        HEADERS ${ARG_HEADERS} HEADERS_FROM ${ARG_HEADERS_FROM})
    target_compile_definitions(${target} PRIVATE
        VANTEL_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden/${ARG_SUITE}"
        VANTEL_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output/${ARG_SUITE}")
endfunction()
