#!/usr/bin/env bash
# Runs a Windows program under wine in the build's own throwaway prefix; CTest uses it as the
# emulator of the Windows build (test runs and test discovery alike).
#
#   wine-run.sh <prefix folder> <program.exe> [arguments...]
#   wine-run.sh <prefix folder>              only creates the prefix
#
# The prefix is created on first use (under a lock, so parallel tests wait for one creation)
# as a 64-bit prefix, which runs 32-bit programs as well. wine's own diagnostics are off.
set -euo pipefail

prefix="$1"
shift

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No installer dialogs for wine's .NET and HTML engines, which nothing here uses.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64

if [ ! -f "$prefix/.tarvell-ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/.tarvell-ready" ]; then
            rm -rf "$prefix"
            wineboot --init >/dev/null 2>&1
            wineserver --wait
            touch "$prefix/.tarvell-ready"
        fi
    ) 9>"$prefix.lock"
fi

[ "$#" -gt 0 ] || exit 0
exec wine "$@"
