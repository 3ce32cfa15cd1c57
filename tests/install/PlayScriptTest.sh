#!/usr/bin/env bash
# ./tools/play.sh builds in build/ and starts the program it built: a build folder the user
# configured keeps its build type (a Release build is not made RelWithDebInfo), a new one is made
# RelWithDebInfo, and the arguments reach the program. The script runs from a copy of tools/ beside
# a stand-in project whose "zarvio" prints the build type it was built with and its arguments; the
# packages count as installed, so nothing is installed.
# Usage: PlayScriptTest.sh <source folder>
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

top="$work/top"
mkdir -p "$top/tools" "$work/bin"
cp "$source/tools/play.sh" "$source/tools/deps.sh" "$top/tools/"
cat >"$top/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.19)
project(stand_in NONE)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/zarvio
    CONTENT "#!/bin/sh\necho \"${CMAKE_BUILD_TYPE}: $*\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
add_custom_target(zarvio)
CMAKE
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
chmod +x "$work/bin/dpkg-query"
play()
{
    PATH="$work/bin:$PATH" bash "$top/tools/play.sh" "$@" 2>"$work/play.err" | tail -n 1 ||
        fail "play.sh $* failed: $(cat "$work/play.err")"
}

# A build folder of its own: RelWithDebInfo, and the bundled sample without arguments.
shown=$(play)
[ "$shown" = "RelWithDebInfo: windowed $top/resources/sample/sample.avi $top/resources/sample/sample.sub" ] ||
    fail "a new build folder ran: $shown"

# The user's Release build stays a Release build, for this start and the next.
rm -rf "$top/build"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
for _ in 1 2; do
    shown=$(play fullscreen "my movie.avi")
    [ "$shown" = "Release: fullscreen my movie.avi" ] || fail "a Release build folder ran: $shown"
done
grep -q "^CMAKE_BUILD_TYPE:[A-Z]*=Release$" "$top/build/CMakeCache.txt" || fail "the build type was changed"
echo "play.sh kept the build folder's type and passed the arguments on"
