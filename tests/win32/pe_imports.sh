#!/usr/bin/env bash
# Checks that a Windows program loads no DLL beyond those every Windows has: the C runtime,
# libstdc++ and the threads library are linked into it.
#   tests/win32/pe_imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
system='advapi32 gdi32 kernel32 msvcrt ole32 oleaut32 opengl32 shell32 user32 windowscodecs winmm'
status=0
for dll in $("$1" -p "$2" | awk '$1 == "DLL" && $2 == "Name:" { print tolower($3) }'); do
    [[ " $system " == *" ${dll%.dll} "* ]] || { echo "$2: loads $dll" >&2; status=1; }
done
exit $status
