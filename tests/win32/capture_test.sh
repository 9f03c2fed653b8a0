#!/usr/bin/env bash
# --capture on Windows: the show starts the ffmpeg.exe it finds on PATH with its arguments and
# hands it every frame, and the video comes out at its name; without ffmpeg.exe on PATH, one
# line says what to install and nothing is written. The ffmpeg.exe is the tests' stand-in,
# which records its arguments and how many bytes it read.
#   capture_test.sh WINE_RUN SHOW_EXE STAND_IN_FOLDER
set -uo pipefail
WINE_RUN=$1
show=$2
stand_in=$3
# The headless display is a hidden window's context: Wine draws it through an X server.
source "$(dirname "$0")/wine_desktop.sh"
start_wine_desktop 1024x768
windows_path() { echo "Z:${1//\//\\}"; }

# 500 ms at 10 frames a second: the frames at 0, 100, ..., 500 ms, 320 x 240 BGRA each.
QV_STAND_IN_RECORD=$(windows_path "$work/record.txt") WINEPATH=$(windows_path "$stand_in") \
    "$WINE_RUN" "$show" --capture "$(windows_path "$work/show.mp4")" --size 320x240 --fps 10 \
    --to 500 --quiet >"$work/out.txt" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/out.txt")"
[ -e "$work/show.mp4" ] || fail "no video at its name"
ls -a "$work" | grep -q partial && fail "a temporary file was left: $(ls -a "$work")"
bytes=0
read -r bytes _ <"$work/record.txt" || fail "ffmpeg.exe was not started"
[ "$bytes" -eq $((6 * 320 * 240 * 4)) ] || fail "ffmpeg.exe read $bytes bytes, not 6 frames"
arguments=$(cut -d' ' -f2- "$work/record.txt" | tail -n +2 | tr '\n' ' ')
for expected in "-f rawvideo -pix_fmt bgra -video_size 320x240 -framerate 10 -i pipe:0" \
                "-map 0:v -map 1:a"; do
    [[ $arguments == *"$expected"* ]] || fail "ffmpeg.exe's arguments lack '$expected': $arguments"
done
[[ $arguments == *".wav "* ]] || fail "ffmpeg.exe was given no WAV file: $arguments"

WINEPATH='C:\nowhere' "$WINE_RUN" "$show" --capture "$(windows_path "$work/none.mp4")" \
    >"$work/none.txt" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "without ffmpeg.exe: exit status $status, not 1"
[ "$(wc -l <"$work/none.txt")" -eq 1 ] && grep -q 'ffmpeg.exe was not found on PATH' "$work/none.txt" ||
    fail "without ffmpeg.exe the message is: $(cat "$work/none.txt")"
[ ! -e "$work/none.mp4" ] || fail "without ffmpeg.exe a video was written"
[ "$failed" -ne 0 ] || echo "ok: --capture drives the ffmpeg.exe on PATH, and says what to install without one"
