#!/usr/bin/env bash
# Builds the static libpng and libjpeg that the Windows cross build links (Debian ships only
# zlib for mingw-w64), from Debian's own source packages with the project's mingw toolchain.
# Idempotent, and quiet once they are built. Called by tools/setup.sh windows.
#
# Installs into $QUORVEL_MINGW_LIBS, by default ${XDG_CACHE_HOME:-~/.cache}/quorvel/mingw64:
# a folder of the user who builds, so it needs no root (only the deb-src entry does, through
# sudo when not root) and is shared by every clone and build folder of that user.
# Usage: tools/setup-windows-libs.sh [--print-prefix]
. "$(dirname "$0")/lib.sh"

prefix="${QUORVEL_MINGW_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel/mingw64}"
if [ "${1:-}" = --print-prefix ]; then
    echo "$prefix"
    exit 0
fi

stamp="$prefix/.built"
[ -f "$stamp" ] && exit 0

mkdir -p "$prefix"
exec 9> "$prefix/.lock"
flock 9
# Another run may have built them while this one waited.
[ -f "$stamp" ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

# apt-get source needs the release's source index. Mirror the machine's own Debian entries
# as deb-src ones; without any, use the main archive for this release.
have_sources()
{
    apt-cache showsrc libpng-dev 2> /dev/null | grep '^Package:' > /dev/null
}
if ! have_sources; then
    echo "setup: adding the deb-src entry for $(. /etc/os-release && echo "$VERSION_CODENAME")"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/quorvel-deb-src.sources > /dev/null
    elif grep -qs '^deb ' /etc/apt/sources.list; then
        sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/quorvel-deb-src.list > /dev/null
    else
        codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\n' "$codename" |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/quorvel-deb-src.sources > /dev/null
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    have_sources || { echo "setup: no Debian source index after adding deb-src" >&2; exit 1; }
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
log="$work/build.log"
fail()
{
    echo "setup: $1 failed; its log:" >&2
    tail -n 60 "$log" >&2
    exit 1
}

# fetch <binary package>: unpacks the newest source of the package that builds it. A mirror
# can list a version that it does not serve yet, so older listed versions are tried after it.
fetch()
{
    local dir="$work/$1" records name version
    mkdir -p "$dir"
    chmod 755 "$work" "$dir"
    records="$(apt-cache showsrc "$1")"
    name="$(sed -n -e 's/^Package: //p' <<< "$records" | sed -n -e 1p)"
    for version in $(sed -n -e 's/^Version: //p' <<< "$records" | sort -u -r -V); do
        if (cd "$dir" && apt-get source -qq "$name=$version") >> "$log" 2>&1; then
            local dirs=("$dir"/*/)
            echo "$name $version" >> "$work/versions"
            echo "${dirs[0]%/}"
            return 0
        fi
        rm -rf "${dir:?}"/*
    done
    fail "apt-get source $1"
}

# cmake_build <source dir> [cmake args...]
cmake_build()
{
    local src="$1"
    shift
    cmake -S "$src" -B "$src/build-mingw" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WindowsToolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DQUORVEL_MINGW_LIBS="$prefix" \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@" >> "$log" 2>&1 &&
        cmake --build "$src/build-mingw" --parallel 3 >> "$log" 2>&1 &&
        cmake --install "$src/build-mingw" >> "$log" 2>&1
}

echo "setup: building static libpng and libjpeg for mingw-w64 into $prefix"
rm -rf "${prefix:?}/include" "$prefix/lib"

png="$(fetch libpng-dev)"
cmake_build "$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON || fail "libpng"

jpeg="$(fetch libjpeg-dev)"
# No SIMD: it would need nasm, and the plug-in decodes no JPEG on a hot path.
cmake_build "$jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
    -DWITH_JPEG8=OFF || fail "libjpeg"

# JUCE defines JPEG_INTERNALS, which needs the internal header that the install leaves out.
cp "$jpeg/jpegint.h" "$prefix/include/"
# JUCE includes jpeglib.h (inside a namespace of its own) after <windows.h>; the Windows
# jconfig.h then skips its boolean typedef because rpcndr.h has one, but JUCE needs it declared
# in its namespace. Same type as rpcndr.h's, so both can stand.
jconfig="$prefix/include/jconfig.h"
if grep -q '__RPCNDR_H__' "$jconfig"; then
    sed -i -e '/#ifndef __RPCNDR_H__/,/#endif/c\typedef unsigned char boolean;  /* also when rpcndr.h has it */' "$jconfig"
fi
grep -q 'typedef unsigned char boolean;' "$jconfig" || {
    echo "setup: jconfig.h has an unexpected form; boolean not declared" >&2
    exit 1
}

cp "$work/versions" "$stamp"
echo "setup: built $(paste -s -d ' ' "$stamp")"
