#!/usr/bin/env bash
# The Wine prefix that scripts/wine-run.sh runs programs in (QV_WINEPREFIX):
#   scripts/wine-prefix.sh make PREFIX   makes it, once (a prefix already made is left as it is),
#                                        and starts a server that stays until `end`
#   scripts/wine-prefix.sh end PREFIX    ends its wineserver and whatever still runs in it
set -euo pipefail
if [ $# -ne 2 ] || { [ "$1" != make ] && [ "$1" != end ]; }; then
    echo "usage: wine-prefix.sh make|end PREFIX" >&2
    exit 2
fi
prefix=$2
here=$(dirname "$0")
server=${QV_WINESERVER:-}
if [ -z "$server" ]; then
    for candidate in /usr/lib/wine/wineserver64 "$(command -v wineserver64 || true)" \
                     "$(command -v wineserver || true)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            server=$candidate
            break
        fi
    done
fi
if [ -z "$server" ]; then
    echo "wine-prefix: Wine is not installed; scripts/install-deps.sh windows installs it" >&2
    exit 127
fi
case $1 in
make)
    # A prefix whose server has saved its registry holds system.reg; wineboot makes one that
    # has none, or returns at once when another run made it meanwhile. Wine's messages about the
    # prefix it made are shown only if making it fails.
    if [ ! -f "$prefix/system.reg" ]; then
        log=$(mktemp)
        if ! QV_WINEPREFIX=$prefix bash "$here/wine-run.sh" wineboot.exe --init >"$log" 2>&1; then
            cat "$log" >&2
            rm -f "$log"
            echo "wine-prefix: could not make $prefix" >&2
            exit 1
        fi
        rm -f "$log"
    fi
    # A server left by earlier programs ends 3 s after its last one; a program started as it
    # ends fails. So one that outlives every program of the run is started in its place, and
    # with it Wine's own services (wineboot starts them), all with their output away from the
    # caller's: CTest waits for that to close.
    WINEPREFIX=$prefix "$server" -w
    WINEPREFIX=$prefix "$server" -p </dev/null >/dev/null 2>&1
    QV_WINEPREFIX=$prefix bash "$here/wine-run.sh" wineboot.exe </dev/null >/dev/null 2>&1
    ;;
end)
    # No server running is no fault.
    WINEPREFIX=$prefix "$server" -k 2>/dev/null || true
    ;;
esac
