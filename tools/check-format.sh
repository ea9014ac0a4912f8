#!/usr/bin/env bash
# Checks our own C++ files against the root .clang-format (the framework's are not ours).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -- 'source/*.cpp' 'source/*.h' 'aax/*.cpp' 'aax/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
    | xargs -r clang-format --dry-run --Werror
