# GoogleTest and Google Benchmark: Debian's packages natively, built from source when cross-compiling.
include (CTest)

if (CMAKE_CROSSCOMPILING)
    if (NOT TARGET GTest::gtest)
        set (INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        add_subdirectory (/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
        # GoogleTest 1.11 and later name their own GTest:: aliases.
        foreach (lib gtest gtest_main gmock)
            if (NOT TARGET GTest::${lib})
                add_library (GTest::${lib} ALIAS ${lib})
            endif()
        endforeach()
    endif()
else()
    find_package (GTest REQUIRED)
endif()

include (GoogleTest)

option (QUORVEL_BUILD_BENCHMARKS "Build the benchmark target (not a test)" ON)
if (QUORVEL_BUILD_BENCHMARKS AND NOT CMAKE_CROSSCOMPILING)
    find_package (benchmark REQUIRED)
endif()

# A sanitizer build compiles and registers only the tests that its sanitizer covers,
# collected under this target.
add_custom_target (quorvel_sanitized_tests)

# quorvel_add_test (<target> [SANITIZE address|thread ...] [TEST_FILTER <gtest filter>]
#                   [PROPERTIES <ctest properties>...])
# Registers a GoogleTest executable with CTest; its tests are listed when CTest runs.
function (quorvel_add_test target)
    cmake_parse_arguments (ARG "" "TEST_FILTER" "SANITIZE;PROPERTIES" ${ARGN})
    if (QUORVEL_SANITIZE)
        if (NOT QUORVEL_SANITIZE IN_LIST ARG_SANITIZE)
            return()
        endif()
        add_dependencies (quorvel_sanitized_tests ${target})
    endif()
    set (ARG_TEST_FILTER_OPTION "")
    if (ARG_TEST_FILTER)
        set (ARG_TEST_FILTER_OPTION TEST_FILTER "${ARG_TEST_FILTER}")
    endif()
    gtest_discover_tests (${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        ${ARG_TEST_FILTER_OPTION}
        ${ARG_PROPERTIES})
endfunction()
