#!/usr/bin/env bash
# Shows three faults inside the framework's plug-in wrappers that no check on our side of the
# framework can reach, each through the built plug-ins in the console host under
# AddressSanitizer. The plug-in code cannot guard against them: each happens in the wrapper
# before the processor is called. Not part of CI: each run ends in a sanitizer report (or, in a
# build without sanitizers, may corrupt memory or crash).
#   1. VST3 setState: a trailing "JUCEPrivateData" block that announces a size larger than the
#      state makes JuceVST3Component::setStateInformation subtract it from the state's size
#      unchecked and hand ValueTree::readFromData the pointer and size that result: with a size
#      of 2^31 - 16 the reader starts 2 GB before the state; with 2^64 - 16 it starts 7 bytes
#      before its end and may read up to 2^64 - 16 bytes.
#   2. VST3 process: a block longer than the maxSamplesPerBlock the host announced is copied
#      into the wrapper's scratch buffers (ClientBufferMapperData), which are sized by it.
#   3. VST2 processReplacing: where the host hands one buffer for both outputs, the wrapper makes
#      a temporary channel of twice the announced block size and copies the whole block into it.
# Usage: tools/framework-faults.sh
. "$(dirname "$0")/lib.sh"
cd "$root"

dir=build/asan
configure asan "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=address -DQUORVEL_BUILD_BENCHMARKS=OFF
build_quietly framework-faults "$dir" quorvel_host Quorvel_VST3 Quorvel_VST
# Each repro is expected to fail: show() reads its exit code instead of stopping at it.
set +e

host="$dir/tools/host/quorvel_host_artefacts/RelWithDebInfo/quorvel_host"
vst3="$dir/Quorvel_artefacts/RelWithDebInfo/VST3/Quorvel.vst3"
vst2="$dir/Quorvel_artefacts/RelWithDebInfo/VST/Quorvel.so"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

# show <title> <command...>: runs a repro and prints the sanitizer's verdict and the frames in the
# framework.
show()
{
    local title="$1"
    shift
    echo "== $title"
    "$@" > "$work/out.txt" 2>&1
    local code=$?

    if grep -q "ERROR: AddressSanitizer" "$work/out.txt"; then
        grep -m1 "ERROR: AddressSanitizer" "$work/out.txt"
        grep -E "^ +#[0-9]+ " "$work/out.txt" | grep -vE "sanitizer|asan|libc\.so" | head -n 4 | cut -c1-220
    else
        echo "no sanitizer report (exit code $code)"
    fi
}

# 1. Our default state with the wrapper's trailer, whose size field says 2^31 - 16.
python3 - "$work/trailer.bin" <<'PY'
import struct, sys
text = b'<?xml version="1.0" encoding="UTF-8"?> <MYPLUGINSETTINGS dbEnable="1" dbMain="0.0" dbWarmth="0.0" dbOutput="0.9950000047683716" dbMonitor="0" isDecibel="0"/>'
state = b'VC2!' + struct.pack('<I', len(text)) + text + b'\0'
open(sys.argv[1], 'wb').write(state + struct.pack('<Q', 0) + struct.pack('<q', 2**31 - 16) + b'JUCEPrivateData')
PY
show "VST3 state with a trailer that overstates its size" \
    "$host" roundtrip "$vst3" --input "$work/trailer.bin" --output "$work/restored.bin"

# 2 and 3. A generated signal in blocks of 4096 after preparing for 64.
python3 - "$work/signal.raw" <<'PY'
import math, struct, sys
n = 8192
samples = [0.5 * math.sin(i * 0.01 * (1 + c)) for c in range(2) for i in range(n)]
open(sys.argv[1], 'wb').write(struct.pack('<%dd' % len(samples), *samples))
PY
show "VST3 block longer than announced" \
    "$host" process "$vst3" --input "$work/signal.raw" --output "$work/out.raw" --raw --prepare-block 64 --block 4096
show "VST2 block longer than announced, one buffer for both outputs" \
    "$host" process "$vst2" --input "$work/signal.raw" --output "$work/out.raw" --raw --prepare-block 64 --block 4096 --shared-output
