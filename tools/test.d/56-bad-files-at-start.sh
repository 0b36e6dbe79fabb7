#!/usr/bin/env bash
# The real program started with a bad file where it reads one at start: a port library that is
# cut short, a pipe or a folder as "Location"; a pipe, a folder, a huge, a deeply nested or a
# junk-ended Tarvell.settings or wrapper settings file; a parameter table of the simulated
# synthesizer that is /dev/zero, a pipe, a folder, random bytes or empty. Each time the window
# must be shown within 5 s, the debugger output must say what was refused, and the window must
# close on request.
set -euo pipefail

work="$BUILD_DIR/bad-files-check"
timeout_s=${BAD_FILES_TIMEOUT:-5}
source "$SOURCE_DIR/tools/lib/xvfb.sh"

xvfb_editor_programs
store="$BUILD_DIR/simulated-machine.reg"
library="$(sed -n 's/^"Location"=sz:"\(.*\)"$/\1/p' "$store" 2>/dev/null || true)"
if [ ! -f "$store" ] || [ ! -f "$library" ]; then
    echo "The port library or the simulated machine's store has not been built." >&2
    exit 1
fi
xvfb_own_display "${BASH_SOURCE[0]}"

fail() {
    echo "bad files at start, $case_name: $*" >&2
    echo "--- editor output" >&2
    grep -v "BadAtom" "$case_dir/editor.log" >&2 || true
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    exit 1
}

nested() {
    printf '<PROPERTIES>'
    head -c "$((3 * $1))" /dev/zero | tr '\0' 'x' | sed 's/xxx/<a>/g'
}

huge() {
    printf '<PROPERTIES>\n'
    for ((i = 0; i < 60000; ++i)); do printf '<VALUE name="k%d" val="1"/>\n' "$i"; done
    printf '</PROPERTIES>\n'
}

# make <kind> <path>: puts a bad file of that kind at the path.
make() {
    case "$1" in
        cut-1000) head -c 1000 "$library" >"$2" ;;
        cut-20000) head -c 20000 "$library" >"$2" ;;
        pipe) mkfifo "$2" ;;
        folder) mkdir -p "$2/inside" ;;
        huge) huge >"$2" ;;
        nested) nested 200000 >"$2" ;;
        junk) printf '<PROPERTIES></PROPERTIES>\n%s' "$(nested 1000)" >"$2" ;;
        random) head -c 4096 /dev/urandom >"$2" ;;
        empty) : >"$2" ;;
        *) echo "unknown kind $1" >&2; exit 1 ;;
    esac
}

"$closer" --intern || { case_name=start; case_dir="$work"; fail "cannot reach the virtual X server"; }

# where kind expected-line: "Location", "settings" (Tarvell.settings), "wrapper" (its settings)
# or "table" (the parameter table); the line the debugger output must hold.
cases=(
    "Location cut-1000 not a library (error 193)"
    "Location cut-20000 not a library (error 193)"
    "Location pipe not a library (error 193)"
    "Location folder cannot be loaded (error 5)"
    "settings pipe not read (it is not a regular file)"
    "settings folder not read (it is not a regular file)"
    "settings huge not read (it is larger than 1 MB)"
    "settings nested not read (it is nested deeper than"
    "settings junk not read (it holds more after its settings list)"
    "wrapper pipe not read (it is not a regular file)"
    "wrapper huge not read (it is larger than 1 MB)"
    "wrapper nested not read (it is nested deeper than"
    "table zero /dev/zero not read: it is not a regular file"
    "table pipe not read: it is not a regular file"
    "table folder not read: it is not a regular file"
    "table random not read: it defines no parameter"
    "table empty not read: it defines no parameter"
)

rm -rf "$work"
for entry in "${cases[@]}"; do
    [[ "$entry" == ${BAD_FILES_ONLY:-*}* ]] || continue
    read -r where kind expected <<<"$entry"
    case_name="$where $kind"
    case_dir="$work/$where-$kind"
    mkdir -p "$case_dir/home/.config/Quorlan"
    cp "$store" "$case_dir/registry.reg"
    bad="$case_dir/bad-file"
    case "$where" in
        Location)
            make "$kind" "$bad"
            sed -i "s|^\"Location\"=sz:.*|\"Location\"=sz:\"$bad\"|" "$case_dir/registry.reg"
            ;;
        settings) make "$kind" "$case_dir/home/.config/Quorlan/Tarvell.settings" ;;
        wrapper) make "$kind" "$case_dir/home/.config/Tarvell Editor.settings" ;;
        table)
            if [ "$kind" = zero ]; then bad=/dev/zero; else make "$kind" "$bad"; fi
            sed -i "s|^\"ParameterTable\"=sz:.*|\"ParameterTable\"=sz:\"$bad\"|" \
                "$case_dir/registry.reg"
            ;;
    esac

    deadline=$((SECONDS + timeout_s))
    HOME="$case_dir/home" TARVELL_REGISTRY="$case_dir/registry.reg" "$app" \
        >"$case_dir/editor.log" 2>&1 &
    pid=$!
    xvfb_find_window "Tarvell Editor" "$pid"
    # Drawn, so that it is ready to take the request to close.
    xvfb_capture "$window" "$case_dir/window.png" 0B0E15

    xvfb_close_editor
    grep -F -q -- "$expected" "$case_dir/editor.log" || fail "no line holds \"$expected\""
    [ "$(grep -F -c -- "$expected" "$case_dir/editor.log")" -eq 1 ] \
        || fail "more than one line holds \"$expected\""
    echo "bad files at start: $case_name: window shown and closed; \"$expected\""
done
