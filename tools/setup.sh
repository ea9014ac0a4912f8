#!/usr/bin/env bash
# Installs everything the build and the tests need from Debian's archive.
# Idempotent and quiet when all is there. Usage: tools/setup.sh [native|windows|profile|all]
. "$(dirname "$0")/lib.sh"

what="${1:-native}"

# Build, plug-ins and native tests.
native_packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source fst-dev libcurl4-openssl-dev
    libflac-dev libvorbis-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang-format xvfb xauth libxtst-dev
    clang-14 libclang-rt-14-dev
    python3 openssl
    python3-pil fonts-urw-base35 fonts-dejavu-core
    fonts-vlgothic fonts-arphic-gbsn00lp
)

# Cross build of the Windows plug-ins and their tests under Wine.
windows_packages=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev wine wine64 xvfb xauth dpkg-dev
)

# Profiling the engine (callgrind, perf): for measuring by hand, not needed by builds or tests.
profile_packages=(
    valgrind linux-perf
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

missing=()
want=("${native_packages[@]}")
if [ "$what" = windows ] || [ "$what" = all ]; then
    want+=("${windows_packages[@]}")
fi
if [ "$what" = profile ] || [ "$what" = all ]; then
    want+=("${profile_packages[@]}")
fi

for p in "${want[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
    if [ "$status" != "install ok installed" ]; then
        missing+=("$p")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
fi

if [ "$what" = windows ] || [ "$what" = all ]; then
    if [ -x "$root/tools/setup-windows-libs.sh" ]; then
        "$root/tools/setup-windows-libs.sh"
    fi
fi
