#!/usr/bin/env bash
# Installs what is missing, builds Zarvio and starts it with the given arguments, or on the
# bundled sample movie and its subtitles when there are none.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/deps.sh
. "$top/tools/deps.sh"
# shellcheck disable=SC2086
zarvio_install_missing $ZARVIO_BUILD_PACKAGES $ZARVIO_RUN_PACKAGES

# A build folder the user configured keeps its build type (a Release build stays one); a new one
# is made RelWithDebInfo.
if [ -f "$top/build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$top/build" >/dev/null
else
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$top/build" --target zarvio -j"$(nproc)"

if [ $# -eq 0 ]; then
    set -- windowed "$top/resources/sample/sample.avi" "$top/resources/sample/sample.sub"
fi
exec "$top/build/zarvio" "$@"
