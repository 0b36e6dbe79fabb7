# Shared steps of the on-screen checks: a virtual X server for the check, the window of a
# program by its title, a capture of it and the program's end. Sourced by the checks; every
# function expects the caller's `fail` (message; ends the check) and `deadline` (in SECONDS).

xvfb_screen="-screen 0 1600x1000x24 -noreset"

# xvfb_own_display <script> [<argument>...]: runs the script again on a virtual X server of its
# own, unless this is that run already; returns in that run.
xvfb_own_display() {
    local script="$1"
    shift
    if [ "${TARVELL_XVFB_OF:-}" != "$script" ]; then
        TARVELL_XVFB_OF="$script" exec xvfb-run -a -s "$xvfb_screen" bash "$script" "$@"
    fi
}

# xvfb_any_display <script> [<argument>...]: the same, but only when there is no display yet.
xvfb_any_display() {
    local script="$1"
    shift
    if [ -z "${DISPLAY:-}" ]; then
        TARVELL_XVFB_OF="$script" exec xvfb-run -a -s "$xvfb_screen" bash "$script" "$@"
    fi
}

# xvfb_find_window <title> <pid>: sets `window` to a mapped top-level window of that title. A
# program may create and replace X windows while it sets its main window up (wine does), so only
# a window that is shown counts.
xvfb_find_window() {
    local title="$1" pid="$2" candidate
    window=""
    until [ -n "$window" ]; do
        kill -0 "$pid" 2>/dev/null || fail "the program ended before showing a window"
        [ "$SECONDS" -lt "$deadline" ] || fail "no window titled \"$title\" shown in time"
        for candidate in $(xwininfo -root -tree | awk -v t="\"$title\"" 'index($0, t) { print $1 }'); do
            if xwininfo -id "$candidate" 2>/dev/null | grep -q "Map State: IsViewable"; then
                window="$candidate"
                break
            fi
        done
        [ -n "$window" ] || sleep 0.1
    done
}

# xvfb_capture <window> <png> [<colour>]: captures the window; with a colour (such as 0B0E15),
# captures again until the picture holds it, as the first frame is drawn a little after the
# window is shown.
xvfb_capture() {
    local target="$1" png="$2" colour="${3:-}"
    while :; do
        import -window "$target" "$png" 2>/dev/null || true
        if [ -f "$png" ]; then
            [ -z "$colour" ] && return 0
            # Read the whole histogram first: grep -q stopping early would end convert with
            # SIGPIPE, which pipefail counts as a failed match on a picture of many colours.
            local histogram
            histogram="$(convert "$png" -alpha off -format '%c' histogram:info: 2>/dev/null || true)"
            grep -qi "#$colour" <<<"$histogram" && return 0
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "the window was never drawn (see $png)"
        sleep 0.2
    done
}

# xvfb_wait_for_exit <pid>: waits for the program to end and sets `status` to its exit status.
xvfb_wait_for_exit() {
    local program="$1"
    while kill -0 "$program" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the program did not quit after its window was closed"
        sleep 0.1
    done
    status=0
    wait "$program" || status=$?
}

# xvfb_close_editor [log]: asks the editor's `window` to close the way a window manager does,
# waits for the program `pid` to end and ends the check unless it exited with status 0; with a
# log, also unless the log reports leaked objects or assertions.
xvfb_close_editor() {
    deadline=$((SECONDS + timeout_s))
    "$closer" "$window" || fail "could not ask the window to close"
    xvfb_wait_for_exit "$pid"
    pid=""
    [ "$status" -eq 0 ] || fail "the editor exited with status $status"
    if [ -n "${1:-}" ] && grep -E -q "Leaked objects|JUCE Assertion" "$1"; then
        fail "the editor reported leaks or assertions"
    fi
}

# xvfb_editor_programs: sets `app` to the built editor and `closer` to the window closer of the
# tests, or ends the check when either has not been built.
xvfb_editor_programs() {
    app="$(find "$BUILD_DIR/plugin" -path '*Standalone/Tarvell Editor' -type f -perm -u+x | head -n 1)"
    closer="$BUILD_DIR/tests/plugin/plugin_close_window"
    if [ -z "$app" ] || [ ! -x "$closer" ]; then
        echo "The editor or the window closer has not been built." >&2
        exit 1
    fi
}

# xvfb_simulated_machine_check: as xvfb_editor_programs, and sets `store` to the simulated
# machine's registry store of the build; unless this is the check's second run on its own
# display, makes the check's folder `work` afresh with a copy of the store, the machine's control
# pipe and a home, and removes the old capture `shot`.
xvfb_simulated_machine_check() {
    xvfb_editor_programs
    store="$BUILD_DIR/simulated-machine.reg"
    if [ ! -f "$store" ]; then
        echo "The simulated machine's store has not been built." >&2
        exit 1
    fi
    if [ -z "${TARVELL_XVFB_OF:-}" ]; then
        rm -rf "$work"
        mkdir -p "$work/home" "$(dirname "$shot")"
        cp "$store" "$work/registry.reg"
        mkfifo "$work/control"
        rm -f "$shot"
    fi
}
