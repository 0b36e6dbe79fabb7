#!/usr/bin/env bash
# On-screen check of the real program: starts the editor on a virtual X server with no sound
# card, captures its window, checks the title, the client size 1067 x 600 and that the window
# shows the editor (its background 0xff0b0e15 in the margin left of the strip, the strip, tabs
# and oscillators page drawn beside it), then closes the window the way a window manager does
# and requires a clean exit (status 0, the wrapper's settings written on the way out, no leak or
# assertion report).
set -euo pipefail

work="$BUILD_DIR/editor-window-check"
shot="$BUILD_DIR/screenshots/editor-window-xvfb.png"
timeout_s=30
source "$SOURCE_DIR/tools/lib/xvfb.sh"

xvfb_editor_programs
if [ -z "${TARVELL_XVFB_OF:-}" ]; then
    rm -rf "$work"
    mkdir -p "$work/home" "$(dirname "$shot")"
    rm -f "$shot"
fi
xvfb_own_display "${BASH_SOURCE[0]}"

log="$work/editor.log"
deadline=$((SECONDS + timeout_s))

fail() {
    echo "editor window check: $*" >&2
    echo "--- editor output" >&2
    grep -v "BadAtom" "$log" >&2 || true
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    exit 1
}

# A bare X server has no window manager, so the atoms of the close protocol do not exist yet.
"$closer" --intern || fail "cannot reach the virtual X server"

# A settings folder of its own: no zoom stored, no saved window position.
HOME="$work/home" "$app" >"$log" 2>&1 &
pid=$!

xvfb_find_window "Tarvell Editor" "$pid"

info="$(xwininfo -id "$window")"
title="$(sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p' <<<"$info")"
width="$(awk '/Width:/ { print $2 }' <<<"$info")"
height="$(awk '/Height:/ { print $2 }' <<<"$info")"
[ "$title" = "Tarvell Editor" ] || fail "the window is titled \"$title\""
# With the native title bar the X window is the client area alone; the framework's own title
# bar would be drawn inside it and make it taller.
[ "$width" = 1067 ] && [ "$height" = 600 ] || fail "the client area is ${width} x ${height}"

# The first frame is drawn shortly after the window is mapped: capture until it is all there.
while :; do
    xvfb_capture "$window" "$shot" 0B0E15
    colours="$(convert "$shot" -alpha off -format '%k' info:)"
    margin="$(convert "$shot" -alpha off -format '%[hex:p{0,300}]' info:)"
    [ "$colours" -gt 100 ] && [ "${margin:0:6}" = "0B0E15" ] && break
    [ "$SECONDS" -lt "$deadline" ] \
        || fail "the captured window has $colours colours, the margin is $margin (see $shot)"
    sleep 0.2
done
size="$(identify -format '%wx%h' "$shot")"
[ "$size" = "1067x600" ] || fail "the captured image is $size"

xvfb_close_editor "$log"
settings="$work/home/.config/Tarvell Editor.settings"
[ -f "$settings" ] && grep -q 'name="windowX"' "$settings" \
    || fail "the wrapper did not write its settings on the way out"

echo "The editor showed \"Tarvell Editor\" at 1067 x 600 with its pages and quit cleanly ($shot)."
