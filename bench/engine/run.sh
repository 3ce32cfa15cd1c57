#!/bin/sh
# Runs the media player's benchmark under a private Xvfb and prints its table.
# Usage: bench/engine/run.sh [BUILD_DIR] [--ladder [quiet|busy] [ROUNDS]]
#   (default: build-engine; the target engine_bench is built). With --ladder it plays the ladder of
#   clips (720p25 to 2160p30, H.264 and HEVC) fullscreen through Zarvio and mpv instead.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build-engine}
[ $# -gt 0 ] && shift
cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" --target engine_bench -j2 >/dev/null

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
sleep 1
# No sound server here: the players play into their null output. A sound server that a sound
# library would start on its own (JACK's) stalls their clocks instead.
export JACK_NO_START_SERVER=1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/engine/engine_bench" "$@"
