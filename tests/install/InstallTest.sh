#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under two prefixes and checks what a desktop needs:
# exactly the expected files, a valid desktop entry and software-centre description, every icon
# size and the scalable one, the copyright file, README and changelog, a clean manual page, a
# program that answers --version from its installed place, and no address but the developers' own,
# where the build was given them.
# Usage: InstallTest.sh <build folder> <version> [<contact e-mail> <homepage>]
set -euo pipefail
build=$1
version=$2
email=${3:-}
homepage=${4:-}
id=org.zarvio.Zarvio
sizes="16 22 24 32 48 64 128 256"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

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

    # The icons: each size a PNG of that size.
    for size in $sizes; do
        icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
        got=$(identify -format '%m %wx%h' "$icon")
        [ "$got" = "PNG ${size}x${size}" ] || fail "$icon is '$got'"
    done

    grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$root/share/icons/hicolor/scalable/apps/$id.svg" ||
        fail "the scalable icon is not an SVG drawing"

    # The software-centre description: valid, naming the desktop entry and the version.
    metainfo="$root/share/metainfo/$id.metainfo.xml"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release is not $version"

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
    check_address "$email" "$copyright" "Upstream-Contact: The Zarvio developers <" ">"
    check_address "$homepage" "$copyright" "Source: "
done
echo "install checks passed"
