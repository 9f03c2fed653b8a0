#!/usr/bin/env bash
# The live show of the Windows build under Wine against the Linux build, in the same virtual X
# server and on the same Mesa, alternating run by run: each scene's median frame rate and the
# start-up, as the two programs' --stats report them, over ROUNDS pairs (default 3). Prints one
# row per scene with the median of each build over the rounds and their ratio (Wine / Linux),
# and the start-ups with their difference. Each run is the whole 94-second show, in a 640x480
# window, without sound.
# For scale, the script also times a process that only prints its version on each system: what
# a process's start and end cost there before any window or driver.
# A Windows desktop always has its shell running; under Wine the first window of a session
# starts the desktop's process (some 150 ms) and the last process to leave ends it. A
# program kept open through the runs (Notepad) holds the desktop, so each run's start-up is
# the show's own, as on Windows.
#   bench/windows/wine_vs_linux.sh [LINUX_BUILD] [WINDOWS_BUILD] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux_show=$(realpath "${1:-build}/quillarven")
windows_show=$(realpath "${2:-build-windows}/quillarven.exe")
rounds=${3:-3}
wine_run=$here/../../scripts/wine-run.sh
scratch=$(mktemp -d)
export QV_WINEPREFIX=${QV_WINEPREFIX:-$scratch/prefix}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null || true
    WINEPREFIX=$QV_WINEPREFIX wineserver -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
export DISPLAY=:$(head -n 1 "$scratch/display")
# A managed window would wait for a window manager that is not there when it is destroyed.
"$wine_run" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
WINEPREFIX=$QV_WINEPREFIX wineserver -w
"$wine_run" notepad >/dev/null 2>&1 &
timeout 60 xdotool search --sync --onlyvisible --class notepad >/dev/null

run() {  # run NAME ROUND COMMAND...
    local name=$1 round=$2
    shift 2
    "$@" --window 640x480 --mute --stats >"$scratch/$name-$round.txt" 2>/dev/null
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for round in $(seq "$rounds"); do
    run linux "$round" "$linux_show"
    run wine "$round" "$wine_run" "$windows_show"
done
# Milliseconds of wall time of one run of a command, its output discarded.
wall_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
# Both go through scripts/wine-run.sh, the Linux build's with env in Wine's place, so that the
# wrapper's own few milliseconds of bash count on both sides.
for _ in $(seq $((rounds * 5))); do
    echo "linux $(QV_WINE=env wall_ms "$wine_run" "$linux_show" --version)" >>"$scratch/version.txt"
    echo "wine $(wall_ms "$wine_run" "$windows_show" --version)" >>"$scratch/version.txt"
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

# One line per run and row: build, row name, value (the start-up in seconds, a scene's fps).
rows() {  # rows NAME
    for file in "$scratch/$1"-*.txt; do
        awk -v build="$1" '
            # The start-up to three decimals: the sum of its printed parts.
            /^start-up: [0-9.]+ s/ { gsub(/[(),]/, " "); print build "\tstart-up\t" $7 + $9 + $11 + $16 }
            /^scene / { table = 1; next }
            table { name = substr($0, 1, 20); sub(/ +$/, "", name); print build "\t" name "\t" $NF }
        ' "$file"
    done
}
{ rows linux; rows wine; } | awk -F'\t' '
    function median(list,   v, n, i, j, t) {
        n = split(list, v, " ")
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j)
            if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    !($2 in seen) { seen[$2] = 1; order[++rows] = $2 }
    { values[$1, $2] = values[$1, $2] " " $3 }
    END {
        printf "%-20s %12s %12s %10s\n", "scene", "Linux fps", "Wine fps", "Wine/Linux"
        for (i = 1; i <= rows; ++i) {
            name = order[i]
            if (name == "start-up") continue
            l = median(values["linux", name]); w = median(values["wine", name])
            printf "%-20s %12.1f %12.1f %10.2f\n", name, l, w, (l > 0 ? w / l : 0)
        }
        l = median(values["linux", "start-up"]); w = median(values["wine", "start-up"])
        printf "start-up: Linux %.3f s, Wine %.3f s, difference %+.0f ms\n", l, w, (w - l) * 1000
    }'
sort -k2,2n "$scratch/version.txt" | awk '
    { ms[$1] = ms[$1] " " $2; n[$1]++ }
    END {
        for (build in n) { split(substr(ms[build], 2), v, " "); median[build] = v[int((n[build] + 1) / 2)] }
        printf "a process that only prints its version: Linux %d ms, Wine %d ms, difference %+d ms\n",
               median["linux"], median["wine"], median["wine"] - median["linux"]
    }'
