#!/usr/bin/env bash
# Runs every benchmark once and prints its results; benchmarks measure, they do not fail.
set -euo pipefail
if grep -q "run_benchmarks" <(cmake --build "$BUILD_DIR" --target help); then
    cmake --build "$BUILD_DIR" --target run_benchmarks
else
    echo "No benchmarks yet."
fi
