#!/usr/bin/env bash
# Runs a Windows test program under Wine with a console: Wine gives a program a console when
# its standard input is a terminal, so the program runs inside a pseudo-terminal of `script`,
# its output going to a file that is printed afterwards. The pseudo-terminal's input is a pipe
# held open and left silent: `script` passes an end of its input on as a key (Ctrl+D), which
# would reach the tests' console input.
#   tests/win32/with_console.sh WINE_RUN PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
folder=$(mktemp -d)
mkfifo "$folder/input"
sleep 3600 >"$folder/input" &
silence=$!
trap 'kill "$silence" 2>/dev/null; rm -rf "$folder"' EXIT
command=$(printf '%q ' "$@")
status=0
script -qec "$command >$(printf '%q' "$folder/log") 2>&1" /dev/null <"$folder/input" >/dev/null ||
    status=$?
cat "$folder/log"
exit "$status"
