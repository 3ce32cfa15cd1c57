#!/bin/sh
# Runs the open-stall benchmark under a private Xvfb and prints its table.
# Usage: bench/engine/run-open-stall.sh [BUILD_DIR]   (default: build-engine)
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build-engine}
cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" --target open_stall_bench -j2 >/dev/null

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/engine/open_stall_bench"
