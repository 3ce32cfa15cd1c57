#!/bin/sh
# Builds the fuzz targets in a clang build of their own and runs each for its share of a bounded
# time: the subtitle reader and parser, and the writer of fitted files.
# Usage: tests/fuzz/run.sh [seconds]   (default 60, shared by the targets). Exits non-zero when a
# fuzzer finds a crash; the crashing input is left in the build folder as TARGET-crash-*.
set -eu
seconds=${1:-60}
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${ZARVIO_FUZZ_BUILD_DIR:-$top/build-fuzz-subtitles}
targets="subtitles_fuzzer fitted_writer_fuzzer"
count=$(echo $targets | wc -w)
share=$((seconds / count))
[ "$share" -ge 1 ] || share=1

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DZARVIO_FUZZ=ON -DZARVIO_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build.configure.log" 2>&1 || {
    cat "$build.configure.log"
    exit 1
}
# shellcheck disable=SC2086
cmake --build "$build" --target $targets -j2

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
for target in $targets; do
    echo "== $target for $share s"
    mkdir -p "$corpus/$target"
    "$build/tests/fuzz/$target" -max_total_time="$share" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/$target-" \
        "$corpus/$target" "$top/tests/fuzz/seeds/subtitles"
done
