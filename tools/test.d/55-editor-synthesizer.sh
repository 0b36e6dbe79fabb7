#!/usr/bin/env bash
# The real program against the simulated machine of the build, as ./tools/run-editor.sh starts
# it: on a virtual X server it binds the KS-MIDI port library through the registry store, opens
# the simulated synthesizer's ports and receives its patch. The MIDI trace must hold the whole
# 526-byte patch dump; the window is captured to build/screenshots/editor-synthesizer-xvfb.png,
# then each of the five tabs is clicked and the page it shows captured to
# build/screenshots/editor-page-<tab>-xvfb.png (each page must differ from the others).
# Then the synthesizer is unplugged and plugged in again 20 times through the simulated
# machine's control pipe: each time the editor must find it again and, answering its start-up
# requests, the synthesizer must send its channel reply and a new dump, and the program must
# not gain threads or open files on the way. Last the window is closed the way a window manager
# closes it, and the program must end cleanly.
set -euo pipefail

work="$BUILD_DIR/editor-synthesizer-check"
shot="$BUILD_DIR/screenshots/editor-synthesizer-xvfb.png"
timeout_s=30
replugs=20
source "$SOURCE_DIR/tools/lib/xvfb.sh"

xvfb_simulated_machine_check
xvfb_own_display "${BASH_SOURCE[0]}"

log="$work/editor.log"
deadline=$((SECONDS + timeout_s))

fail() {
    echo "editor synthesizer check: $*" >&2
    echo "--- editor output" >&2
    grep -v "BadAtom" "$log" | grep -v "^Midi bytes" >&2 || true
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    exit 1
}

# The bytes of every "Midi bytes = a,b,c" line of the trace, one decimal number a line.
received() {
    sed -n 's/^Midi bytes = //p' "$log" | tr ',' '\n'
}

# How many whole patch dumps (F0 00 20 29 03 01, 526 bytes up to its F7, no status byte inside)
# and channel replies (F0 00 20 29 03 01 7F 20, 15 bytes) the trace holds.
count_replies() {
    received | awk '
        { bytes[n++] = $1 }
        function header(i) {
            return bytes[i] == 240 && bytes[i+1] == 0 && bytes[i+2] == 32 && bytes[i+3] == 41 \
                && bytes[i+4] == 3 && bytes[i+5] == 1
        }
        function whole(i, size,    j) {
            if (i + size > n || bytes[i+size-1] != 247) return 0
            for (j = i + 1; j < i + size - 1; ++j)
                if (bytes[j] >= 128) return 0
            return 1
        }
        END {
            for (i = 0; i < n; ++i) {
                if (!header(i)) continue
                if (bytes[i+6] == 127 && bytes[i+7] == 1 && whole(i, 526)) ++dumps
                else if (bytes[i+6] == 127 && bytes[i+7] == 32 && whole(i, 15)) ++channels
            }
            print dumps + 0, channels + 0
        }'
}

# Waits until the trace holds `want` dumps and channel replies and `found` "1 devices found"
# lines.
await_replies() {
    local want="$1" found="$2" what="$3" counts
    until counts="$(count_replies)" && [ "$counts" = "$want $want" ] \
        && [ "$(grep -c '^1 devices found' "$log")" -ge "$found" ]; do
        kill -0 "$pid" 2>/dev/null || fail "the editor ended $what"
        [ "$SECONDS" -lt "$deadline" ] \
            || fail "$what: the trace holds $counts dumps and channel replies, wanted $want"
        sleep 0.1
    done
    [ "$counts" = "$want $want" ] || fail "$what: more replies than requests ($counts)"
}

# The simulated machine's control pipe; a write that nobody reads would wait for ever.
control() {
    timeout 10 bash -c 'echo "$1" >"$2"' _ "$1" "$work/control" \
        || fail "the simulated machine did not take \"$1\""
}

threads() { ls "/proc/$pid/task" | wc -l; }
open_files() { ls "/proc/$pid/fd" | wc -l; }

"$closer" --intern || fail "cannot reach the virtual X server"

HOME="$work/home" TARVELL_REGISTRY="$work/registry.reg" TARVELL_PRINT_MIDI=ON \
    TARVELL_SIMULATION_CONTROL="$work/control" "$app" >"$log" 2>&1 &
pid=$!

xvfb_find_window "Tarvell Editor" "$pid"
await_replies 1 1 "before the first patch arrived"

xvfb_capture "$window" "$shot"
size="$(identify -format '%wx%h' "$shot")"
[ "$size" = "1067x600" ] || fail "the captured image is $size"

# Each tab shows its page: a click in the middle of its caption column, as a user would.
declare -A tab_y=([perform]=217 [oscillators]=315 [filters]=429 [modulation]=513 [effects]=581)
previous="$shot"
for tab in perform oscillators filters modulation effects; do
    page_shot="$BUILD_DIR/screenshots/editor-page-$tab-xvfb.png"
    xdotool mousemove --window "$window" 60 "${tab_y[$tab]}" click 1 \
        || fail "could not click the $tab tab"
    # The page is drawn a moment after the click: capture until the picture changes.
    until xvfb_capture "$window" "$page_shot" \
        && [ "$(compare -metric AE "$previous" "$page_shot" null: 2>&1 || true)" != 0 ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the $tab tab did not change the window"
        sleep 0.1
    done
    previous="$page_shot"
done
xdotool mousemove --window "$window" 60 "${tab_y[oscillators]}" click 1

# The counts after the first connection, once its reader thread and port files exist.
threads_before="$(threads)"
files_before="$(open_files)"
for ((i = 1; i <= replugs; ++i)); do
    deadline=$((SECONDS + timeout_s))
    control "unplug Tarvell"
    until [ "$(grep -c '^0 devices found' "$log")" -ge "$i" ]; do
        kill -0 "$pid" 2>/dev/null || fail "the editor ended after unplug $i"
        [ "$SECONDS" -lt "$deadline" ] || fail "the editor did not notice unplug $i"
        sleep 0.05
    done
    control "plug Tarvell"
    await_replies $((i + 1)) $((i + 1)) "after replug $i"
done
threads_after="$(threads)"
files_after="$(open_files)"
[ "$threads_after" -le "$threads_before" ] \
    || fail "threads grew from $threads_before to $threads_after over $replugs replugs"
[ "$files_after" -le "$files_before" ] \
    || fail "open files grew from $files_before to $files_after over $replugs replugs"

xvfb_close_editor "$log"

echo "The editor bound the port library, received the simulated synthesizer's patch, showed" \
    "each of its five pages when its tab was clicked, found it" \
    "again after each of $replugs replugs (a new dump each time; $threads_after threads and" \
    "$files_after open files, as before) and quit cleanly ($shot)."
