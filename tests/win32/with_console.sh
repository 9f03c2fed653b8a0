#!/usr/bin/env bash
# Runs a Windows test program under Wine with a console: Wine gives a program a console when
# its standard input is a terminal, so the program runs inside a pseudo-terminal of `script`,
# its output going to a file that is printed afterwards.
#   tests/win32/with_console.sh WINE_RUN PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
command=$(printf '%q ' "$@")
status=0
script -qec "$command >$(printf '%q' "$log") 2>&1" /dev/null </dev/null >/dev/null || status=$?
cat "$log"
exit "$status"
