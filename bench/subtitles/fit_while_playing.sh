#!/usr/bin/env bash
# Whether the picture plays on while subtitles are fitted to the speech: the real program plays a
# 1080p24 picture over a two-hour talk sound track (speech_fit_bench's) fullscreen for SECONDS,
# with and without Y pressed after 2 s, alternated ROUNDS times, and prints the frames it drew and
# dropped (its --stats), its CPU seconds and how long the fit took to be said. Under a private Xvfb.
# Usage: bench/subtitles/fit_while_playing.sh [BUILD_DIR] [ROUNDS] [SECONDS]   (build, 3, 30)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
rounds=${2:-3}
seconds=${3:-30}
zarvio=$build/zarvio
[ -x "$zarvio" ] || { echo "build $zarvio first" >&2; exit 1; }

work=${TMPDIR:-/tmp}/zarvio-speech-fit-bench
sound=$work/talk-2h.mka
if [ ! -e "$sound" ]; then
    cmake --build "$build" --target speech_fit_bench -j2 >/dev/null
    "$build/bench/subtitles/speech_fit_bench" >/dev/null
fi
movie=$work/fit-while-playing.mkv
subtitles=$work/fit-while-playing.srt
if [ ! -e "$movie" ]; then
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=24:duration=$((seconds + 10))" \
        -c:v libx264 -preset veryfast -pix_fmt yuv420p "$work/picture.mp4"
    ffmpeg -v error -y -i "$work/picture.mp4" -i "$sound" -map 0:v -map 1:a -c copy "$movie"
fi
# A cue every 5 s for two hours: what the fit reads; where they land does not matter here.
awk 'BEGIN { for (i = 0; i < 1440; i++) { s = i * 5; printf "%d\n%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\nline %d\n\n", i + 1, s / 3600, s / 60 % 60, s % 60, s / 3600, s / 60 % 60, s % 60 + 2, i + 1 } }' >"$subtitles"

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
export DISPLAY=$display QT_QPA_PLATFORM=xcb JACK_NO_START_SERVER=1
sleep 1

# One play: "plain" or "fit"; prints a table row.
play()
{
    local kind=$1 log id said=- start
    log=$(mktemp)
    "$zarvio" --stats --new-window fullscreen "$movie" "$subtitles" >/dev/null 2>"$log" &
    local pid=$!
    start=$(date +%s.%N)
    sleep 2
    if [ "$kind" = fit ]; then
        id=$(xdotool search --onlyvisible --name '^Zarvio - fit-while-playing\.mkv$' | head -n 1)
        xdotool windowfocus --sync "$id" key --window "$id" y
        local asked
        asked=$(date +%s.%N)
        # The fit is said in a box titled "Zarvio".
        while [ "$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print (b - a < '"$seconds"') }')" = 1 ]; do
            if xdotool search --onlyvisible --name '^Zarvio$' >/dev/null 2>&1; then
                said=$(awk -v a="$asked" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f s", b - a }')
                break
            fi
            sleep 0.2
        done
    fi
    local left
    left=$(awk -v a="$start" -v b="$(date +%s.%N)" -v s="$seconds" 'BEGIN { d = s - (b - a); print (d > 0 ? d : 0) }')
    sleep "$left"
    kill -INT "$pid"
    wait "$pid" || true
    # "zarvio: N frames drawn, M dropped, C CPU s"
    awk -v k="$kind" -v s="$said" '/frames drawn/ { printf "| %s | %s | %s | %s | %s |\n", k, $2, $5, $7, s }' "$log"
    rm -f "$log"
}

echo "| $seconds s of 1080p24 fullscreen | frames drawn | dropped | CPU s | fit said after |"
echo "|---|---|---|---|---|"
for _ in $(seq "$rounds"); do
    play plain
    play fit
done
