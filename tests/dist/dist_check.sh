#!/usr/bin/env bash
# make dist-check: `make dist` from the usual build folders, then both programs built a second
# time in fresh folders elsewhere and packed again. The archives must be the same bytes, hold
# what they should (check_archives.sh), and the Windows programs must carry their icon and
# version (check_windows_program.sh).
#   dist_check.sh LINUX-BUILD WINDOWS-BUILD   (from make dist-check)
set -euo pipefail
cd "$(dirname "$0")/../.."
linux_build=$1
windows_build=$2
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^project(quillarven VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)

make dist BUILD="$linux_build" WINDOWS_BUILD="$windows_build"
second=$(mktemp -d)
trap 'rm -rf "$second"' EXIT
make programs BUILD="$second/linux"
make windows WINDOWS_BUILD="$second/windows"
bash scripts/package.sh "$second/linux" "$second/windows" "$second/dist"

failed=0
for archive in quillarven-$version-windows-x64.zip quillarven-$version-linux-$(uname -m).tar.gz; do
    cmp "dist/$archive" "$second/dist/$archive" || {
        echo "$archive differs between $linux_build, $windows_build and a second build" >&2
        failed=1
    }
done
bash tests/dist/check_archives.sh . dist "$linux_build" "$windows_build" "$SOURCE_DATE_EPOCH" ||
    failed=1
for program in quillarven quillarven-xm; do
    bash tests/dist/check_windows_program.sh "$windows_build/$program.exe" "$version" || failed=1
done
[ $failed -eq 0 ] && echo "dist-check: dist/ holds the same archives as a second build" >&2
exit $failed
