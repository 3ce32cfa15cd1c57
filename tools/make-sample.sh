#!/bin/sh
# Makes the sample movie that ./tools/play.sh starts with when it is given no arguments: 20 seconds
# of a slow Mandelbrot zoom at 320 x 240 and 25 frames per second, MPEG-4 in AVI with a soft
# chord, and its subtitle file. Needs ffmpeg. Writes resources/sample/sample.avi and sample.sub.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/resources/sample"
mkdir -p "$out"

ffmpeg -v error -y \
    -f lavfi -i "mandelbrot=size=320x240:rate=25:start_scale=3:end_scale=0.02:end_pts=500" \
    -f lavfi -i "sine=frequency=220:sample_rate=22050:duration=20" \
    -f lavfi -i "sine=frequency=277.18:sample_rate=22050:duration=20" \
    -filter_complex "[1:a][2:a]amix=inputs=2,volume=0.4,afade=t=in:d=1,afade=t=out:st=19:d=1[a]" \
    -map 0:v -map "[a]" -t 20 -c:v mpeg4 -q:v 12 -g 50 -bf 0 -c:a mp2 -b:a 64k -ac 1 \
    "$out/sample.avi"

# Frame-based subtitles: {first frame}{frame it goes}text, "|" for a line break, CR LF line ends.
printf '%s\r\n' \
    '{25}{110}Welcome to Zarvio.' \
    '{135}{235}Subtitles follow the movie|frame by frame.' \
    '{260}{360}Click the movie to bring back|the control panel.' \
    '{385}{490}Open your own movie|with the eject button.' \
    >"$out/sample.sub"
