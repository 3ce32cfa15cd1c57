#!/usr/bin/env bash
# --help, -h and --version answer on standard output and exit 0 without any display.
# Usage: HelpVersionTest.sh <zarvio> <version>
set -euo pipefail
zarvio=$1
version=$2
run()
{
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$zarvio" "$@"
}

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

[ "$(run --version)" = "Zarvio $version" ] || fail "--version printed '$(run --version)'"
for option in --help -h; do
    usage=$(run "$option") || fail "$option exited with $?"
    grep -q "^Usage: zarvio" <<<"$usage" || fail "$option printed no usage: $usage"
    grep -q "zarvio \[--new-window\] <file>\.\.\." <<<"$usage" || fail "$option lacks the one-file form"
    grep -q "zarvio(1)" <<<"$usage" || fail "$option does not point at the manual page"
done
echo "help and version passed"
