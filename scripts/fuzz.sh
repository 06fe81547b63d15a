#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) on its corpus in
# fuzz/corpus/<name>/; fails when a target crashes. New inputs go to the build tree only.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${FUZZ_BUILD_DIR:-build/fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTELVANE_BUILD_FUZZ=ON -DTELVANE_BUILD_TESTS=OFF -DTELVANE_BUILD_GUI=OFF >/dev/null
targets=""
for source in fuzz/*_fuzzer.cpp; do
    targets="$targets $(basename "$source" .cpp)"
done
# shellcheck disable=SC2086
cmake --build "$build" --target $targets
status=0
for target in $targets; do
    name="${target%_fuzzer}"
    work="$build/fuzz/corpus/$name"
    mkdir -p "$work" "$build/fuzz/crashes"
    log="$build/fuzz/$name.log"
    echo "== $target: $seconds s (log: $log)"
    if "$build/bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/crashes/$name-" "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
        grep -E '^stat::(number_of_executed_units|new_units_added)' "$log" || true
    else
        tail -n 40 "$log" >&2
        echo "$target crashed; the input is in $build/fuzz/crashes/" >&2
        status=1
    fi
done
exit $status
