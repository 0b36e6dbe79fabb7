#!/usr/bin/env bash
# Builds the editor and starts it. Without a display it runs under a virtual X server.
#
#   ./tools/run-editor.sh [--without-synthesizer]
#
# BUILD_DIR names the build folder (default build/), JOBS the number of parallel build jobs
# (default: one per processor), TARVELL_REGISTRY a registry store of your own.
set -euo pipefail
export SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$SOURCE_DIR/build}"
JOBS="${JOBS:-$(nproc)}"

without_synthesizer=0
for argument in "$@"; do
    if [ "$argument" = "--without-synthesizer" ]; then
        without_synthesizer=1
    else
        echo "Ignoring the argument \"$argument\": the only option is --without-synthesizer." >&2
    fi
done

"$SOURCE_DIR/tools/setup.sh"

cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the program and the port library it loads; the test programs are the test command's.
cmake --build "$BUILD_DIR" -j "$JOBS" --target TarvellEditor_Standalone QuorlanUsbHidi64

# Without a store of its own the editor starts against the simulated machine of the build.
# --without-synthesizer keeps the port library registered but plugs in no synthesizer.
if [ "$without_synthesizer" = 1 ]; then
    export TARVELL_REGISTRY="$BUILD_DIR/editor-without-synthesizer.reg"
    awk '/^\[/ { keep = index($0, "Tarvell Simulation") == 0 } keep' \
        "$BUILD_DIR/simulated-machine.reg" >"$TARVELL_REGISTRY"
fi
export TARVELL_REGISTRY="${TARVELL_REGISTRY:-$BUILD_DIR/simulated-machine.reg}"
echo "Registry store: $TARVELL_REGISTRY"

# The editor reads the library's path from "Location" into 256 bytes, its terminating zero
# included: a longer path would leave it without a synthesizer.
if [ -f "$TARVELL_REGISTRY" ]; then
    location="$(sed -n 's/^"Location"=sz:"\(.*\)"\r\{0,1\}$/\1/p' "$TARVELL_REGISTRY" | head -n 1)"
    bytes="$(printf '%s' "$location" | wc -c)"
    if [ "$bytes" -gt 255 ]; then
        echo "The port library's path in $TARVELL_REGISTRY is $bytes bytes long:" >&2
        echo "  $location" >&2
        echo "The editor reads at most 255 bytes from \"Location\". Build in a folder with a" \
            "shorter path, for example BUILD_DIR=/tmp/tarvell-build $0" >&2
        exit 1
    fi
fi

app="$(find "$BUILD_DIR/plugin" -path '*Standalone/Tarvell Editor' -type f -perm -u+x | head -n 1)"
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
