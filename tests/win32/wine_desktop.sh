# Sourced by the tests that run a Windows program in Wine's virtual desktop on a virtual X
# server of their own: start_wine_desktop WIDTHxHEIGHT makes a prefix whose programs all run in
# a desktop of that size, kept open by a program that waits, so that its size can still be read
# after the program under test has ended. Sets $work (a scratch folder), DISPLAY and
# QV_WINEPREFIX; fail MESSAGE records a failure; the exit status is 1 after any.
# WINE_RUN (scripts/wine-run.sh) must be set by the sourcing script.
work=$(mktemp -d)
failed=0
xvfb_pid=
fail() { echo "FAIL: $*" >&2; failed=1; }

stop_wine_desktop() {
    WINEPREFIX=$QV_WINEPREFIX wineserver -k 2>/dev/null
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap 'stop_wine_desktop; exit $failed' EXIT

start_wine_desktop() {
    # Xvfb picks a free display itself and says which: tests that run side by side never
    # share one.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    export DISPLAY=:$(head -n 1 "$work/display")
    export QV_WINEPREFIX=$work/prefix
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    "$WINE_RUN" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$WINE_RUN" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$1" /f \
        >/dev/null 2>&1
    WINEPREFIX=$QV_WINEPREFIX wineserver -w
    "$WINE_RUN" notepad >/dev/null 2>&1 &
    wait_for_desktop_size "$1" || fail "Wine's desktop did not open at $1"
}

# The size of Wine's virtual desktop window, as WIDTHxHEIGHT.
desktop_size() {
    xwininfo -root -tree 2>/dev/null | awk '/"Default - Wine desktop"/ {
        for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, "+"); print g[1]; exit } }'
}

# wait_for_desktop_size WIDTHxHEIGHT [SECONDS]: true once the desktop has that size.
wait_for_desktop_size() {
    local tenths=$((${2:-30} * 10))
    for _ in $(seq "$tenths"); do
        [ "$(desktop_size)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
