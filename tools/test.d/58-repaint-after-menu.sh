#!/usr/bin/env bash
# On-screen check of the real program without a window manager: what a closed pop-up menu covered,
# and what the first enlargement of the window added, must be painted at once, with no input
# after the click or key that closed the menu.
# 1. Escape and 2. a chosen item (the size in use, so nothing else changes) on the size menu at
#    100 %: the window must come back to its capture from before the menu opened, the pointer
#    resting where it was then.
# 3. From 125 % to 200 % by the size menu: the window must equal a capture of a program started
#    at 200 %, the pointer resting at the same place in its window.
# Captures of each step go to build/screenshots/repaint-after-menu-*.png.
set -euo pipefail

work="$BUILD_DIR/repaint-after-menu-check"
shots="$BUILD_DIR/screenshots"
timeout_s=30
# How long a window may take to show what it should once nothing else is asked of it; a window
# left unpainted stays so for ever here.
settle_s=5
source "$SOURCE_DIR/tools/lib/xvfb.sh"
# Room for the window at 200 % wherever it opens.
xvfb_screen="-screen 0 3200x2000x24 -noreset"

xvfb_editor_programs
if [ -z "${TARVELL_XVFB_OF:-}" ]; then
    rm -rf "$work"
    mkdir -p "$work" "$shots"
    rm -f "$shots"/repaint-after-menu-*.png
fi
xvfb_own_display "${BASH_SOURCE[0]}"

log="$work/editor.log"
pid=""

fail() {
    echo "repaint after menu check: $*" >&2
    echo "--- editor output" >&2
    grep -v "BadAtom" "$log" >&2 || true
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    exit 1
}

# start <zoom>: starts the program with that zoom stored, in a settings folder of its own.
start() {
    local home="$work/home-$1"
    mkdir -p "$home/.config/Quorlan"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="zoomFactor" val="%s"/>\n</PROPERTIES>\n' \
        "$1" >"$home/.config/Quorlan/Tarvell.settings"
    deadline=$((SECONDS + timeout_s))
    HOME="$home" "$app" >"$log" 2>&1 &
    pid=$!
    xvfb_find_window "Tarvell Editor" "$pid"
}

# steady <png>: captures the window until two captures in a row are equal and the window is
# drawn (its background in the margin left of the strip).
steady() {
    local png="$1" previous="$work/previous.png"
    xvfb_capture "$window" "$previous" 0B0E15
    while :; do
        sleep 0.2
        xvfb_capture "$window" "$png" 0B0E15
        [ "$(compare -metric AE "$previous" "$png" null: 2>&1 || true)" = 0 ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "the window never came to rest (see $png)"
        cp "$png" "$previous"
    done
}

# expect_equal <png> <reference> <what>: captures the window until it equals the reference.
expect_equal() {
    local png="$1" reference="$2" what="$3" differing
    local until=$((SECONDS + settle_s))
    while :; do
        xvfb_capture "$window" "$png"
        differing="$(compare -metric AE "$reference" "$png" null: 2>&1 || true)"
        [ "$differing" = 0 ] && return 0
        [ "$SECONDS" -lt "$until" ] \
            || fail "$what: $differing pixels differ from $reference (see $png)"
        sleep 0.1
    done
}

# open_menu: clicks the size menu's button and sets `menu` to the menu's window and `menu_x`,
# `menu_y`, `menu_height` to where it is on the screen.
open_menu() {
    xdotool mousemove --window "$window" "$1" "$2" click 1 || fail "could not click the size button"
    menu=""
    until [ -n "$menu" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the size menu did not open"
        menu="$(xwininfo -root -tree | awk '/"menu"/ { print $1; exit }')"
        if [ -n "$menu" ] && ! xwininfo -id "$menu" | grep -q "Map State: IsViewable"; then
            menu=""
        fi
        [ -n "$menu" ] || sleep 0.05
    done
    read -r menu_x menu_y menu_height < <(xwininfo -id "$menu" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Height:/ { h = $NF } END { print x, y, h }')
}

# choose <x> <y>: clicks the menu's item at that place on the screen, once: any further click
# would be input that paints the window. The framework takes no click in the first quarter
# second of a menu, so the pointer rests on the item that long first.
choose() {
    xdotool mousemove "$1" "$2"
    sleep 0.3
    xdotool click 1
    until ! xwininfo -id "$menu" 2>/dev/null | grep -q "Map State: IsViewable"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the size menu took no click at $1, $2"
        sleep 0.05
    done
}

# window_origin: sets `origin_x` and `origin_y` to the window's place on the screen.
window_origin() {
    read -r origin_x origin_y < <(xwininfo -id "$window" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
}

"$closer" --intern || fail "cannot reach the virtual X server"

# The menu's rows from its foot: 200 % is the last, 100 % the fifth from the end. A row is 24
# pixels at 100 % and the menu 191 tall, both scaled with the window.
row_from_foot() { echo $((menu_y + menu_height - (menu_height * (24 * $1 - 12) + 96) / 191 - 2)); }

# --- 1 and 2: at 100 %, Escape and the item of the size in use. The pointer must not move
# after the menu closes (that alone would paint the window): it rests on the row of 100 %, and
# the reference is captured with it there before the menu opens.
start 1.0
open_menu 18 22
item_x=$((menu_x + 120))
item_y="$(row_from_foot 5)"
xdotool key Escape
xdotool mousemove "$item_x" "$item_y"
steady "$shots/repaint-after-menu-before.png"

open_menu 18 22
# The key is let go only after the check: its release would be input that paints the window.
xdotool mousemove "$item_x" "$item_y" keydown Escape
expect_equal "$shots/repaint-after-menu-escape.png" "$shots/repaint-after-menu-before.png" \
    "after Escape closed the size menu"
xdotool keyup Escape

open_menu 18 22
choose "$item_x" "$item_y"
expect_equal "$shots/repaint-after-menu-item.png" "$shots/repaint-after-menu-before.png" \
    "after choosing 100 % on the size menu"
xvfb_close_editor

# --- 3: the first enlargement, from 125 % to 200 %, against a program started at 200 %. The
# pointer rests where it chose 200 %; where that is in the window is read from the menu first.
start 1.25
window_origin
open_menu 20 25
spot_x=$((menu_x + 40 - origin_x))
spot_y=$(($(row_from_foot 1) - origin_y))
xdotool key Escape
xvfb_close_editor

start 2.0
xdotool mousemove --window "$window" "$spot_x" "$spot_y"
steady "$shots/repaint-after-menu-200.png"
xvfb_close_editor

start 1.25
window_origin
open_menu 20 25
choose $((origin_x + spot_x)) $((origin_y + spot_y))
expect_equal "$shots/repaint-after-menu-enlarged.png" "$shots/repaint-after-menu-200.png" \
    "after the first enlargement from 125 % to 200 %"
xvfb_close_editor

echo "The editor painted what the size menu covered after Escape and after a chosen item, and" \
    "the area that the first enlargement added, without any further input (captures in $shots)."
