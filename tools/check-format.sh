#!/usr/bin/env bash
# Checks our own C++ files against the root .clang-format (the framework's are not ours).
# Only C++: clang-format would read the CMake files as C++ and mangle them.
. "$(dirname "$0")/lib.sh"
cd "$root"
git ls-files -- 'source/*.cpp' 'source/*.h' 'aax/*.cpp' 'aax/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
    | xargs -r clang-format --dry-run --Werror
