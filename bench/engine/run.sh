#!/bin/sh
# Runs the media player's benchmark under a private Xvfb and prints its table.
# Usage: bench/engine/run.sh [BUILD_DIR] [--ladder [quiet|busy] [ROUNDS] | --open-stall]
#   (default: build-engine; the benchmarks are built). With --ladder it plays the ladder of clips
#   (720p25 to 2160p30, H.264 and HEVC) fullscreen through Zarvio and mpv instead; with
#   --open-stall it measures how long the UI thread stands still while a very large movie opens.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build-engine}
[ $# -gt 0 ] && shift
cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" --target engine_bench open_stall_bench zarvio -j2 >/dev/null
program=engine_bench
if [ "${1:-}" = --open-stall ]; then
    program=open_stall_bench
    shift
fi

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
sleep 1
# No sound server here, nor one that a sound library would start on its own (JACK's): both players
# play into their null output alike.
export JACK_NO_START_SERVER=1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/engine/$program" "$@"
