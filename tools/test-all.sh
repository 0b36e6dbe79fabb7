#!/usr/bin/env bash
# Builds and runs every test: installs what is missing, builds the whole project, runs all
# GoogleTest suites through CTest, then the extra steps in tools/test.d/ (sanitizer builds,
# cross-builds, benchmarks, on-screen checks) in the order of their names.
set -euo pipefail
export SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$SOURCE_DIR/build}"
export JOBS="${JOBS:-$(nproc)}"

"$SOURCE_DIR/tools/setup.sh"

# One format for every C++ file; a file that differs fails the run before anything is built.
"$SOURCE_DIR/tools/check-format.sh"

cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$JOBS"

# Tests never read the user's own settings or registry store.
export HOME="$BUILD_DIR/test-home"
mkdir -p "$HOME"

(cd "$BUILD_DIR" && ctest --output-on-failure --no-tests=error -j "$JOBS")

for step in "$SOURCE_DIR"/tools/test.d/*.sh; do
    [ -e "$step" ] || continue
    echo "=== $(basename "$step")"
    bash "$step"
done

echo "All tests passed."
