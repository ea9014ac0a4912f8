#!/usr/bin/env bash
# Cross-builds the Windows x64 plug-ins and their tests with mingw-w64 and runs the tests
# under Wine through CTest, in the project's own Wine session (tools/wine-session.sh).
# Usage: tools/test-windows.sh   (QUORVEL_JOBS sets the build's parallel jobs, default nproc)
. "$(dirname "$0")/lib.sh"
cd "$root"
"$root/tools/setup.sh" windows

dir=build/windows

echo "== windows"
configure windows "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WindowsToolchain.cmake" \
    -DQUORVEL_MINGW_LIBS="$("$root/tools/setup-windows-libs.sh" --print-prefix)" \
    -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_BENCHMARKS=OFF
cmake --build "$dir" --parallel "$jobs"

# The Wine session and the tests share one virtual display, which the editor test needs for
# Wine's window driver; the session is started on it so that its desktop process has it too.
with_display "$root/tools/run-windows-tests.sh" "$dir"
