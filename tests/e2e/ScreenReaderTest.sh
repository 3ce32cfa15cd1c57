#!/usr/bin/env bash
# The control panel as a screen reader meets it: the real program on an X server of its own, on a
# private session bus with the accessibility bus, walked by an AT-SPI client (pyatspi).
# Usage: ScreenReaderTest.sh ZARVIO_BINARY SOURCE_DIR
set -euo pipefail
binary=$1
source_dir=$2

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${ZARVIO_SCREEN_READER_BUS:-}" ]; then
    # A session bus of the test's own: the program, the accessibility bus and the client meet there.
    exec env ZARVIO_SCREEN_READER_BUS=1 dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup()
{
    for pid in "${pids[@]}"; do
        kill "$pid" >/dev/null 2>&1 || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The program's settings and the bus launcher's files stay in the test's folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done

"$source_dir/tools/make-test-movie.sh" "$work/sample.avi" avi 320x240 25 250 >/dev/null 2>&1

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
/usr/bin/python3 "$source_dir/tests/e2e/screen_reader.py" "$binary" "$work/sample.avi" "$work"
