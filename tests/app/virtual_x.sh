# Sourced by the tests that run under a virtual X server. Gives them a scratch folder $work,
# fail MESSAGE, and start_virtual_x SCREEN (as 800x600x24), which starts Xvfb on a free display
# number and exports DISPLAY (and no session bus). On exit the process in $client_pid (when set)
# and Xvfb are ended and $work is removed.
work=$(mktemp -d)
xvfb_pid=
client_pid=
cleanup() {
    [ -n "$client_pid" ] && kill -KILL "$client_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_virtual_x() {
    # A virtual X server has no session bus. Without an address, SDL's video start has libdbus
    # fork to autolaunch one; the child runs the allocator before it execs, and in a sanitizer
    # build (whose allocator is not fork-safe) a fork while the show's worker threads allocate
    # leaves that child, and the show waiting on it, locked for good.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 "$1" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 10 number <&"$displayfd" || fail "Xvfb did not start"
    export DISPLAY=":$number"
}

# wait_for_show_window LOG: waits until the show started as $client_pid has a window, failing
# with LOG's text when it ends first.
wait_for_show_window() {
    for _ in $(seq 200); do
        xdotool search --name '^quillarven$' >/dev/null 2>&1 && break
        kill -0 "$client_pid" 2>/dev/null || fail "the show ended early: $(cat "$1")"
        sleep 0.1
    done
    sleep 0.5
}
