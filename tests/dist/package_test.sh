#!/usr/bin/env bash
# scripts/package.sh packs this build's Linux programs and two stand-in Windows programs (the
# zip's packing only: any bytes do) twice, under a different umask, time zone, locale and
# stand-in file times, and must write the same bytes both times, archives that pass
# check_archives.sh, and nothing at all when a program is missing.
#   package_test.sh SOURCE-FOLDER BUILD-FOLDER
set -euo pipefail
source_dir=$(realpath "$1")
build=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "$*" >&2; failed=1; }
export SOURCE_DATE_EPOCH=1700000001
for tool in zip unzip; do
    if ! command -v $tool >/dev/null; then
        echo "$tool is not installed (scripts/install-deps.sh installs it); nothing was packed" >&2
        exit 77
    fi
done

windows=$scratch/windows
mkdir "$windows"
printf 'MZ stand-in for the show\n' >"$windows/quillarven.exe"
printf 'MZ stand-in for the module tool\n' >"$windows/quillarven-xm.exe"

touch -d 2001-02-03 "$windows"/*
bash "$source_dir/scripts/package.sh" "$build" "$windows" "$scratch/first" 2>/dev/null
touch -d 2011-12-13 "$windows"/*
chmod 0700 "$windows"/*
(umask 077 && TZ=America/St_Johns LC_ALL=C.UTF-8 \
    bash "$source_dir/scripts/package.sh" "$build" "$windows" "$scratch/second" 2>/dev/null)
for archive in "$scratch"/first/*; do
    cmp "$archive" "$scratch/second/$(basename "$archive")" ||
        fail "$(basename "$archive") differs between two packings of the same programs"
done
[ "$(find "$scratch/first" -type f | wc -l)" -eq 2 ] || fail "package.sh did not write two archives"

bash "$(dirname "$0")/check_archives.sh" "$source_dir" "$scratch/first" "$build" "$windows" \
    "$SOURCE_DATE_EPOCH" || failed=1

rm "$windows/quillarven-xm.exe"
if message=$(bash "$source_dir/scripts/package.sh" "$build" "$windows" "$scratch/third" 2>&1); then
    fail "package.sh packed without quillarven-xm.exe"
fi
[[ $message == "package: $windows/quillarven-xm.exe: not built (make windows)" ]] ||
    fail "a missing program is reported as: $message"
[ ! -e "$scratch/third" ] || [ -z "$(ls -A "$scratch/third")" ] ||
    fail "package.sh left files behind without quillarven-xm.exe: $(ls "$scratch/third")"
exit $failed
