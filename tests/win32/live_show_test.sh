#!/usr/bin/env bash
# The live show under Wine looks as its headless frames do: a screenshot of Wine's virtual
# desktop taken 8 s after the show's mode change is compared with the show's own --frames of
# the 4.5 s before that moment (the live clock's zero follows the mode change by the start-up,
# which is not known from outside). The best-matching frame must be as close as two neighbouring
# headless frames are to each other: the film grain is drawn anew each frame from the one
# random sequence, so a live run, which draws another number of frames, shows other grain, and
# that is the whole difference expected. A missing effect, a wrong size or position, or a black
# picture is several times further off (a black frame is ten times as far, measured here).
#   live_show_test.sh WINE_RUN SHOW_EXE
set -uo pipefail
WINE_RUN=$1
show=$2
source "$(dirname "$0")/wine_desktop.sh"
start_wine_desktop 1024x768

rmse() {  # rmse A.png B.png: the root-mean-square difference, 0 to 1
    compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}

"$WINE_RUN" "$show" --mute >"$work/show.log" 2>&1 &
pid=$!
if ! wait_for_desktop_size 640x480 60; then
    fail "the show did not change the display to 640x480: $(cat "$work/show.log")"
    exit 1
fi
sleep 8
import -window root -crop 640x480+0+0 +repage "$work/screen.png"
xdotool mousemove 320 240 key Escape
wait "$pid" || fail "the show exited $? after Escape: $(cat "$work/show.log")"

"$WINE_RUN" "$show" --frames "$work/frames" --from 3500 --to 8000 --quiet ||
    fail "the headless frames were not written"
best=1
best_frame=
for frame in "$work"/frames/*.png; do
    distance=$(rmse "$work/screen.png" "$frame")
    if awk -v d="$distance" -v b="$best" 'BEGIN { exit !(d < b) }'; then
        best=$distance
        best_frame=$frame
    fi
done
[ -n "$best_frame" ] || { fail "no headless frame to compare with"; exit 1; }
frames=("$work"/frames/*.png)
for index in "${!frames[@]}"; do
    [ "${frames[$index]}" = "$best_frame" ] && break
done
neighbour=${frames[$((index > 0 ? index - 1 : index + 1))]}
grain=$(rmse "$best_frame" "$neighbour")
echo "the screen is $best from $(basename "$best_frame"), whose neighbour is $grain from it"
awk -v d="$best" -v g="$grain" 'BEGIN { exit !(g > 0 && d <= 1.5 * g) }' ||
    fail "the screen is $best from its closest frame, more than 1.5 x the $grain between neighbours"
[ "$failed" -ne 0 ] || echo "ok: the live show's screen matches its headless frame of the same moment"
