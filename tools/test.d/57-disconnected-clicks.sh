#!/usr/bin/env bash
# The real program on a virtual X server against the simulated machine: a click on the
# oscillators page's noise type chooser opens its menu while the synthesizer is plugged in;
# once it is unplugged (the simulated machine's control pipe), the same click, followed by the
# keys that would pick an entry of an open menu, opens no menu window and writes nothing (the
# TARVELL_PRINT_VALUE_TREE_CHANGES trace), the page is captured dimmed to
# build/screenshots/editor-disconnected-click-xvfb.png, and plugged in again the click opens the
# menu once more. Last the window is closed and the program must end cleanly.
set -euo pipefail

work="$BUILD_DIR/disconnected-clicks-check"
shot="$BUILD_DIR/screenshots/editor-disconnected-click-xvfb.png"
timeout_s=30
source "$SOURCE_DIR/tools/lib/xvfb.sh"

xvfb_simulated_machine_check
xvfb_own_display "${BASH_SOURCE[0]}"

log="$work/editor.log"
deadline=$((SECONDS + timeout_s))
# The middle of the noise type chooser in the window (the oscillators page is shown at start).
chooser_x=1010
chooser_y=286

fail() {
    echo "disconnected clicks check: $*" >&2
    echo "--- editor output" >&2
    grep -v "BadAtom" "$log" | grep -v "^Midi bytes" >&2 || true
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    exit 1
}

control() {
    timeout 10 bash -c 'echo "$1" >"$2"' _ "$1" "$work/control" \
        || fail "the simulated machine did not take \"$1\""
}

# Waits until the trace holds `count` lines that start with `text`.
await_lines() {
    local text="$1" count="$2" what="$3"
    until [ "$(grep -c "^$text" "$log")" -ge "$count" ]; do
        kill -0 "$pid" 2>/dev/null || fail "the editor ended $what"
        [ "$SECONDS" -lt "$deadline" ] || fail "$what did not happen"
        sleep 0.05
    done
}

# How many windows the screen shows (the editor's window, and a pop-up menu while one is open).
shown_windows() {
    local count=0 id
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && count=$((count + 1))
    done
    echo "$count"
}

await_windows() {
    local want="$1" what="$2"
    until [ "$(shown_windows)" -eq "$want" ]; do
        kill -0 "$pid" 2>/dev/null || fail "the editor ended $what"
        [ "$SECONDS" -lt "$deadline" ] || fail "$what: $(shown_windows) windows shown, wanted $want"
        sleep 0.05
    done
}

# Whole dumps received so far: the trace has one "Midi bytes" line per delivery, so count the
# dump headers' end-of-SysEx bytes instead of lines.
dumps() {
    sed -n 's/^Midi bytes = //p' "$log" | tr ',' '\n' | grep -c '^247$' || true
}

"$closer" --intern || fail "cannot reach the virtual X server"

HOME="$work/home" TARVELL_REGISTRY="$work/registry.reg" TARVELL_PRINT_MIDI=ON \
    TARVELL_PRINT_VALUE_TREE_CHANGES=ON TARVELL_SIMULATION_CONTROL="$work/control" \
    "$app" >"$log" 2>&1 &
pid=$!

xvfb_find_window "Tarvell Editor" "$pid"
await_lines "1 devices found" 1 "finding the synthesizer"
until [ "$(dumps)" -ge 2 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the first patch did not arrive"
    sleep 0.05
done
alone="$(shown_windows)"

# Plugged in, the click opens the menu: the place is right and menus open on this screen.
xdotool mousemove --window "$window" "$chooser_x" "$chooser_y" click 1
await_windows $((alone + 1)) "the menu after a click while plugged in"
xdotool key Escape
await_windows "$alone" "closing the menu with Escape"

deadline=$((SECONDS + timeout_s))
control "unplug Tarvell"
await_lines "0 devices found" 1 "noticing the unplug"
writes_before="$(grep -c '^Writing parameter' "$log" || true)"

# Unplugged: the click, then what would pick the next entry of an open menu.
xdotool mousemove --window "$window" "$chooser_x" "$chooser_y" click 1
xdotool key Down Return
xvfb_capture "$window" "$shot"
[ "$(shown_windows)" -eq "$alone" ] || fail "a window opened after the click while unplugged"

# Plugged in again the editor has handled the clicks and keys that came before: only now is
# their absence in the trace the proof that nothing was written.
before_replug="$(dumps)"
control "plug Tarvell"
until [ "$(dumps)" -gt "$before_replug" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the patch did not arrive after the replug"
    sleep 0.05
done
[ "$(shown_windows)" -eq "$alone" ] || fail "a menu opened while the synthesizer was unplugged"
writes_after="$(grep -c '^Writing parameter' "$log" || true)"
[ "$writes_after" -eq "$writes_before" ] \
    || fail "the dimmed page wrote: $(grep '^Writing parameter' "$log" | tail -n +$((writes_before + 1)))"

xdotool mousemove --window "$window" "$chooser_x" "$chooser_y" click 1
await_windows $((alone + 1)) "the menu after a click once plugged in again"
xdotool key Escape
await_windows "$alone" "closing the menu again"

xvfb_close_editor "$log"

echo "Unplugged, a click on the noise type chooser and the keys that would choose from its menu" \
    "opened no menu and wrote nothing; plugged in, the same click opened the menu ($shot)."
