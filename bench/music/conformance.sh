#!/usr/bin/env bash
# Measures how closely quillarven-xm plays XM files as general-purpose players do: renders
# every file with quillarven-xm, openmpt123 and xmp (installed from Debian's packages when
# missing, run as black boxes), all at 44100 Hz, and prints per file the lengths, our length's
# difference from the other players', the agreement of the loudness envelopes and of the pitch
# content (see conformance_measure.cpp) of every pair, then a summary. openmpt123 is the
# reference: it follows the tracker most closely.
# The other players' features are kept in a cache, so a rerun renders only ours.
#
# usage: bench/music/conformance.sh [-b BUILD_DIR] [-j JOBS] [-p PROFILE] [-q] [FILE.xm...]
# Without files it takes every file of ../shared/xm-corpus. -p passes --profile to
# quillarven-xm; -q prints only the summary and the files that fall short.
# Cache: ${XDG_CACHE_HOME:-~/.cache}/quillarven-conformance (delete it to render anew).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build"
jobs=4
profile=""
quiet=0
while getopts "b:j:p:q" option; do
    case "$option" in
        b) build="$OPTARG" ;;
        j) jobs="$OPTARG" ;;
        p) profile="$OPTARG" ;;
        q) quiet=1 ;;
        *) echo "usage: $0 [-b BUILD_DIR] [-j JOBS] [-p PROFILE] [-q] [FILE.xm...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

tool="$build/quillarven-xm"
measure="$build/bench/music/qv_conformance_measure"
for program in "$tool" "$measure"; do
    [ -x "$program" ] || { echo "conformance: no $program; build it first" >&2; exit 1; }
done

. "$root/bench/music/install_peers.sh"
install_peers conformance || echo "conformance: measuring without the players it could not install" >&2

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
    files=("$root"/../shared/xm-corpus/*.xm)
fi
[ -f "${files[0]}" ] || { echo "conformance: no XM files found" >&2; exit 2; }

# The cache's folder names the features' format, so a change of the measurement renders anew.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/quillarven-conformance/features-2"
mkdir -p "$cache"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export tool measure profile cache work

# Renders file $2 with player $1 (ours, xmp, mpt) into the features file $3, or leaves none
# when the player refuses the file or renders no audio at all.
render_features() {
    local player="$1" file="$2" features="$3" wav
    wav="$work/$(basename "$features").wav"
    case "$player" in
        ours) timeout 300 "$tool" render "$file" "$wav" ${profile:+--profile "$profile"} \
                  >/dev/null 2>"$features.error" ;;
        xmp) timeout 300 xmp -q -i linear -f 44100 -o "$wav" "$file" >/dev/null 2>&1 ;;
        mpt) timeout 300 openmpt123 --batch --no-float --dither 0 --samplerate 44100 --channels 2 \
                 --repeat 0 --output "$wav" "$file" >/dev/null 2>&1 ;;
    esac || true
    if ! { [ -s "$wav" ] && "$measure" features "$wav" "$features" 2>>"$features.error"; }; then
        rm -f "$features"
    fi
    rm -f "$wav"
}

# One line per file: name, the three lengths (ours, xmp, openmpt123), the envelope, 12-class
# and 36-class pitch figures of the pairs ours-xmp, ours-openmpt123, xmp-openmpt123, "-" where
# a render is missing, and why ours is missing.
measure_file() {
    local file="$1" name key renders=() player peer
    name="$(basename "$file" .xm)"
    key="$(sha256sum "$file" | cut -c1-16)"
    render_features ours "$file" "$work/$name.ours"
    renders+=("$( [ -f "$work/$name.ours" ] && echo "$work/$name.ours" || echo -)")
    for player in xmp mpt; do
        peer="$cache/$player-$key"
        if [ ! -f "$peer" ] && [ ! -f "$peer.none" ]; then
            command -v "$( [ $player = xmp ] && echo xmp || echo openmpt123)" >/dev/null || { renders+=(-); continue; }
            render_features "$player" "$file" "$peer"
            [ -f "$peer" ] || touch "$peer.none"
        fi
        renders+=("$( [ -f "$peer" ] && echo "$peer" || echo -)")
    done
    printf "%s %s %s\n" "$name" "$("$measure" compare "${renders[@]}")" \
        "$(tail -1 "$work/$name.ours.error" 2>/dev/null | sed "s|^quillarven-xm: $file: ||")"
}
export -f render_features measure_file

printf "%s\0" "${files[@]}" | xargs -0 -n1 -P "$jobs" bash -c 'measure_file "$1"' _ \
    | sort >"$work/results"

awk -v quiet="$quiet" -v departures="$root/bench/music/openmpt123_departures.txt" -f "$root/bench/music/conformance_summary.awk" "$work/results"
