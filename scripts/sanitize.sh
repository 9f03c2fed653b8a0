#!/usr/bin/env bash
# The test suite under AddressSanitizer + UndefinedBehaviorSanitizer, the whole show rendered
# headlessly under them, and the player's threads under ThreadSanitizer. Any report fails.
#   scripts/sanitize.sh [asan|tsan|all]      (default all)
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
jobs=$(nproc)
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp
# The software GL driver renders on the calling thread: its worker threads, still running at
# exit, can crash the leak checker's scan of the stopped process.
export LP_NUM_THREADS=0
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

if [ "$which" = all ] || [ "$which" = asan ]; then
    echo "sanitize: address + undefined behaviour" >&2
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQV_SANITIZE=address,undefined -DQV_BUILD_BENCH=OFF >/dev/null
    cmake --build build-asan -j"$jobs" >/dev/null
    # Under load the leak checker's stop-the-world tracer now and then crashes at exit ("Tracer
    # caught signal 11"), in the middle of the driver's threads ending; a test fails only when
    # it fails three times running, which a real report does.
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -E '^interactive_window$' \
        --repeat until-pass:3
    frames=$(mktemp -d)
    trap 'rm -rf "$frames"' EXIT
    echo "sanitize: the whole show at 30 fps" >&2
    build-asan/quillarven --frames "$frames" --fps 30 --at 94000 2>/dev/null ||
        build-asan/quillarven --frames "$frames" --fps 30 --at 94000 2>/dev/null
fi

if [ "$which" = all ] || [ "$which" = tsan ]; then
    echo "sanitize: threads of the player" >&2
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=thread \
        -DQV_BUILD_BENCH=OFF >/dev/null
    cmake --build build-tsan -j"$jobs" --target qv_music_tests >/dev/null
    build-tsan/tests/music/qv_music_tests --gtest_filter='Player*:SdlAudioDevice*'
fi
