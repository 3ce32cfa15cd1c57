#!/usr/bin/env bash
# --help, -h and --version answer on standard output and exit 0 without any display; an unknown
# option prints the usage on standard error and exits 2, also without any display.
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
    grep -q "zarvio \[--new-window\] \[--stats\] <file>\.\.\." <<<"$usage" || fail "$option lacks the one-file form"
    grep -q "zarvio(1)" <<<"$usage" || fail "$option does not point at the manual page"
done
status=0
usage=$(run --bogus 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || fail "--bogus exited with $status"
grep -q "^Usage: zarvio" <<<"$usage" || fail "--bogus printed no usage on standard error: $usage"
echo "help, version and an unknown option passed"
