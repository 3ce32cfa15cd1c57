#!/bin/sh
# make-test-movie.sh - generate a small test movie whose every frame shows its own number.
#
# Usage: make-test-movie.sh OUTPUT [KIND] [SIZE] [RATE] [FRAMES]
#
#   OUTPUT  the movie file to write (overwritten)
#   KIND    avi          AVI, MPEG-4 part 2 video without B-frames, PCM sound (default)
#           avi-bframes  AVI, MPEG-4 part 2 video with two B-frames between references, PCM sound
#           mpg          MPEG-1 program stream (.mpg/.mpeg), 12-frame GOPs with B-frames, MP2 sound
#           mpg-long     MPEG-2 program stream, 50-frame open GOPs with B-frames, MP2 sound
#           asf          ASF, WMV2 video (Windows Media Video 8), WMA2 sound
#           avi-bars     like avi, the picture SMPTE HD colour bars (sharp colour edges)
#           avi-natural  like avi at 4 Mbit/s, the picture a zooming fractal with film grain (natural)
#           avi-huge     AVI, raw video whose header claims 65535x65535 (no picture decodes), PCM sound
#           wav          sound only (a WAVE file), for "no video" cases; SIZE is ignored
#           mkv-2sound   Matroska, like avi with two PCM sound tracks: English 440 Hz, German 660 Hz
#           mkv-2subs    Matroska, like avi with two text subtitle tracks, each with a cue from 0.4 s to
#                        1.2 s and one from 1.2 s to the end (at least 1.2 s long): English SubRip (the default track)
#                        "<i>One</i>" then "WWWWWWWW", and German SubStation titled "Deutsch"
#                        "{\i1}Eins{\i0}\NZwei" then "WW"
#           mkv-chapters Matroska, like avi with three chapters: "Opening" from frame 0, "Middle" from
#                        frame FRAMES*2/5 and one without a title from frame FRAMES*7/10
#           mp4-rot90    MP4, H.264 stored turned with rotation metadata of 90 degrees, as phones
#                        record; shown upright it is SIZE with the block row on top. AAC sound
#           mp4-rot180   the same with 180 degrees
#           mp4-rot270   the same with 270 degrees
#           avi-rows     like avi, with the row of blocks also across the bottom eighth, so that a
#                        test sees whether the picture's bottom is shown
#           avi-interlaced  AVI, interlaced MPEG-2 video (every frame flagged, top field first), PCM
#                        sound: a white box on black running right 12 pixels a field, so that shown
#                        without deinterlacing every moving edge combs
#   SIZE    WIDTHxHEIGHT, default 320x240 (even numbers)
#   RATE    frames per second: 25, 23.976, 29.97 or anything ffmpeg takes (24000/1001); default 25
#   FRAMES  number of frames, default 50
#
# The picture is ffmpeg's moving test pattern (testsrc2) unless the kind names another. Over its top eighth lies a band of 16
# blocks, each 1/16 of the width: block i (counted from the left, 0-based) is black when bit i of
# the frame number is 1 and white when it is 0. The frame number counts from 0. A reader samples
# the middle of each block in a picture of any size and thresholds the brightness at one half.
# The sound is a 440 Hz sine exactly as long as the picture.
#
# Examples:
#   tools/make-test-movie.sh /tmp/a.avi avi-bframes 640x480 23.976 100
#   tools/make-test-movie.sh /tmp/b.mpg mpg 352x288 25 75
set -eu

if [ $# -lt 1 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
    sed -n '2,44s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi

out=$1
kind=${2:-avi}
size=${3:-320x240}
rate=${4:-25}
frames=${5:-50}

case $rate in
    23.976) rate=24000/1001 ;;
    29.97) rate=30000/1001 ;;
    59.94) rate=60000/1001 ;;
esac

width=${size%x*}
height=${size#*x}
band=$((height / 8))

# White band, then one black box per bit, switched on per frame by the timeline's frame number n.
marks="drawbox=x=0:y=0:w=iw:h=$band:color=white:t=fill"
i=0
while [ $i -lt 16 ]; do
    x0=$((width * i / 16))
    x1=$((width * (i + 1) / 16))
    marks="$marks,drawbox=x=$x0:y=0:w=$((x1 - x0)):h=$band:color=black:t=fill:enable='mod(floor(n/$((1 << i))),2)'"
    i=$((i + 1))
done

if [ "$kind" = avi-rows ]; then
    bottom=$((height - band))
    marks="$marks,drawbox=x=0:y=$bottom:w=iw:h=$band:color=white:t=fill"
    i=0
    while [ $i -lt 16 ]; do
        x0=$((width * i / 16))
        x1=$((width * (i + 1) / 16))
        marks="$marks,drawbox=x=$x0:y=$bottom:w=$((x1 - x0)):h=$band:color=black:t=fill:enable='mod(floor(n/$((1 << i))),2)'"
        i=$((i + 1))
    done
fi

# The sound lasts as long as the picture, so the container's length is the picture's length.
seconds=$(awk -v f="$frames" -v r="$rate" 'BEGIN { n = split(r, p, "/"); if (n == 2) r = p[1] / p[2]; printf "%.6f", f / r }')
source="testsrc2=size=$size:rate=$rate"
case $kind in
    avi-bars) source="smptehdbars=size=$size:rate=$rate" ;;
    # The fractal is slow to draw: two seconds of it, looped, with fresh grain on every frame.
    # Two fields a frame, from two moments: the box is drawn at twice the rate, then woven.
    avi-interlaced) source="color=c=black:size=$size:rate=($rate)*2[bg];color=c=white:size=$((width / 6))x$((height / 2)):rate=($rate)*2[box];[bg][box]overlay=x='mod(n*12,W-w)':y=H/4:eval=frame,tinterlace=mode=interleave_top,setfield=tff" ;;
    avi-natural) source="mandelbrot=size=$size:rate=$rate,trim=end_frame=50,loop=loop=-1:size=50,noise=alls=3:allf=t" ;;
esac
picture="$source,format=yuv420p,$marks"
sound="sine=frequency=440:sample_rate=44100:duration=$seconds"

case $kind in
    # A natural picture at a bit rate usual for 720p MPEG-4 files, not at the others' near-lossless one.
    avi-natural) codec="-c:v mpeg4 -b:v 4M -bf 0 -g 25 -c:a pcm_s16le -f avi" ;;
    avi | avi-bars | avi-rows) codec="-c:v mpeg4 -q:v 2 -bf 0 -g 25 -c:a pcm_s16le -f avi" ;;
    avi-interlaced) codec="-c:v mpeg2video -q:v 2 -bf 0 -g 12 -flags +ildct+ilme -top 1 -c:a pcm_s16le -f avi" ;;
    avi-bframes) codec="-c:v mpeg4 -q:v 2 -bf 2 -g 25 -c:a pcm_s16le -f avi" ;;
    mpg) codec="-c:v mpeg1video -q:v 2 -qmin 1 -b_qfactor 1 -b_qoffset 0 -bf 2 -g 12 -flags +cgop -sc_threshold 1000000000 -c:a mp2 -b:a 128k -f mpeg" ;;
    mpg-long) codec="-c:v mpeg2video -q:v 2 -qmin 1 -b_qfactor 1 -b_qoffset 0 -bf 2 -g 50 -sc_threshold 1000000000 -c:a mp2 -b:a 128k -f mpeg" ;;
    asf) codec="-c:v wmv2 -q:v 2 -g 25 -c:a wmav2 -b:a 64k -f asf" ;;
    avi-huge)
        ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$picture" -f lavfi -i "$sound" \
            -frames:v "$frames" -c:v rawvideo -pix_fmt yuv420p -c:a pcm_s16le -f avi "$out"
        # The stream format chunk: "strf", its size, then BITMAPINFOHEADER's size, width and height.
        offset=$(grep -obUa strf "$out" | head -n 1 | cut -d: -f1)
        printf '\377\377\000\000\377\377\000\000' | dd of="$out" bs=1 seek=$((offset + 12)) conv=notrunc status=none
        exit 0
        ;;
    mkv-2sound)
        exec ffmpeg -nostdin -hide_banner -loglevel error -y \
            -f lavfi -i "$picture" -f lavfi -i "$sound" -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=$seconds" \
            -map 0:v -map 1:a -map 2:a -frames:v "$frames" -c:v mpeg4 -q:v 2 -bf 0 -g 25 -c:a pcm_s16le \
            -metadata:s:a:0 language=eng -metadata:s:a:1 language=ger -f matroska "$out"
        ;;
    mkv-2subs)
        if awk -v s="$seconds" 'BEGIN { exit !(s < 1.2) }'; then
            echo "make-test-movie.sh: mkv-2subs needs a movie of at least 1.2 seconds" >&2
            exit 2
        fi
        subs=$(mktemp -d)
        trap 'rm -rf "$subs"' EXIT
        end=$(awk -v s="$seconds" 'BEGIN { t = int(s * 1000); printf "%02d:%02d:%02d,%03d", t / 3600000, t / 60000 % 60, t / 1000 % 60, t % 1000 }')
        printf '1\n00:00:00,400 --> 00:00:01,200\n<i>One</i>\n\n2\n00:00:01,200 --> %s\nWWWWWWWW\n' "$end" >"$subs/eng.srt"
        {
            printf '[Script Info]\nScriptType: v4.00+\nPlayResX: 384\nPlayResY: 288\n\n[V4+ Styles]\n'
            printf 'Format: Name, Fontname, Fontsize, PrimaryColour, Bold, Italic, Alignment, MarginL, MarginR, MarginV\n'
            printf 'Style: Default,Sans,20,&H00FFFFFF,0,0,2,10,10,10\n\n[Events]\n'
            printf 'Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n'
            printf 'Dialogue: 0,0:00:00.40,0:00:01.20,Default,,0,0,0,,{\\i1}Eins{\\i0}\\NZwei\n'
            printf 'Dialogue: 0,0:00:01.20,%s,Default,,0,0,0,,WW\n' "$(echo "$end" | sed 's/^0//; s/,\(..\).$/.\1/')"
        } >"$subs/ger.ass"
        ffmpeg -nostdin -hide_banner -loglevel error -y \
            -f lavfi -i "$picture" -f lavfi -i "$sound" -i "$subs/eng.srt" -i "$subs/ger.ass" \
            -map 0:v -map 1:a -map 2 -map 3 -frames:v "$frames" -c:v mpeg4 -q:v 2 -bf 0 -g 25 -c:a pcm_s16le \
            -c:s:0 subrip -c:s:1 ass -metadata:s:s:0 language=eng -metadata:s:s:1 language=ger \
            -metadata:s:s:1 title=Deutsch -disposition:s:0 default -disposition:s:1 0 -f matroska "$out"
        exit 0
        ;;
    mkv-chapters)
        chapters=$(mktemp)
        trap 'rm -f "$chapters"' EXIT
        # Each chapter's start and end in milliseconds, at its first frame's time.
        awk -v f="$frames" -v r="$rate" 'BEGIN {
            n = split(r, p, "/"); if (n == 2) r = p[1] / p[2]
            split("0 " int(f * 2 / 5) " " int(f * 7 / 10) " " f, at, " ")
            print ";FFMETADATA1"
            for (i = 1; i <= 3; i++) {
                printf "[CHAPTER]\nTIMEBASE=1/1000\nSTART=%d\nEND=%d\n", at[i] * 1000 / r + 0.5, at[i + 1] * 1000 / r + 0.5
                if (i == 1) print "title=Opening"
                if (i == 2) print "title=Middle"
            }
        }' >"$chapters"
        ffmpeg -nostdin -hide_banner -loglevel error -y \
            -f lavfi -i "$picture" -f lavfi -i "$sound" -f ffmetadata -i "$chapters" \
            -map 0:v -map 1:a -map_chapters 2 -frames:v "$frames" -c:v mpeg4 -q:v 2 -bf 0 -g 25 -c:a pcm_s16le \
            -f matroska "$out"
        exit 0
        ;;
    mp4-rot90 | mp4-rot180 | mp4-rot270)
        # The stored picture is the upright one turned so that the container's rotation (this
        # ffmpeg's "rotate" tag, which it writes as a display matrix turning the other way) shows it
        # upright, as ffmpeg's own automatic rotation does.
        case $kind in
            mp4-rot90) back=transpose=clock ;;
            mp4-rot180) back=hflip,vflip ;;
            *) back=transpose=cclock ;;
        esac
        # The muxer writes the rotation only when it copies the stream, so the picture is encoded first.
        ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$picture,$back" -f lavfi -i "$sound" \
            -frames:v "$frames" -c:v libx264 -preset ultrafast -qp 4 -pix_fmt yuv420p -c:a aac -f mp4 "$out.stored"
        ffmpeg -nostdin -hide_banner -loglevel error -y -i "$out.stored" -c copy \
            -metadata:s:v:0 rotate="${kind#mp4-rot}" -f mp4 "$out"
        rm -f "$out.stored"
        exit 0
        ;;
    wav)
        exec ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$sound" -c:a pcm_s16le -f wav "$out"
        ;;
    *)
        echo "make-test-movie.sh: unknown kind '$kind' (avi, avi-bframes, avi-bars, avi-natural, avi-huge, mpg, mpg-long, asf, wav, mkv-2sound, mkv-2subs, mkv-chapters, mp4-rot90, mp4-rot180, mp4-rot270, avi-rows, avi-interlaced)" >&2
        exit 2
        ;;
esac

# shellcheck disable=SC2086 # $codec is a list of options
exec ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "$picture" -f lavfi -i "$sound" \
    -frames:v "$frames" $codec "$out"
