#!/usr/bin/env bash
# Checks that a built AAX plug-in exports exactly the seven entry points of an AAX host's loader,
# and nothing else: a Linux module's dynamic symbols, or a Windows DLL's export table.
# Usage: tools/check-aax-exports.sh <objdump> <plug-in module>
. "$(dirname "$0")/lib.sh"

objdump="$1" module="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%s\n' ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent \
    ACFRegisterPlugin ACFShutdown ACFStartup > "$work/expected"

case "$("$objdump" -f "$module")" in
    *pei-x86-64*)
        # The export table's names follow the line "[Ordinal/Name Pointer] Table".
        "$objdump" -p "$module" \
            | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' \
            | sed -nE 's/^[[:space:]]*\[ *[0-9]+\].* ([^ ]+)$/\1/p' | sort > "$work/exported"
        ;;
    *elf64-x86-64*)
        # Defined dynamic symbols (global, weak or unique); the undefined ones are what it imports.
        "$objdump" -T "$module" | grep -E '^[0-9a-f]{16} ' | grep -v '[*]UND[*]' | awk '{ print $NF }' | sort > "$work/exported"
        ;;
    *)
        echo "$module: neither a Windows x64 DLL nor a Linux x86-64 module" >&2
        exit 1
        ;;
esac

echo "$module exports:"
sed 's/^/  /' "$work/exported"

if ! diff -u "$work/expected" "$work/exported"; then
    echo "the AAX plug-in must export exactly the seven ACF entry points" >&2
    exit 1
fi
