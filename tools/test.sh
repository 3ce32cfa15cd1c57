#!/usr/bin/env bash
# Installs what the tests need, builds Zarvio, starts a private X server and a private sound
# server, runs every test through CTest, then the unit, GUI and end-to-end tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the threaded ones under ThreadSanitizer, a
# bounded fuzz run and the format check. Stops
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

# Movies made for the tests are made once, into a cache of their own (for this run, unless one is
# named), and copied to the tests that ask for them.
export ZARVIO_TEST_MOVIES="${ZARVIO_TEST_MOVIES:-$work/movies}"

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

    # The threads of the engine's renderer, the fit, the handover and the mixer under
    # ThreadSanitizer. Its runtime aborts when a process it watches forks (a test making a movie,
    # or starting a program through QProcess), so every movie these tests need comes from the cache
    # the first pass filled (or, when that pass ran only some tests, from these tests run once in
    # the plain build), the tests that start programs of their own (the handover's and the
    # mixer's, on the real program) run from the plain build against the sanitized program, and
    # the one engine test that restarts a sound server of its own is left out. Every report goes
    # to a file: a report in the program the tests started fails the pass too.
    echo "== Engine, renderer, fit, handover and mixer tests under ThreadSanitizer"
    tsan_units='^(engine\.|SubtitleFittingTest\.)'
    tsan_forking='SoundComesBackAfterTheSoundServerRestarts'
    tsan_programs='^(Session|VolumeEndToEnd)\.'
    if [ -n "${ZARVIO_CTEST_ARGS:-}" ]; then
        ctest --test-dir "$top/build" -R "$tsan_units" -j"$jobs" --timeout 300 >"$work/movies.log" 2>&1 || true
    fi
    CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVIO_TSAN=ON \
        -DZARVIO_BENCH=OFF >/dev/null
    cmake --build "$top/build-tsan" -j"$jobs"
    mkdir -p "$work/tsan"
    (
        failed=0
        export TSAN_OPTIONS="halt_on_error=0:second_deadlock_stack=1:log_path=$work/tsan/report:suppressions=$top/tools/tsan.supp"
        ZARVIO_TEST_MOVIES_READY=1 ctest --test-dir "$top/build-tsan" -R "$tsan_units" -E "$tsan_forking" \
            --output-on-failure -j"$jobs" --timeout 600 || failed=1
        ZARVIO_TEST_PROGRAM="$top/build-tsan/zarvio" ctest --test-dir "$top/build" -R "$tsan_programs" \
            --output-on-failure --timeout 600 || failed=1
        exit $failed
    ) || status=1
    if ls "$work/tsan"/report.* >/dev/null 2>&1; then
        cat "$work/tsan"/report.*
        echo "ThreadSanitizer reported the above."
        status=1
    fi

    if [ -x "$top/tests/fuzz/run.sh" ]; then
        echo "== Fuzzing the subtitle reader, parser and frame numbers, and the writer of fitted files"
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
