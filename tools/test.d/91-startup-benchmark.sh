#!/usr/bin/env bash
# Start-up benchmark: the editor and a bare JUCE standalone with a window of the same size, started
# in turn on one virtual X server; prints the median time from exec to the window's map and the
# resident memory of each, with the editor's ratios to the bare program. It measures, it does not
# fail on the numbers.
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
    runner="$BUILD_DIR/bench/bench_startup"
    bare="$(find "$BUILD_DIR/bench" -path '*Standalone/Bare Standalone' -type f -perm -u+x | head -n 1)"
    editor="$(find "$BUILD_DIR/plugin" -path '*Standalone/Tarvell Editor' -type f -perm -u+x | head -n 1)"
    if [ ! -x "$runner" ] || [ -z "$bare" ] || [ -z "$editor" ]; then
        echo "No start-up benchmark in this build."
        exit 0
    fi
    exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" \
        bash "${BASH_SOURCE[0]}" --on-display "$runner" "$bare" "$editor"
fi

# A settings folder of its own, and no registry store: the editor finds no synthesizer, so both
# programs do the same work apart from the editor's own.
work="$BUILD_DIR/startup-benchmark"
rm -rf "$work"
mkdir -p "$work/home"
unset TARVELL_REGISTRY
HOME="$work/home" "$2" --runs "${STARTUP_RUNS:-9}" "bare=$3" "editor=$4"
