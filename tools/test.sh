#!/usr/bin/env bash
# Builds and runs every test: the native build, then the sanitizer builds.
# Usage: tools/test.sh
. "$(dirname "$0")/lib.sh"
cd "$root"
"$root/tools/setup.sh" native

status=0

# run_stage <name> <build target> [cmake args...]
run_stage()
{
    local name="$1" target="$2"
    shift 2
    local dir="build/$name"
    echo "== $name"
    configure "$name" "$dir" "$@" || return 1
    cmake --build "$dir" --parallel "$jobs" --target "$target" || return 1
    # A test that fails gets one more run before it counts as failed, as under Wine; the log keeps
    # both runs, so a test that needed the second one still shows.
    with_display ctest --test-dir "$dir" --output-on-failure --no-tests=error --repeat until-pass:2
}

echo "== format"
"$root/tools/check-format.sh" || { echo "format: run clang-format -i on the files above"; status=1; }

run_stage native all -DCMAKE_BUILD_TYPE=Release || status=1
run_stage asan quorvel_sanitized_tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=address \
    -DQUORVEL_BUILD_BENCHMARKS=OFF || status=1
run_stage tsan quorvel_sanitized_tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=thread \
    -DQUORVEL_BUILD_BENCHMARKS=OFF || status=1

# The libFuzzer targets, a minute each, in a clang build of their own.
echo "== fuzz"
"$root/tools/fuzz.sh" --time 60 || status=1

exit "$status"
