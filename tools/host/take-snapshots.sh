#!/usr/bin/env bash
# Takes the build's snapshots of the editor, always on a virtual X display of its own, so that
# no other window, and no window manager's frame, can get into the pictures.
# Usage: take-snapshots.sh <quorvel_host> <Quorvel.vst3> <output folder>
set -euo pipefail

# Opening the editor asks the maker's server for a newer version: the snapshots keep that on
# this machine, in a network of their own.
if [ -z "${QUORVEL_SNAPSHOT_NETWORK:-}" ]; then
    export QUORVEL_SNAPSHOT_NETWORK=1
    if [ "$(id -u)" -eq 0 ]; then
        exec unshare --net "$0" "$@"
    fi
    exec unshare --net --map-root-user "$0" "$@"
fi

if [ -z "${QUORVEL_SNAPSHOT_DISPLAY:-}" ]; then
    export QUORVEL_SNAPSHOT_DISPLAY=1
    . "$(dirname "$0")/../lib.sh"
    on_virtual_display "$0" "$@"
    exit
fi

host="$1"
plugin="$2"
out="$3"
mkdir -p "$out"

"$host" snapshot "$plugin" --wait 1500 --capture "$out/default.png"
"$host" snapshot "$plugin" --set Level=1 --wait 300 --click 110,32 --wait 1200 --capture "$out/level-1-decibel.png"
"$host" snapshot "$plugin" --set Monitor=1 --wait 1500 --capture "$out/monitor-on.png"
