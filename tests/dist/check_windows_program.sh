#!/usr/bin/env bash
# Reads a Windows program's resources back with windres, and its PE header: the
# show's icon in two sizes, the version resource with the project's version and the program's
# own names, and no link time in the header.
#   check_windows_program.sh PROGRAM.exe VERSION
set -euo pipefail
exe=$1
version=$2
name=$(basename "$exe" .exe)
failed=0
fail() { echo "$name.exe: $*" >&2; failed=1; }

resources=$(x86_64-w64-mingw32-windres -J coff -i "$exe" -O rc 2>&1) || {
    echo "$name.exe: windres cannot read its resources: $resources" >&2; exit 1; }
grep -q '^1 14 /\* RT_GROUP_ICON \*/' <<<"$resources" || fail "no icon group 1"
grep -q 'Has 2 elements' <<<"$resources" || fail "the icon group does not hold two images"
IFS=. read -r major minor patch <<<"$version"
grep -qx " FILEVERSION $major, $minor, $patch, 0" <<<"$resources" ||
    fail "no FILEVERSION $major, $minor, $patch, 0"
for value in "ProductName\", \"quillarven\"" "ProductVersion\", \"$version\"" \
    "FileVersion\", \"$version\"" "InternalName\", \"$name\"" \
    "OriginalFilename\", \"$name.exe\"" "FileDescription\", \"$name, "; do
    grep -qF "VALUE \"$value" <<<"$resources" || fail "no version value $value"
done
# The COFF header's TimeDateStamp: 8 bytes past the PE header, whose offset is at 0x3c.
pe=$(od -An -tu4 -j60 -N4 --endian=little "$exe" | tr -d ' ')
stamp=$(od -An -tu4 -j$((pe + 8)) -N4 --endian=little "$exe" | tr -d ' ')
[ "$stamp" -eq 0 ] || fail "its PE header records the link time $stamp"
exit $failed
