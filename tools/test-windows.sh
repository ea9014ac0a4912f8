#!/usr/bin/env bash
# Cross-builds the Windows x64 plug-ins and their tests with mingw-w64 and runs the tests
# under Wine through CTest, in the project's own Wine session (tools/wine-session.sh).
# Usage: tools/test-windows.sh   (QUORVEL_JOBS sets the build's parallel jobs, default nproc)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/tools/setup.sh" windows

jobs="${QUORVEL_JOBS:-$(nproc)}"
dir=build/windows
mkdir -p build

echo "== windows"
if ! cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WindowsToolchain.cmake" \
    -DQUORVEL_MINGW_LIBS="$("$root/tools/setup-windows-libs.sh" --print-prefix)" \
    -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_BENCHMARKS=OFF > build/windows.configure.log 2>&1; then
    cat build/windows.configure.log
    exit 1
fi
cmake --build "$dir" --parallel "$jobs"

# Only this prefix's server and its processes are stopped afterwards, whatever happens.
trap '"$root/tools/wine-session.sh" stop' EXIT
"$root/tools/wine-session.sh" start
# Every editor the tests open asks the maker's server for a newer version: with root, the tests
# run in a network of their own, so that nothing leaves this machine.
isolated=()
if [ "$(id -u)" -eq 0 ] && unshare --net true 2> /dev/null; then
    isolated=(unshare --net)
fi
"${isolated[@]}" ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout 600
