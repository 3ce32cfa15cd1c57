#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under two prefixes and checks what a desktop needs:
# exactly the expected files, a desktop entry and software-centre description that the validators
# pass without a warning (the description also as a build with a homepage would make it), every
# icon size and the scalable one, the screenshots, the copyright file, README and changelog, a
# clean manual page, a program that answers --version from its installed place and whose windows
# carry the entry's window class, and no address but the developers' own, where the build was
# given them.
# Usage: InstallTest.sh <build folder> <version> [<contact e-mail> <homepage> [<bug tracker>]]
set -euo pipefail
build=$1
version=$2
email=${3:-}
homepage=${4:-}
bugtracker=${5:-}
id=org.zarvio.Zarvio
sizes="16 22 24 32 48 64 128 256"
screenshots="panel windowed fullscreen"
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# appstreamcli's pedantic check, passed with nothing to say but two hints that stay: the id has
# upper-case letters (org.zarvio.Zarvio names the desktop entry, the icons and the bus name
# alike), and this validator predates <developer>, which newer software centres read.
validate_metainfo()
{
    local report
    report=$(appstreamcli validate --pedantic --no-net "$1" 2>&1) || fail "appstreamcli validate: $report"
    if grep -E '^[EWIP]: ' <<<"$report" |
        grep -Ev '^P: [^ ]+ cid-contains-uppercase-letter |^I: [^ ]+ unknown-tag developer$' >&2; then
        fail "appstreamcli validate --pedantic has more to say: $report"
    fi
}

# <metainfo> <homepage>: with a homepage, each screenshot named by its address there, the panel's
# the default; without one, none (a software centre takes screenshots only by address).
describe_screenshots()
{
    if [ -z "$2" ]; then
        ! grep -q "<screenshot" "$1" || fail "screenshots named without a homepage to serve them"
        return 0
    fi
    local site=${2%/} shot
    for shot in $screenshots; do
        grep -qF "<image>$site/screenshots/$shot.png</image>" "$1" || fail "metainfo lacks the screenshot $shot"
    done
    grep -A2 -F '<screenshot type="default">' "$1" | grep -qF "/panel.png</image>" ||
        fail "the panel is not the default screenshot"
}

# The WM_CLASS of the first window the program shows, started on its own (not handed to a
# running player) with settings of its own.
window_class()
{
    local pid window="" class
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" "$1" --new-window >"$work/run.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    class=$(if [ -n "$window" ]; then xprop -id "$window" WM_CLASS; fi)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    [ -n "$window" ] || fail "the program showed no window: $(cat "$work/run.log")"
    echo "${class#*= }"
}

# The description a build with a homepage, a bug tracker and an e-mail address makes passes as
# well, with its screenshots.
cmake -DZARVIO_METAINFO_OUTPUT="$work/with-addresses.xml" -DPROJECT_VERSION="$version" \
    -DZARVIO_HOMEPAGE=https://zarvio.test/ -DZARVIO_BUGTRACKER=https://zarvio.test/faults \
    -DZARVIO_CONTACT_EMAIL=developers@zarvio.test -P "$source/packaging/Metainfo.cmake"
validate_metainfo "$work/with-addresses.xml"
describe_screenshots "$work/with-addresses.xml" https://zarvio.test/
grep -qF '<url type="bugtracker">https://zarvio.test/faults</url>' "$work/with-addresses.xml" ||
    fail "the bug tracker given is not named"

for prefix in /usr /opt/zarvio; do
    echo "== prefix $prefix"
    dest="$work/dest$(echo "$prefix" | tr / _)"
    DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
        cat "$work/install.log"
        fail "cmake --install failed"
    }
    root="$dest$prefix"

    # Exactly these files, nothing more (no libraries, headers or test files).
    expected="bin/zarvio
share/applications/$id.desktop
share/man/man1/zarvio.1.gz
share/doc/zarvio/copyright
share/doc/zarvio/README.md.gz
share/doc/zarvio/changelog.gz
share/metainfo/$id.metainfo.xml
share/icons/hicolor/scalable/apps/$id.svg"
    for size in $sizes; do
        expected+=$'\n'"share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
    for shot in $screenshots; do
        expected+=$'\n'"share/zarvio/screenshots/$shot.png"
    done
    actual=$(cd "$dest" && find . -type f -o -type l | sed "s|^\./${prefix#/}/||" | LC_ALL=C sort)
    diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") || fail "installed files differ from the expected ones"

    # The installed program runs from its place, without a display.
    [ -x "$root/bin/zarvio" ] || fail "bin/zarvio is not executable"
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/zarvio" --version)
    [ "$answer" = "Zarvio $version" ] || fail "--version printed '$answer'"

    # The desktop entry: valid without a warning, starting the program on one file.
    entry="$root/share/applications/$id.desktop"
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    if grep -Eq "error|warning" <<<"$report"; then
        fail "desktop-file-validate: $report"
    fi
    grep -qx "Exec=zarvio %F" "$entry" || fail "Exec is not 'zarvio %F'"
    grep -qx "Icon=$id" "$entry" || fail "Icon is not $id"
    grep -qx "Categories=AudioVideo;Video;Player;" "$entry" || fail "wrong Categories"
    mime=$(sed -n 's/^MimeType=//p' "$entry")
    for type in video/x-msvideo video/mpeg video/x-ms-asf video/x-ms-wmv video/mp4 video/x-matroska \
        video/webm video/quicktime video/ogg; do
        [[ ";$mime" == *";$type;"* ]] || fail "MimeType lacks $type"
    done
    for type in audio/mpeg audio/flac audio/ogg audio/mp4 audio/x-wav; do
        [[ ";$mime" == *";$type;"* ]] || fail "MimeType lacks the sound type $type"
    done
    for type in application/x-subrip text/x-microdvd text/x-ssa text/vtt text/x-mpl2; do
        [[ ";$mime" == *";$type;"* ]] || fail "MimeType lacks the subtitle type $type"
    done
    # Every type is one the desktop knows (a misspelt one matches no file), but video/vnd.avi,
    # the registered name that shared-mime-info after 2.2 gives AVI; and none is a play list's:
    # Zarvio reads no play-list file.
    for type in ${mime//;/ }; do
        [ "$type" = video/vnd.avi ] || [ -f "/usr/share/mime/$type.xml" ] ||
            grep -q "^$type " /usr/share/mime/aliases ||
            fail "MimeType names $type, which shared-mime-info does not know"
        case $type in
        *mpegurl* | *scpls* | *xspf* | *ms-asx* | *x-ms-wpl*) fail "MimeType claims the play list $type" ;;
        esac
    done
    grep -qx "Actions=new-window;" "$entry" || fail "Actions is not 'new-window;'"
    action=$(sed -n '/^\[Desktop Action new-window\]/,/^\[/p' "$entry")
    grep -qx "Name=New window" <<<"$action" || fail "the new-window action is not named 'New window'"
    grep -qx "Exec=zarvio --new-window %F" <<<"$action" || fail "the new-window action does not run --new-window"
    wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
    [ -n "$wm_class" ] || fail "no StartupWMClass"

    # The icons: each size a PNG of that size.
    for size in $sizes; do
        icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
        got=$(identify -format '%m %wx%h' "$icon")
        [ "$got" = "PNG ${size}x${size}" ] || fail "$icon is '$got'"
    done

    grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$root/share/icons/hicolor/scalable/apps/$id.svg" ||
        fail "the scalable icon is not an SVG drawing"

    # The screenshots: PNGs at least as large as the control panel.
    for shot in $screenshots; do
        read -r format width height < <(identify -format '%m %w %h\n' "$root/share/zarvio/screenshots/$shot.png")
        if [ "$format" != PNG ] || [ "$width" -lt 400 ] || [ "$height" -lt 300 ]; then
            fail "screenshot $shot is '$format ${width}x$height'"
        fi
    done

    # The software-centre description: valid, naming the desktop entry and the version.
    metainfo="$root/share/metainfo/$id.metainfo.xml"
    validate_metainfo "$metainfo"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release is not $version"
    describe_screenshots "$metainfo" "$homepage"

    # The windows carry the class the desktop entry names, so that a dock or a task bar puts them
    # under it; needs a display, as the test runner gives.
    if [ -n "${DISPLAY:-}" ]; then
        shown=$(window_class "$root/bin/zarvio")
        [[ "$shown" == *", \"$wm_class\"" ]] || fail "the windows' WM_CLASS is $shown, the entry says $wm_class"
    fi

    # The manual page: compressed, formats without a warning, carries the version and the keys.
    page="$work/zarvio.1"
    gzip -dc "$root/share/man/man1/zarvio.1.gz" >"$page" || fail "manual page is not gzip"
    warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff: $warnings"
    grep -q "Zarvio $version" "$page" || fail "manual page lacks the version"
    grep -q '^\.SH KEYS' "$page" || fail "manual page lacks the keys"

    # Addresses: only the ones the build was given, each where it belongs, and none made up (the
    # reserved example domains) in any installed file, the program's texts and the compressed files
    # included.
    while IFS= read -r -d '' file; do
        if case $file in
            *.gz) gzip -dc "$file" ;;
            *) cat "$file" ;;
            esac | grep -aEi 'example\.(org|com|net)' >/dev/null; then
            fail "${file#"$root"/} names a made-up address"
        fi
    done < <(find "$root" -type f -print0)
    copyright="$root/share/doc/zarvio/copyright"
    # <value> <file> <text before it> [<text after it>]: the value in its place, or, for a value
    # the build was not given, not even the place.
    check_address()
    {
        if [ -n "$1" ]; then
            grep -qF "$3$1${4:-}" "$2" || fail "$(basename "$2") lacks '$3$1${4:-}'"
        elif grep -qF "$3" "$2"; then
            fail "$(basename "$2") names an address the build was not given: '$3'"
        fi
    }
    check_address "$email" "$metainfo" "<update_contact>" "</update_contact>"
    check_address "$homepage" "$metainfo" '<url type="homepage">' "</url>"
    check_address "$bugtracker" "$metainfo" '<url type="bugtracker">' "</url>"
    check_address "$email" "$copyright" "Upstream-Contact: The Zarvio developers <" ">"
    check_address "$homepage" "$copyright" "Source: "
done
echo "install checks passed"
