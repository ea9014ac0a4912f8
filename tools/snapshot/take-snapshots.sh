#!/usr/bin/env bash
# Takes the build's snapshots of the editor, on a virtual X display when there is no display.
# Usage: take-snapshots.sh <quorvel_snapshot> <Quorvel.vst3> <output folder>
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

tool="$1"
plugin="$2"
out="$3"
mkdir -p "$out"

"$tool" "$plugin" --wait 1500 --capture "$out/default.png"
"$tool" "$plugin" --set Level=1 --wait 300 --click 110,32 --wait 1200 --capture "$out/level-1-decibel.png"
"$tool" "$plugin" --set Monitor=1 --wait 1500 --capture "$out/monitor-on.png"
