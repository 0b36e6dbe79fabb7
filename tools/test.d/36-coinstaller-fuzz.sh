#!/usr/bin/env bash
# The co-installer's readers of registry values and INF text under libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer, for a bounded time (COINSTALLER_FUZZ_SECONDS,
# 30 by default), in the fuzz build folder. Any finding fails the step; the input that caused it
# is left there.
set -euo pipefail
dir="$BUILD_DIR-fuzz"
seconds="${COINSTALLER_FUZZ_SECONDS:-30}"

env -u CI cmake -S "$SOURCE_DIR" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DWITH_ASAN=ON -DTARVELL_FUZZ=ON -DTARVELL_SANITIZER_SUBSET=ON \
    -DTARVELL_BUILD_APP=OFF -DTARVELL_BUILD_BENCH=OFF
cmake --build "$dir" -j "$JOBS" --target coinstaller_list_fuzz

corpus="$dir/coinstaller-list-corpus"
mkdir -p "$corpus"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$dir"
"$dir/tests/coinstaller/coinstaller_list_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=1 "$corpus" "$SOURCE_DIR/tests/coinstaller/fuzz-seeds"
