#!/bin/sh
# Builds the subtitle fuzz target in a clang build of its own and runs it for a bounded time.
# Usage: tests/fuzz/run.sh [seconds]   (default 60). Exits non-zero when the fuzzer finds a crash;
# the crashing input is left in the build folder as crash-*.
set -eu
seconds=${1:-60}
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${ZARVIO_FUZZ_BUILD_DIR:-$top/build-fuzz-subtitles}

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DZARVIO_FUZZ=ON -DZARVIO_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build.configure.log" 2>&1 || {
    cat "$build.configure.log"
    exit 1
}
cmake --build "$build" --target subtitles_fuzzer -j2

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$build/tests/fuzz/subtitles_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/" \
    "$corpus" "$top/tests/fuzz/seeds/subtitles"
