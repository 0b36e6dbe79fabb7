#!/usr/bin/env bash
# On-screen check of "Tarvell Editor.exe" under wine: it starts, finds no synthesizer and shows
# its window; the window is captured from the X server, checked from Windows' side (title, native
# title bar, client size 1067 x 600) and closed as its close button does; the editor must then
# quit with status 0. Its debugger output is collected on the way (windows_editor_window --run).
#
#   editor-window.sh <runner> <prefix> <Tarvell Editor.exe> <windows_editor_window.exe> <png>
#                    [<port library>]
#
# Without a port library the registry names none, and the editor runs on its empty connection.
# With one, the registry names it as its installer does: the editor must load it and, with no
# synthesizer's driver on this system, find no device through it.
#
# Runs on the current X display, or on a virtual one of its own when there is none.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"
xvfb_any_display "${BASH_SOURCE[0]}" "$@"

runner="$1"
prefix="$2"
editor="$3"
checker="$4"
shot="$5"
port_library="${6:-}"
log="${shot%.png}.log"
debug_log="${shot%.png}.debug.log"
timeout_s=90
deadline=$((SECONDS + timeout_s))
mkdir -p "$(dirname "$shot")"
rm -f "$shot"

fail() {
    echo "editor window check under wine: $*" >&2
    echo "--- editor output" >&2
    cat "$log" >&2 || true
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    exit 1
}

# wine names the build machine's root folder Z:.
windows_path() { local path="Z:$1"; echo "${path//\//\\}"; }

if [ -n "$port_library" ]; then
    "$runner" "$prefix" "$checker" --port-library "$(windows_path "$port_library")" \
        || fail "cannot name the port library"
else
    "$runner" "$prefix" "$checker" --no-port-library || fail "cannot clear the port library's location"
fi

rm -f "$debug_log"
"$runner" "$prefix" "$checker" --run "$(windows_path "$editor")" "$(windows_path "$debug_log")" \
    >"$log" 2>&1 &
pid=$!

xvfb_find_window "Tarvell Editor" "$pid"

# Until the first frame is drawn the window shows wine's background; the editor's own
# background colour appears with it.
xvfb_capture "$window" "$shot" 0B0E15
size="$(identify -format '%wx%h' "$shot")"
[ "$size" = "1067x600" ] || fail "the captured window is $size"

"$runner" "$prefix" "$checker" || fail "the window is not as expected"

xvfb_wait_for_exit "$pid"
pid=""
[ "$status" -eq 0 ] || fail "the editor exited with status $status"

# The synth link says how many devices its connection offers: the empty connection offers none,
# and so does the port library on a system without the synthesizer's driver.
grep -qx "0 devices found" "$debug_log" \
    || fail "the editor did not report finding no synthesizer; its debugger output: $(cat "$debug_log")"
if [ -n "$port_library" ]; then
    grep -qi "^loaded: .*\\$(basename "$port_library")\$" "$debug_log" \
        || fail "the editor did not load $(basename "$port_library")"
    ! grep -q "^KS-MIDI port library not bound" "$debug_log" \
        || fail "the editor did not bind $(basename "$port_library"): $(cat "$debug_log")"
elif grep -qi "^loaded: .*QuorlanUsbHidi" "$debug_log"; then
    fail "the editor loaded a port library that the registry does not name"
else
    # Why there is no port library is said in one line.
    [ "$(grep -c "^KS-MIDI port library not bound: HKEY_LOCAL_MACHINE\\\\Software\\\\Quorlan\\\\Hidi" "$debug_log")" = 1 ] \
        || fail "the editor did not say why it has no port library: $(cat "$debug_log")"
fi

echo "Tarvell Editor.exe found no synthesizer${port_library:+ through $(basename "$port_library")}," \
    "showed its 1067 x 600 window under wine and quit cleanly ($shot)."
