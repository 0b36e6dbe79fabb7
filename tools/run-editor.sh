#!/usr/bin/env bash
# Builds the editor and starts it. Without a display it runs under a virtual X server.
set -euo pipefail
export SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$SOURCE_DIR/build}"

"$SOURCE_DIR/tools/setup.sh"

cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)"

# Without a store of its own the editor starts against the simulated machine of the build.
# --without-synthesizer keeps the port library registered but plugs in no synthesizer.
if [ "${1:-}" = "--without-synthesizer" ]; then
    export TARVELL_REGISTRY="$BUILD_DIR/editor-without-synthesizer.reg"
    awk '/^\[/ { keep = index($0, "Tarvell Simulation") == 0 } keep' \
        "$BUILD_DIR/simulated-machine.reg" >"$TARVELL_REGISTRY"
fi
export TARVELL_REGISTRY="${TARVELL_REGISTRY:-$BUILD_DIR/simulated-machine.reg}"

app="$(find "$BUILD_DIR" -path '*Standalone/Tarvell Editor' -type f -perm -u+x | head -n 1)"
if [ -z "$app" ]; then
    echo "The editor has not been built." >&2
    exit 1
fi

if [ -n "${DISPLAY:-}" ]; then
    exec "$app"
else
    echo "No display: starting the editor on a virtual X server."
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$app"
fi
