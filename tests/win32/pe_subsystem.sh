#!/usr/bin/env bash
# Checks the subsystem a Windows program is linked for: 2 for a GUI program (no console of its
# own), 3 for a console program.
#   tests/win32/pe_subsystem.sh OBJDUMP PROGRAM.exe SUBSYSTEM
set -euo pipefail
found=$("$1" -p "$2" | awk '$1 == "Subsystem" { print $2 + 0 }')
if [ "$found" != "$3" ]; then
    echo "$2: subsystem ${found:-unknown}, expected $3" >&2
    exit 1
fi
