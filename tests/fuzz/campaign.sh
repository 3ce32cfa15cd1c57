#!/bin/sh
# A long campaign of the subtitle fuzzer: EXECUTIONS in all (default 10 million), shared among
# WORKERS processes (default: one per core) on one corpus, at the lowest priority, on inputs of at
# most MAX_LEN bytes (default 1024).
#   tests/fuzz/campaign.sh [EXECUTIONS] [WORKERS] [MAX_LEN]
# Inputs of up to 1024 bytes hold every format's head, a few dozen cues and enough text for the
# encoding's guess, and run about twice as fast here as the 4096 bytes of the short runs; seeds
# longer than that are cut to it for the campaign (and kept whole among the seeds).
# The campaign's build leaves out AddressSanitizer, which makes each execution about three times as
# dear here; UndefinedBehaviorSanitizer and the standard library's bounds checks stay on. Every input
# the campaign kept is then run again in the AddressSanitizer build, and the seeds in the repository
# are replaced by the minimised corpus of the old seeds and the campaign's. It stops at the first
# find and leaves the input as crash-* in the campaign folder ($ZARVIO_FUZZ_CAMPAIGN_DIR, default
# build-fuzz-campaign/run).
set -eu
executions=${1:-10000000}
top=$(cd "$(dirname "$0")/../.." && pwd)
workers=${2:-$(nproc)}
max_len=${3:-1024}
build=$top/build-fuzz-campaign
checked=${ZARVIO_FUZZ_BUILD_DIR:-$top/build-fuzz-subtitles}
run=${ZARVIO_FUZZ_CAMPAIGN_DIR:-$build/run}
seeds=$top/tests/fuzz/seeds/subtitles

configure()
{
    CC=clang CXX=clang++ cmake -S "$top" -B "$1" -DZARVIO_FUZZ=ON -DZARVIO_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "$2" "$3" >"$1.configure.log" 2>&1 || {
        cat "$1.configure.log"
        exit 1
    }
    cmake --build "$1" --target subtitles_fuzzer -j"$(nproc)"
}
configure "$build" -DZARVIO_FUZZ_SANITIZERS=undefined -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS
configure "$checked" -DZARVIO_FUZZ_SANITIZERS=address,undefined -DCMAKE_CXX_FLAGS=

mkdir -p "$run/corpus"
cd "$run"
rm -f fuzz-*.log
# Each worker is a process of its own (-jobs), each its share of the executions; they exchange
# what they find through the corpus folder.
start=$(date +%s)
status=0
nice -n 19 "$build/tests/fuzz/subtitles_fuzzer" -jobs="$workers" -workers="$workers" \
    -runs=$(((executions + workers - 1) / workers)) -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$run/" corpus "$seeds" >campaign.log 2>&1 || status=$?
done_units=0
for log in fuzz-*.log; do
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    done_units=$((done_units + ${units:-0}))
done
echo "campaign: $done_units executions of inputs up to $max_len bytes by $workers workers in $(($(date +%s) - start)) s, status $status"
ls "$run"/crash-* "$run"/timeout-* "$run"/oom-* 2>/dev/null && exit 1
[ "$status" -eq 0 ] || exit "$status"

# Everything kept, under AddressSanitizer: a fault that went unseen without it shows here.
"$checked/tests/fuzz/subtitles_fuzzer" -runs=0 -rss_limit_mb=2048 corpus >asan-check.log 2>&1 || {
    tail -n 40 asan-check.log
    exit 1
}
echo "campaign: the corpus of $(ls corpus | wc -l) inputs ran clean under AddressSanitizer"

# The new seeds: the old ones and the campaign's corpus, minimised; inputs kept by name (a fault's
# regression) stay whatever they cover.
rm -rf merged && mkdir merged
"$checked/tests/fuzz/subtitles_fuzzer" -merge=1 -rss_limit_mb=2048 merged "$seeds" corpus >merge.log 2>&1
for kept in "$seeds"/*; do
    basename "$kept" | grep -qE '^[0-9a-f]{40}$' || cp "$kept" merged/
done
rm -rf "$seeds" && mv merged "$seeds"
echo "campaign: $(ls "$seeds" | wc -l) seeds ($(cat "$seeds"/* | wc -c) bytes)"
