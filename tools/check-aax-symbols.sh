#!/usr/bin/env bash
# Lists the AAX symbols that the framework's wrapper object needs and our library does not define:
# there must be none. CTest runs it after the build.
# Usage: tools/check-aax-symbols.sh <nm> <wrapper object> <library archive>
. "$(dirname "$0")/lib.sh"

nm="$1" object="$2" library="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Demangled names only: the symbol kinds go, so that one name can be matched against the other.
"$nm" -C --undefined-only "$object" | sed -E 's/^ *U //' | sort -u > "$work/needed"
"$nm" -C --defined-only "$library" | sed -nE 's/^[0-9a-fA-F]+ [A-TV-Za-z] //p' | sort -u > "$work/defined"

if [ ! -s "$work/needed" ] || [ ! -s "$work/defined" ]; then
    echo "no symbols read from $object or $library" >&2
    exit 1
fi

# Our library's names: the AAX_ and ACF families and its few globals.
comm -23 "$work/needed" "$work/defined" \
    | grep -E 'AAX|ACF|acf|gActiveObjectCount|gHostServices|UpdateGlobalHostServices' > "$work/missing" || true

echo "AAX symbols the wrapper needs from outside the library ($(wc -l < "$work/missing")):"
sed 's/^/  /' "$work/missing"

if [ -s "$work/missing" ]; then
    exit 1
fi

echo "the library defines every AAX symbol the wrapper needs"
