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

# The Wine session and the tests share one virtual display, which the editor test needs for
# Wine's window driver; the session is started on it so that its desktop process has it too.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/tools/run-windows-tests.sh" "$dir"
fi
exec "$root/tools/run-windows-tests.sh" "$dir"
