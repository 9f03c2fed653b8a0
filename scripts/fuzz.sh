#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds-per-target]        (default 60)
# Seeds: the embedded song, the committed fixtures and ../shared/xm-corpus when present.
# New crashes are written to build-fuzz/crashes/; keep each one as a regression fixture under
# tests/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQV_BUILD_FUZZERS=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_song_loader fuzz_command_line \
    fuzz_text_rasteriser qv_song >/dev/null

mkdir -p "$build/crashes" "$build/corpus/song_loader" "$build/corpus/command_line" \
    "$build/corpus/text_rasteriser"
cp "$build"/tools/composer/*.xm "$build/corpus/song_loader/" 2>/dev/null || true
find tests -name '*.xm' -exec cp {} "$build/corpus/song_loader/" \;
# Real-world songs make better seeds where a folder of them sits beside the checkout.
[ -d ../shared/xm-corpus ] && cp ../shared/xm-corpus/*.xm "$build/corpus/song_loader/"
printf -- '--frames\0out\0--fps\0030\0--at\0001,2000' > "$build/corpus/command_line/frames"
printf -- '--capture\0show.webm\0--size\0001280x720\0--from\0005\0--to\0009' \
    > "$build/corpus/command_line/capture"
printf -- '--window\0800x600\0--vsync\0on\0--stats' > "$build/corpus/command_line/window"
printf 'F\x00\x11QUILLARVEN' > "$build/corpus/text_rasteriser/title"
printf 'd\x00\x12Harrowquinst' > "$build/corpus/text_rasteriser/word"

status=0
for target in song_loader command_line text_rasteriser; do
    echo "fuzz: $target for ${seconds}s" >&2
    "$build/fuzz/fuzz_$target" "$build/corpus/$target" \
        -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" 2>"$build/fuzz-$target.log" || status=1
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-$target.log" >&2 || true
    if [ $status -ne 0 ]; then
        tail -40 "$build/fuzz-$target.log" >&2
        break
    fi
done
exit $status
