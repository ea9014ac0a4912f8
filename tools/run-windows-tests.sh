#!/usr/bin/env bash
# Runs the cross-built Windows tests under Wine in the project's own session; tools/test-windows.sh
# builds them and calls this on a display. Usage: tools/run-windows-tests.sh <build dir>
. "$(dirname "$0")/lib.sh"

dir="${1:?usage: tools/run-windows-tests.sh <build dir>}"

# Only this prefix's server and its processes are stopped afterwards, whatever happens.
trap '"$root/tools/wine-session.sh" stop' EXIT
"$root/tools/wine-session.sh" start

# Every editor the tests open asks the maker's server for a newer version: with root, the tests
# run in a network of their own, so that nothing leaves this machine.
isolated=()
if [ "$(id -u)" -eq 0 ] && unshare --net true 2> /dev/null; then
    isolated=(unshare --net)
fi

# Wine's own loader now and then fails an assertion while a test program exits after its tests
# passed; a test gets one more run before it counts as failed.
"${isolated[@]}" ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout 600 --repeat until-pass:2
