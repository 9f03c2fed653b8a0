#!/usr/bin/env bash
# Runs a Windows program under Wine with its exit status, quietly: the 64-bit loader (Debian
# installs it outside PATH), Wine's own messages off unless WINEDEBUG says otherwise, and a
# prefix of the project's own (QV_WINEPREFIX, or ~/.cache/quillarven/wine-prefix) instead of
# the person's ~/.wine.
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
wine=${QV_WINE:-}
if [ -z "$wine" ]; then
    for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            wine=$candidate
            break
        fi
    done
fi
if [ -z "$wine" ]; then
    echo "wine-run: Wine is not installed; scripts/install-deps.sh windows installs it" >&2
    exit 127
fi
export WINEPREFIX=${QV_WINEPREFIX:-${WINEPREFIX:-$HOME/.cache/quillarven/wine-prefix}}
export WINEDEBUG=${WINEDEBUG:--all}
# No menu entries or file associations for the person's desktop, and no Gecko or Mono
# installers asked for when the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}
mkdir -p "$(dirname "$WINEPREFIX")"
exec "$wine" "$@"
