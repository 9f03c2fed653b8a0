#!/usr/bin/env bash
# `make run`: plays the show on the display; on a machine without one, renders it to a video
# (or, without ffmpeg, to PNG frames and a WAV file) and says where it went.
set -euo pipefail
build=${1:-build}
show="$build/quillarven"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$show"
fi

if command -v ffmpeg >/dev/null 2>&1; then
    echo "make run: no display here; rendering the show to $build/show.mp4 instead" >&2
    "$show" --capture "$build/show.mp4"
    echo "make run: the show is in $build/show.mp4" >&2
else
    echo "make run: no display and no ffmpeg here; rendering PNG frames to $build/frames" \
         "and the music to $build/show.wav instead" >&2
    "$show" --frames "$build/frames" --fps 30
    "$show" --wav "$build/show.wav"
    echo "make run: the frames are in $build/frames, the music in $build/show.wav" >&2
fi
