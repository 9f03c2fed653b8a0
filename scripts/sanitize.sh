#!/usr/bin/env bash
# The test suite under AddressSanitizer + UndefinedBehaviorSanitizer, the whole show rendered
# headlessly under them (its music compared with the plain build's), and the player's threads and
# the C library's songs on threads of their own under ThreadSanitizer. Each run's output is kept
# in build-*/sanitizer-logs/; any sanitizer report is printed in full and fails the script.
#   scripts/sanitize.sh [asan|tsan|all]      (default all)
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
jobs=$(nproc)
# A report aborts the process, so that no exit code a test expects can hide it.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
# intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 takes a block of dynamic thread-local
# storage for one with a header of glibc before 2.25 whenever the block begins 16 bytes into a
# page, and reads the two words before it as an address and a length. Where the allocator
# happens to place a block so (the shows with ffmpeg beside them did, in some builds every time),
# the leak checker's tracer then crashes at exit ("Tracer caught signal 11").
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
# The software GL driver renders on the calling thread: its worker threads, still running at
# exit, can crash the leak checker's scan of the stopped process.
export LP_NUM_THREADS=0
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# Lines that begin a sanitizer's report.
report_start='ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|(WARNING|ERROR): ThreadSanitizer|LeakSanitizer has encountered a fatal error|Tracer caught signal'
# run_program NAME COMMAND...: one process, its output in $logs/NAME.log. Returns 0 when it
# passed without a report, and otherwise prints the output in full and returns 1.
run_program() {
    local name=$1 status=0
    shift
    "$@" >"$logs/$name.log" 2>&1 || status=$?
    if [ $status -eq 0 ] && ! grep -qE "$report_start" "$logs/$name.log"; then
        return 0
    fi
    echo "sanitize: $name failed (exit $status); its output, $logs/$name.log:" >&2
    cat "$logs/$name.log" >&2
    return 1
}

# run_suite NAME CTEST-ARGUMENTS...: the suite, verbose, into $logs/NAME.log. Returns 0 when it
# passed without a report, and otherwise prints the output of every test that failed or
# reported and returns 1.
run_suite() {
    local name=$1 status=0 test tests
    shift
    ctest --test-dir build-asan -V -j"$jobs" "$@" >"$logs/$name.log" 2>&1 || status=$?
    tests=$(grep -oE "^[0-9]+: .*($report_start)" "$logs/$name.log" | cut -d: -f1 || true)
    if [ $status -ne 0 ] && [ -f build-asan/Testing/Temporary/LastTestsFailed.log ]; then
        tests="$tests $(cut -d: -f1 build-asan/Testing/Temporary/LastTestsFailed.log)"
    fi
    if [ $status -eq 0 ] && [ -z "${tests// /}" ]; then
        return 0
    fi
    for test in $(printf '%s\n' $tests | sort -un); do
        echo "sanitize: $name: test $test failed or reported:" >&2
        grep -E "^$test: " "$logs/$name.log" >&2 || true
    done
    echo "sanitize: $name failed (exit $status); the whole output is in $logs/$name.log" >&2
    grep -A100 -E '^[0-9]+% tests passed' "$logs/$name.log" >&2 || true
    return 1
}

if [ "$which" = all ] || [ "$which" = asan ]; then
    echo "sanitize: address + undefined behaviour" >&2
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQV_SANITIZE=address,undefined -DQV_BUILD_BENCH=OFF >/dev/null
    cmake --build build-asan -j"$jobs" >/dev/null
    logs=$PWD/build-asan/sanitizer-logs
    rm -rf "$logs"
    mkdir -p "$logs"
    # The tests under a virtual X server play the show through SDL's X11 and D-Bus, whose own
    # allocations at exit the leak checker reports and cannot follow past the system's libdbus:
    # they run apart with the leak check off and every other check on. The interactive window's
    # test stays outside, as it always has.
    run_suite suite -LE '^x_server$'
    echo "sanitize: suite: $(grep -E '^[0-9]+% tests passed' "$logs/suite.log")" >&2
    ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 run_suite x-server -L '^x_server$' \
        -E '^interactive_window$'
    grep -E '^[0-9]+% tests passed' "$logs/x-server.log" >&2
    echo "sanitize: the whole show at 30 fps" >&2
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    run_program show build-asan/quillarven --frames "$scratch/frames" --fps 30 --at 94000
    run_program music build-asan/quillarven --wav "$scratch/sanitized.wav"
    if [ -d build ]; then
        cmake --build build -j"$jobs" --target quillarven >/dev/null
        build/quillarven --wav "$scratch/plain.wav" 2>/dev/null
        cmp "$scratch/plain.wav" "$scratch/sanitized.wav" >&2
        echo "sanitize: the show's music is the same bytes in the plain build" >&2
    fi
fi

if [ "$which" = all ] || [ "$which" = tsan ]; then
    echo "sanitize: threads of the player" >&2
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=thread \
        -DQV_BUILD_BENCH=OFF >/dev/null
    cmake --build build-tsan -j"$jobs" --target qv_music_tests qv_xm_library_tests >/dev/null
    logs=$PWD/build-tsan/sanitizer-logs
    rm -rf "$logs"
    mkdir -p "$logs"
    run_program player build-tsan/tests/music/qv_music_tests --gtest_filter='Player*:SdlAudioDevice*'
    tail -1 "$logs/player.log" >&2
    run_program library build-tsan/tests/xm_library/qv_xm_library_tests \
        --gtest_filter='LibraryThreads*'
    tail -1 "$logs/library.log" >&2
fi
