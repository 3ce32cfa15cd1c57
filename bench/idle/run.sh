#!/usr/bin/env bash
# How often the idle program wakes: the context switches of all its threads per second, read from
# /proc/PID/task/*/status over a window of seconds, with no movie and with a movie paused; and the
# same for mpv paused on the same movie, as the peer. Runs under a private Xvfb.
# Usage: bench/idle/run.sh [BUILD_DIR] [SECONDS]   (default: build, 10)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
seconds=${2:-10}
zarvio=$build/zarvio
movie=$top/resources/sample/sample.avi
[ -x "$zarvio" ] || { echo "build $zarvio first" >&2; exit 1; }

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids=("$xvfb")
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT INT TERM
export DISPLAY=$display QT_QPA_PLATFORM=xcb
sleep 1

# Context switches of every thread of a process, voluntary and not.
switches()
{
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# CPU time of a process in clock ticks.
ticks()
{
    awk '{ print $14 + $15 }' /proc/"$1"/stat
}

measure()
{
    local name=$1 pid=$2 s0 t0 s1 t1
    s0=$(switches "$pid")
    t0=$(ticks "$pid")
    sleep "$seconds"
    s1=$(switches "$pid")
    t1=$(ticks "$pid")
    awk -v n="$name" -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v d="$seconds" -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%-28s %8.1f switches/s %8.2f%% CPU\n", n, s / d, 100 * t / hz / d }'
}

# The movie window's keys reach it through the X input focus; no window manager is needed.
key_to()
{
    local title=$1 name=$2 id
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
        sleep 0.2
    done
    xdotool windowfocus --sync "$id" key --window "$id" "$name"
}

"$zarvio" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
sleep 3
measure "zarvio, no movie" "$pid"
kill "$pid"; wait "$pid" 2>/dev/null || true

"$zarvio" windowed "$movie" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
sleep 2
key_to '^Zarvio - sample\.avi$' space
sleep 2
measure "zarvio, movie paused" "$pid"
kill "$pid"; wait "$pid" 2>/dev/null || true

if command -v mpv >/dev/null; then
    mpv --no-config --pause --vo=x11 --really-quiet "$movie" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    sleep 3
    measure "mpv --pause --vo=x11" "$pid"
    kill "$pid"; wait "$pid" 2>/dev/null || true
fi
