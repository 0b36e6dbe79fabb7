#!/usr/bin/env bash
# The Windows deliverables: cross-builds the 64-bit tree (the editor, the 64-bit port library,
# the co-installer) and the 32-bit tree (the 32-bit port library) with mingw-w64, then runs their
# checks and test programs under wine, in one throwaway prefix, on one virtual X server.
set -euo pipefail

win="$BUILD_DIR/windows"
prefix="$win/wine-prefix"
runner="$SOURCE_DIR/tools/windeps/wine-run.sh"

if [ "${1:-}" != "--on-display" ]; then
    configure() {
        local arch="$1"
        shift
        cmake -S "$SOURCE_DIR" -B "$win/$arch" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$SOURCE_DIR/cmake/toolchains/$arch-w64-mingw32.cmake" \
            -DCMAKE_BUILD_TYPE=Release \
            -DTARVELL_BUILD_BENCH=OFF \
            -DTARVELL_WINDEPS_DIR="$win/windeps" -DTARVELL_WINE_PREFIX="$prefix" "$@"
    }
    configure x86_64
    cmake --build "$win/x86_64" -j "$JOBS"
    # The 32-bit tree holds only the 32-bit port library and its test programs.
    configure i686 -DTARVELL_BUILD_APP=OFF
    cmake --build "$win/i686" -j "$JOBS" --target windows_tests

    "$runner" "$prefix"
    source "$SOURCE_DIR/tools/lib/xvfb.sh"
    xvfb_own_display "${BASH_SOURCE[0]}" --on-display
fi

# One wine server for all test programs, so that each does not start its own. The first program
# of the session also starts wine's background services, which then live as long as the server
# and keep whatever output they inherited: start them here, on no output, or CTest would wait
# for the output of the first test program it runs until its time limit.
export WINEPREFIX="$prefix"
wineserver -p
trap 'wineserver -k || true' EXIT
"$runner" "$prefix" cmd /c exit </dev/null >/dev/null 2>&1

status=0
for arch in x86_64 i686; do
    echo "--- Windows $arch"
    # 32-bit wine 8 now and then kills a process with SIGSEGV after main has returned, once it
    # has registered a window for device notifications, as the port library does: 1 to 4 in
    # 1,000 runs of the port library's test with 16 to 30 at once, and none of the 64-bit ones.
    # tools/windeps/notification-at-exit.c makes only that registration, with no code of this
    # project, and dies the same way (23 of 5,000 runs; none of 2,000 without the registration
    # or as a 64-bit program). A second run tells that apart from a real failure.
    repeat=()
    [ "$arch" = i686 ] && repeat=(--repeat until-pass:2)
    (cd "$win/$arch" && ctest --output-on-failure --no-tests=error -j "$JOBS" "${repeat[@]}") || status=1
done

mkdir -p "$BUILD_DIR/screenshots"
cp "$win/x86_64/screenshots/"*.png "$BUILD_DIR/screenshots/" 2>/dev/null || true
# Libraries built from an older source than the newest listed (see tools/windeps/build.sh).
cat "$win/windeps/"*/source-notes.txt >&2 2>/dev/null || true
exit "$status"
