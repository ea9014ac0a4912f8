#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz (clang, address and undefined-behaviour sanitizers,
# only the fuzz targets and what they link) and runs each from its seed corpus in
# tests/fuzz/corpus/<name>. Inputs found on the way collect in build/fuzz/corpus/<name>; a
# failing input is written to build/fuzz/artifacts/ and fails the run.
# An input that takes longer than 10 s counts as a hang.
# Usage: tools/fuzz.sh [--time SECONDS (default 60) | --runs N] [name...]
. "$(dirname "$0")/lib.sh"
cd "$root"

limit=(-max_total_time=60)
names=()

while [ $# -gt 0 ]; do
    case "$1" in
        --time) limit=(-max_total_time="$2"); shift 2 ;;
        --runs) limit=(-runs="$2"); shift 2 ;;
        *) names+=("$1"); shift ;;
    esac
done

if [ "${#names[@]}" -eq 0 ]; then
    for corpus in tests/fuzz/corpus/*/; do
        names+=("$(basename "$corpus")")
    done
fi

dir=build/fuzz
start=$(date +%s)
configure fuzz "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUORVEL_SANITIZE=address -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_TESTS=OFF
build_quietly fuzz "$dir" "${names[@]/%/_fuzzer}"
echo "fuzz: built in $(($(date +%s) - start)) s"

status=0
mkdir -p "$dir/artifacts"

for name in "${names[@]}"; do
    mkdir -p "$dir/corpus/$name"
    dict=()
    [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
    echo "== fuzz $name"
    start=$(date +%s)

    # A host thread's stack: the reader's recursion must not be able to get near it. Large
    # inputs leave room for nesting that would overflow it if a check let it through.
    if ! (ulimit -s 1024 && "$dir/tests/fuzz/${name}_fuzzer" "${limit[@]}" -max_len=16384 -timeout=10 "${dict[@]}" \
        -print_final_stats=1 -artifact_prefix="$dir/artifacts/$name-" "$dir/corpus/$name" "tests/fuzz/corpus/$name") \
        > "$dir/$name.log" 2>&1; then
        tail -n 60 "$dir/$name.log"
        status=1
    fi

    grep -E "^stat::number_of_executed_units|^Done [0-9]+ runs" "$dir/$name.log" || true
    echo "fuzz $name: $(($(date +%s) - start)) s"
done

exit "$status"
