#!/usr/bin/env bash
# The real program against the simulated machine of the build, as ./tools/run-editor.sh starts
# it: on a virtual X server it binds the KS-MIDI port library through the registry store, opens
# the simulated synthesizer's ports and receives its patch. The MIDI trace must hold the whole
# 526-byte patch dump; the window is captured to build/screenshots/editor-synthesizer-xvfb.png
# and then closed the way a window manager closes it, and the program must end cleanly.
set -euo pipefail

work="$BUILD_DIR/editor-synthesizer-check"
shot="$BUILD_DIR/screenshots/editor-synthesizer-xvfb.png"
timeout_s=30

if [ "${1:-}" != "--on-display" ]; then
    app="$(find "$BUILD_DIR/plugin" -path '*Standalone/Tarvell Editor' -type f -perm -u+x | head -n 1)"
    closer="$BUILD_DIR/tests/plugin/plugin_close_window"
    store="$BUILD_DIR/simulated-machine.reg"
    if [ -z "$app" ] || [ ! -x "$closer" ] || [ ! -f "$store" ]; then
        echo "The editor, the window closer or the simulated machine's store has not been built." >&2
        exit 1
    fi
    rm -rf "$work"
    mkdir -p "$work/home" "$(dirname "$shot")"
    cp "$store" "$work/registry.reg"
    rm -f "$shot"
    exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash "${BASH_SOURCE[0]}" --on-display "$app" "$closer"
fi

app="$2"
closer="$3"
log="$work/editor.log"
deadline=$((SECONDS + timeout_s))

fail() {
    echo "editor synthesizer check: $*" >&2
    echo "--- editor output" >&2
    grep -v "BadAtom" "$log" >&2 || true
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    exit 1
}

# The bytes of every "Midi bytes = a,b,c" line of the trace, one decimal number a line.
received() {
    sed -n 's/^Midi bytes = //p' "$log" | tr ',' '\n'
}

# Whether the trace holds a patch dump: F0 00 20 29 03 01, 526 bytes up to its F7.
has_patch_dump() {
    received | awk '
        { bytes[n++] = $1 }
        END {
            for (i = 0; i + 525 < n; ++i)
                if (bytes[i] == 240 && bytes[i+1] == 0 && bytes[i+2] == 32 && bytes[i+3] == 41 \
                    && bytes[i+4] == 3 && bytes[i+5] == 1 && bytes[i+525] == 247) {
                    ok = 1
                    for (j = i + 1; j < i + 525; ++j)
                        if (bytes[j] == 247 || bytes[j] >= 128) ok = 0
                    if (ok) exit 0
                }
            exit 1
        }'
}

"$closer" --intern || fail "cannot reach the virtual X server"

HOME="$work/home" TARVELL_REGISTRY="$work/registry.reg" TARVELL_PRINT_MIDI=ON "$app" >"$log" 2>&1 &
pid=$!

window=""
until [ -n "$window" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the editor ended before showing a window"
    [ "$SECONDS" -lt "$deadline" ] || fail "no window titled \"Tarvell Editor\" within ${timeout_s} s"
    window="$(xwininfo -root -tree | awk '/"Tarvell Editor"/ { print $1; exit }')"
    [ -n "$window" ] || sleep 0.1
done

until has_patch_dump; do
    kill -0 "$pid" 2>/dev/null || fail "the editor ended before the patch arrived"
    [ "$SECONDS" -lt "$deadline" ] || fail "no patch dump arrived within ${timeout_s} s"
    sleep 0.2
done
grep -q "^1 devices found" "$log" || fail "the editor did not find the simulated synthesizer"

until xwininfo -id "$window" | grep -q "Map State: IsViewable"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the window was never shown"
    sleep 0.1
done
import -window "$window" "$shot"
size="$(identify -format '%wx%h' "$shot")"
[ "$size" = "1067x600" ] || fail "the captured image is $size"

"$closer" "$window" || fail "could not ask the window to close"
while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the editor did not quit after its window was closed"
    sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the editor exited with status $status"
if grep -E -q "Leaked objects|JUCE Assertion" "$log"; then
    fail "the editor reported leaks or assertions"
fi

echo "The editor bound the port library, received the simulated synthesizer's patch and quit cleanly ($shot)."
