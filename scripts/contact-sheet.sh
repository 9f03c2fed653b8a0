#!/usr/bin/env bash
# Renders frames from across the show and tiles them into one picture.
#   scripts/contact-sheet.sh [build-folder] [output.png]   (default build, docs/contact-sheet.png)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/contact-sheet.png}
times=2500,9000,11400,15000,24000,30000,36000,40000,47000,52000,58000,63000,70000,75000,80000,88000
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$build/quillarven" --frames "$frames" --at "$times" 2>/dev/null
mkdir -p "$(dirname "$out")"
# Each frame scaled to 320x240 with its time written under it, four to a row.
ffmpeg -loglevel error -y -pattern_type glob -i "$frames/frame-*.png" \
    -vf "scale=320:240,tile=4x4:padding=4:color=0x202020" -frames:v 1 "$out"
echo "contact sheet: $out ($times ms)" >&2
