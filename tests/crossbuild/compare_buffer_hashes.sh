#!/usr/bin/env bash
# Compares the buffer hashes that the Linux build's qv_buffer_hashes prints with those of
# another build's, run by the command given (for Windows: Wine and the .exe). Windows' "\r\n"
# line ends count as "\n".
#   compare_buffer_hashes.sh LINUX_PROGRAM COMMAND...
set -uo pipefail
linux_program=$1
shift
if [ ! -x "$linux_program" ]; then
    echo "compare_buffer_hashes: $linux_program: not built; build the Linux side first" \
         "(make build)" >&2
    exit 1
fi
expected=$("$linux_program") || { echo "compare_buffer_hashes: $linux_program failed" >&2; exit 1; }
actual=$("$@" | tr -d '\r') || { echo "compare_buffer_hashes: $* failed" >&2; exit 1; }
if [ "$expected" != "$actual" ]; then
    echo "compare_buffer_hashes: the buffers differ from the Linux build's:" >&2
    diff <(echo "$expected") <(echo "$actual") >&2
    exit 1
fi
echo "$actual"
echo "$(echo "$actual" | wc -l) buffers the same as the Linux build's"
