#!/usr/bin/env bash
# --help, -h and --version answer on standard output and exit 0 without any display; an unknown
# option, long or short, prints the usage on standard error and exits 2, also without any
# display. Both speak the user's language: the usage and the message in Polish under a Polish
# locale.
# Usage: HelpVersionTest.sh <zarvio> <version>
set -euo pipefail
zarvio=$1
version=$2
run()
{
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE LC_ALL=C.UTF-8 "$zarvio" "$@"
}

run_in_polish()
{
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES \
        LANG=pl_PL.UTF-8 "$zarvio" "$@"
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
    grep -qF "zarvio [--new-window] [--stats] [--picture=auto|software|opengl] <file>..." <<<"$usage" || fail "$option lacks the one-file form"
    grep -q "zarvio(1)" <<<"$usage" || fail "$option does not point at the manual page"
done
status=0
usage=$(run --bogus 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || fail "--bogus exited with $status"
grep -q "^Usage: zarvio" <<<"$usage" || fail "--bogus printed no usage on standard error: $usage"
# A short option the player does not have is refused too, rather than taken for a size word.
status=0
usage=$(run -v 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || fail "-v exited with $status"
grep -q "^zarvio: unknown option -v$" <<<"$usage" || fail "-v printed: $usage"

usage=$(run_in_polish --help) || fail "--help in Polish exited with $?"
grep -q "^Użycie: zarvio" <<<"$usage" || fail "--help in Polish printed: $usage"
status=0
usage=$(run_in_polish --bogus 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || fail "--bogus in Polish exited with $status"
grep -q "^zarvio: nieznana opcja --bogus$" <<<"$usage" || fail "--bogus in Polish printed: $usage"
echo "help, version and an unknown option passed, in English and in Polish"
