#!/usr/bin/env bash
# In Wine's virtual desktop of 1024x768, the show's default start switches the display to
# 640x480, and the desktop gets 1024x768 back whichever way the show ends: Escape, its window
# closed by Alt+F4, and a fatal error (an access violation in a thread that crash_process.exe
# starts in the show).
#   display_mode_test.sh WINE_RUN SHOW_EXE CRASH_PROCESS_EXE
set -uo pipefail
WINE_RUN=$1
show=$2
crash_process=$3
source "$(dirname "$0")/wine_desktop.sh"
start_wine_desktop 1024x768

# run_until ACTION EXPECTED_STATUS: starts the show, waits for the mode change, ends the show
# by ACTION and checks its exit status and the desktop's size after it.
run_until() {
    "$WINE_RUN" "$show" --mute >"$work/show.log" 2>&1 &
    local pid=$!
    if ! wait_for_desktop_size 640x480 60; then
        fail "$1: the display did not switch to 640x480 (desktop $(desktop_size)): $(cat "$work/show.log")"
        kill "$pid" 2>/dev/null
        wait "$pid"
        return
    fi
    sleep 1
    case $1 in
        Escape) xdotool mousemove 320 240 key Escape ;;
        close) xdotool mousemove 320 240 key alt+F4 ;;
        fatal) "$WINE_RUN" "$crash_process" "$(basename "$show")" ;;
    esac
    wait "$pid"
    local status=$?
    case $2 in
        nonzero) [ "$status" -ne 0 ] || fail "$1: the show exited 0 after a fatal error" ;;
        *) [ "$status" -eq "$2" ] || fail "$1: exit status $status, not $2: $(cat "$work/show.log")" ;;
    esac
    wait_for_desktop_size 1024x768 10 ||
        fail "$1: the desktop is $(desktop_size) after the show, not 1024x768"
}

run_until Escape 0
run_until close 0
run_until fatal nonzero
[ "$failed" -ne 0 ] || echo "ok: 640x480 while the show runs, 1024x768 after Escape, Alt+F4 and a fatal error"
