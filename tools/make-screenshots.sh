#!/usr/bin/env bash
# Makes the software centre's screenshots from the build's own program: starts zarvio on the sample
# movie and its subtitles on a private X server (Xvfb, 1280 x 720) under openbox, so the windows
# carry a window manager's frames, and saves what the screen shows as PNGs:
#   windowed.png    the movie in its window with a subtitle in the band under the picture
#   panel.png       the control panel brought back over the movie by a click on the picture
#   fullscreen.png  the movie fullscreen, letterboxed, with a subtitle
# The windowed views are cut to the windows with a margin. Needs Xvfb, openbox, xdotool and
# ImageMagick (import, convert). No sound server is needed: the picture plays without one.
# Usage: tools/make-screenshots.sh [<build folder> [<output folder>]]
#   defaults: build/ and resources/desktop/screenshots/ of the source tree.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build}
out=${2:-$top/resources/desktop/screenshots}
program="$build/zarvio"
movie="$top/resources/sample/sample.avi"
subtitles="$top/resources/sample/sample.sub"
[ -x "$program" ] || {
    echo "no program at $program: build it first" >&2
    exit 1
}
for tool in Xvfb openbox xdotool import convert; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing" >&2
        exit 1
    }
done
mkdir -p "$out"

work=$(mktemp -d)
pids=()
cleanup()
{
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A private server on the first free display: never a fixed number, others may run their own.
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp 2>/dev/null)
read -r -u 3 display
export DISPLAY=":$display"
pids+=($!)
openbox >/dev/null 2>&1 &
pids+=($!)
# Settings and the single player's bus stay out of the user's own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# Waits until a window of this exact title is shown and prints its id.
wait_for_window()
{
    for _ in $(seq 100); do
        if id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window '$1' appeared" >&2
    return 1
}

# Saves the screen to $1, cut to what is not the black root window, with a margin.
save_windows()
{
    import -window root "$work/screen.png"
    convert "$work/screen.png" -trim +repage -bordercolor black -border 40 "$1"
}

start()
{
    "$program" --new-window "$1" "$movie" "$subtitles" >"$work/zarvio.log" 2>&1 &
    zarvio=$!
}

stop()
{
    kill "$zarvio" 2>/dev/null || true
    wait "$zarvio" 2>/dev/null || true
}

# The sample's first subtitle shows from 1 s to 4.4 s, its second from 5.4 s to 9.4 s.
start windowed
window=$(wait_for_window "Zarvio - sample.avi")
sleep 3
save_windows "$out/windowed.png"
# The panel hides itself after the start; a click on the picture brings it back.
xdotool mousemove --window "$window" 60 60 click 1
sleep 3
save_windows "$out/panel.png"
stop

start fullscreen
wait_for_window "Zarvio - sample.avi" >/dev/null
sleep 6
import -window root "$out/fullscreen.png"
stop

for name in windowed panel fullscreen; do
    echo "$out/$name.png: $(identify -format '%wx%h' "$out/$name.png")"
done
