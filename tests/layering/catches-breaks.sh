#!/usr/bin/env bash
# Shows that the layering check fails on what it is there to catch: a link the allow-list does not
# allow, a circle in the allow-list, an include of a layer above, and a file in no target.
set -euo pipefail
targets=${1:?usage: catches-breaks.sh TARGETS ALLOWED SOURCE_TOP}
allowed=${2:?}
top=${3:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
expect_break()
{
    local what=$1 pattern=$2
    shift 2
    if output=$("$here/check-layers.sh" "$@" 2>&1); then
        echo "not caught: $what"
        failures=1
    elif ! grep -q -- "$pattern" <<<"$output"; then
        echo "caught, but not said: $what"
        echo "$output"
        failures=1
    fi
}

"$here/check-layers.sh" "$targets" "$allowed" "$top" >/dev/null || {
    echo "the layers are broken as they stand"
    exit 1
}

# The subtitles may no longer link the core.
sed 's/^zarvio_subtitles: .*/zarvio_subtitles: zarvio_subtitle_file/' "$allowed" >"$work/fewer-links.txt"
expect_break "a link the list does not allow" "zarvio_subtitles links zarvio_core" \
    "$targets" "$work/fewer-links.txt" "$top"

# The core may link start-up: a circle.
sed 's/^zarvio_core: .*/zarvio_core: zarvio_version zarvio_app/' "$allowed" >"$work/circle.txt"
expect_break "a circle" "lead back to it" "$targets" "$work/circle.txt" "$top"

# A copy of the sources where the subtitle parser includes the control panel, and a new file.
mkdir "$work/tree"
(cd "$top" && cp -r core app desktop panel playback subtitles volume dialogs resources "$work/tree/")
echo '#include "panel/ControlPanel.h"' >>"$work/tree/subtitles/SubtitleParser.cpp"
touch "$work/tree/playback/Stray.cpp"
expect_break "an include of a layer above" \
    "subtitles/SubtitleParser.cpp (zarvio_subtitles) includes panel/ControlPanel.h of zarvio_panel" \
    "$targets" "$allowed" "$top" "$work/tree"
expect_break "a file in no target" "playback/Stray.cpp: belongs to no target" \
    "$targets" "$allowed" "$top" "$work/tree"

exit $failures
