#!/usr/bin/env bash
# Writes a Windows icon file that holds the given PNG images as they are (Windows Vista and
# later read PNG images inside an ICO): a 6-byte header, one 16-byte entry per image, then the
# images in the order given. The Windows build makes dist/icons' PNGs into its .exe's icon.
#   scripts/make-ico.sh OUT.ico IMAGE.png...
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: scripts/make-ico.sh OUT.ico IMAGE.png..." >&2
    exit 2
fi
out=$1
shift

# printf escapes for a little-endian number of BYTES bytes.
le() {
    local value=$1 bytes=$2 text="" i
    for ((i = 0; i < bytes; i++)); do
        text+=$(printf '\\x%02x' $((value >> (8 * i) & 0xff)))
    done
    printf '%s' "$text"
}

# A PNG's width and height, from its IHDR chunk (big-endian, bytes 16 to 23).
png_size() {
    local signature
    signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    if [ "$signature" != 89504e470d0a1a0a ]; then
        echo "make-ico: $1: not a PNG image" >&2
        exit 1
    fi
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4,
                                             $5*16777216 + $6*65536 + $7*256 + $8 }'
}

header=$(le 0 2)$(le 1 2)$(le $# 2)
entries=""
offset=$((6 + 16 * $#))
for image in "$@"; do
    size=$(png_size "$image")
    read -r width height <<<"$size"
    if [ "$width" -gt 256 ] || [ "$height" -gt 256 ]; then
        echo "make-ico: $image: ${width}x${height} is larger than an icon's 256x256" >&2
        exit 1
    fi
    length=$(wc -c <"$image")
    # Width and height 256 are written as 0 (the low byte); 1 plane, 32 bits per pixel.
    entries+=$(le "$width" 1)$(le "$height" 1)$(le 0 1)$(le 0 1)
    entries+=$(le 1 2)$(le 32 2)$(le "$length" 4)$(le "$offset" 4)
    offset=$((offset + length))
done

temporary=$out.tmp
{
    printf "$header$entries"
    cat "$@"
} >"$temporary"
mv "$temporary" "$out"
