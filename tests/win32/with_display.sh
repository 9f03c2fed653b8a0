#!/usr/bin/env bash
# Runs a command that shows Wine windows: it needs the X display in DISPLAY (Xvfb will do), the
# same for every Wine program of the run, since they share one Wine desktop. Exits 77 (skipped)
# without one.
#   tests/win32/with_display.sh COMMAND [ARGUMENTS...]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    echo "with_display: no X display in DISPLAY; Wine cannot show a window" >&2
    exit 77
fi
exec "$@"
