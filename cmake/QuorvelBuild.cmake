# Build settings shared by all of our own targets.

if (NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set (CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

find_program (QUORVEL_CCACHE ccache)
if (QUORVEL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set (CMAKE_C_COMPILER_LAUNCHER "${QUORVEL_CCACHE}")
    set (CMAKE_CXX_COMPILER_LAUNCHER "${QUORVEL_CCACHE}")
endif()

# One switch per sanitizer build: "address" (with undefined) or "thread".
set (QUORVEL_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")
set (QUORVEL_SANITIZE_FLAGS "")
if (QUORVEL_SANITIZE STREQUAL "address")
    set (QUORVEL_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif (QUORVEL_SANITIZE STREQUAL "thread")
    set (QUORVEL_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif (NOT QUORVEL_SANITIZE STREQUAL "")
    message (FATAL_ERROR "QUORVEL_SANITIZE must be empty, address or thread")
endif()
if (QUORVEL_SANITIZE_FLAGS)
    # Everything in the process, framework included, so reports are not false alarms.
    add_compile_options (${QUORVEL_SANITIZE_FLAGS})
    add_link_options (${QUORVEL_SANITIZE_FLAGS})
endif()

# The fuzz build: clang's libFuzzer coverage on everything in the process, the framework included,
# with the address sanitizer (QUORVEL_SANITIZE=address). Only the fuzz targets are built in it.
option (QUORVEL_FUZZ "Build the libFuzzer targets (clang, with QUORVEL_SANITIZE=address)" OFF)
if (QUORVEL_FUZZ)
    if (NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT QUORVEL_SANITIZE STREQUAL "address")
        message (FATAL_ERROR "QUORVEL_FUZZ needs clang and QUORVEL_SANITIZE=address")
    endif()
    add_compile_options (-fsanitize=fuzzer-no-link)
endif()

# Warnings as errors on our own code only, never on the framework's.
set (QUORVEL_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wsign-compare -Wsign-conversion
    -Wunreachable-code -Wcast-align -Wno-implicit-fallthrough
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>
    -Wno-ignored-qualifiers -Wswitch-enum -Wredundant-decls -Wno-strict-overflow
    $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual -Wreorder -Wzero-as-null-pointer-constant>
    -Werror)

add_library (quorvel_warnings INTERFACE)
target_compile_options (quorvel_warnings INTERFACE ${QUORVEL_WARNING_FLAGS})

# Adds our own files to a target that also compiles framework modules, so that the
# warnings apply to our files only. Paths are relative to the calling folder.
function (quorvel_add_own_sources target)
    target_sources (${target} PRIVATE ${ARGN})
    set_source_files_properties (${ARGN} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${QUORVEL_WARNING_FLAGS}")
endfunction()

# The engine's results must not depend on the compiler's choice to fuse a multiply and an add.
add_library (quorvel_exact_fp INTERFACE)
target_compile_options (quorvel_exact_fp INTERFACE -ffp-contract=off)
