#!/usr/bin/env bash
# Installs what the tests need, builds Zarvio, starts a private X server and a private sound
# server, runs every test through CTest, then the unit, GUI and end-to-end tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzz run and the format check. Stops
# what it started and fails when anything fails. ZARVIO_QUICK=1 runs the first CTest pass only;
# ZARVIO_CTEST_ARGS adds arguments to it (ZARVIO_CTEST_ARGS="-R MediaPlayer" runs those tests alone),
# and ZARVIO_JOBS sets how many tests and compilers run at once (the processors by default).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/deps.sh
. "$top/tools/deps.sh"
# shellcheck disable=SC2086
zarvio_install_missing $ZARVIO_BUILD_PACKAGES $ZARVIO_RUN_PACKAGES $ZARVIO_TEST_PACKAGES

# The tests read the program's English texts: they run in the C locale, whatever the user's is (the
# one test in Polish sets its own).
export LC_ALL=C.UTF-8
unset LANGUAGE LC_MESSAGES
# The tests drive Qt's own file dialogs, by their titles and keys, as on a bare X server: no
# desktop's platform theme, whose dialogs the program would show, even when run from a desktop.
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID

jobs=${ZARVIO_JOBS:-$(nproc)}
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$jobs"

# Everything the tests start lives in one folder and goes when the script ends.
work=$(mktemp -d)
xvfb_pid=""
cleanup()
{
    if [ -n "${PULSE_SERVER:-}" ]; then
        pulseaudio -k >/dev/null 2>&1 || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" >/dev/null 2>&1 || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A private X server on the first free display.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    if [ -e "/tmp/.X11-unix/X$display" ]; then
        break
    fi
    sleep 0.1
done
export DISPLAY=":$display"

# A private sound server with a pipe sink (the null sink works in 2-second blocks). It starts
# before any test process, since ALSA resolves "default" once per process.
export SOUND_DIR="$work/sound"
export XDG_RUNTIME_DIR="$SOUND_DIR/xdg" PULSE_RUNTIME_PATH="$SOUND_DIR/xdg/pulse"
export PULSE_STATE_PATH="$SOUND_DIR/state" PULSE_COOKIE="$SOUND_DIR/cookie"
export PULSE_SERVER="unix:$SOUND_DIR/xdg/pulse/native"
mkdir -p "$XDG_RUNTIME_DIR" "$PULSE_STATE_PATH"
chmod 700 "$XDG_RUNTIME_DIR"
HOME="$SOUND_DIR" pulseaudio --daemonize=yes -n --exit-idle-time=-1 --log-target="file:$SOUND_DIR/pulse.log" \
    -L "module-pipe-sink sink_name=testsink file=$SOUND_DIR/sink.fifo use_system_clock_for_timing=yes" \
    -L "module-native-protocol-unix auth-anonymous=1"
# Keep the pipe drained so the sink never blocks.
cat "$SOUND_DIR/sink.fifo" >/dev/null 2>&1 &

status=0
# shellcheck disable=SC2086
ctest --test-dir "$top/build" --output-on-failure -j"$jobs" --timeout 300 ${ZARVIO_CTEST_ARGS:-} || status=1

if [ "${ZARVIO_QUICK:-0}" != 1 ]; then
    # The whole program runs sanitized here, not only its parts: a fault in window or start-up code
    # shows only when the windows are made and the program is started. The intro's test is left to
    # the first pass: it times the intro's pictures, which a sanitized build draws too slowly.
    echo "== Unit, GUI and end-to-end tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZARVIO_SANITIZE=ON -DZARVIO_BENCH=OFF >/dev/null
    cmake --build "$top/build-sanitize" -j"$jobs"
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir "$top/build-sanitize" -L "^(unit|gui|e2e)$" \
        -E "TheCoverOpensIntoButtonsAndEjectOpensAMovieAndItsSubtitles" --output-on-failure -j"$jobs" --timeout 300 || status=1

    if [ -x "$top/tests/fuzz/run.sh" ]; then
        echo "== Fuzzing the subtitle reader, parser and frame numbers"
        # The fuzzer reports every new input; keep its log and show the end, or all of it on a find.
        if "$top/tests/fuzz/run.sh" 60 >"$work/fuzz.log" 2>&1; then
            tail -n 12 "$work/fuzz.log"
        else
            cat "$work/fuzz.log"
            status=1
        fi
    fi

    echo "== Format check"
    if ! git -C "$top" ls-files -z -- '*.cpp' '*.h' | (cd "$top" && xargs -0 clang-format --dry-run -Werror); then
        status=1
    fi
fi

if [ $status -ne 0 ]; then
    echo "Some tests failed."
fi
exit $status
