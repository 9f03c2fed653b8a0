#!/usr/bin/env bash
# scripts/make-ico.sh packs the committed icons into an ICO whose header and entries a reader
# of the format expects (read here field by field, little-endian), with each PNG's bytes at
# its entry's offset; it refuses what is not a PNG or larger than 256x256 and writes nothing.
#   make_ico_test.sh SOURCE-FOLDER
set -euo pipefail
source_dir=$(realpath "$1")
script=$source_dir/scripts/make-ico.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "$*" >&2; failed=1; }

# The unsigned little-endian number of LENGTH bytes at OFFSET.
number() { od -An -tu"$3" -j"$2" -N"$3" --endian=little "$1" | tr -d ' '; }

small=$source_dir/dist/icons/48x48/quillarven.png
large=$source_dir/dist/icons/256x256/quillarven.png
bash "$script" "$scratch/icon.ico" "$small" "$large"
ico=$scratch/icon.ico
[ "$(number "$ico" 0 2)" -eq 0 ] || fail "reserved field is not 0"
[ "$(number "$ico" 2 2)" -eq 1 ] || fail "type is not 1 (icon)"
[ "$(number "$ico" 4 2)" -eq 2 ] || fail "image count is not 2"
# entry | image | its width and height bytes (256 is written 0) | offset of its bytes
cases="0|$small|48|38
1|$large|0|$((38 + $(wc -c <"$small")))"
while IFS='|' read -r index png side at; do
    entry=$((6 + 16 * index))
    length=$(wc -c <"$png")
    fields=""
    for field in 0:1 1:1 2:1 3:1 4:2 6:2 8:4 12:4; do
        fields+="$(number "$ico" $((entry + ${field%:*})) "${field#*:}") "
    done
    [ "$fields" = "$side $side 0 0 1 32 $length $at " ] ||
        fail "entry $index: $fields, not $side $side 0 0 1 32 $length $at"
    cmp -s <(tail -c +$((at + 1)) "$ico" | head -c "$length") "$png" ||
        fail "entry $index: the bytes at offset $at are not $png"
done <<<"$cases"
[ "$(wc -c <"$ico")" -eq $((38 + $(wc -c <"$small") + $(wc -c <"$large"))) ] ||
    fail "the icon holds more than its header, entries and images"

# A PNG's signature and IHDR chunk are all the script reads of an image.
png_head() { printf '\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR'; printf "$1"; printf '\x08\x06\0\0\0'; }
png_head '\0\0\x01\x2c\0\0\x01\x2c' >"$scratch/300.png"
printf 'GIF89a, not a PNG at all' >"$scratch/not-png.png"
# image | message
cases="$scratch/300.png|make-ico: $scratch/300.png: 300x300 is larger than an icon's 256x256
$scratch/not-png.png|make-ico: $scratch/not-png.png: not a PNG image"
while IFS='|' read -r image expected; do
    rm -f "$scratch/refused.ico"
    if message=$(bash "$script" "$scratch/refused.ico" "$small" "$image" 2>&1); then
        fail "$(basename "$image") was packed into an icon"
    fi
    [ "$message" = "$expected" ] || fail "$(basename "$image"): '$message', not '$expected'"
    [ ! -e "$scratch/refused.ico" ] && [ ! -e "$scratch/refused.ico.tmp" ] ||
        fail "$(basename "$image"): an icon file was left behind"
done <<<"$cases"
exit $failed
