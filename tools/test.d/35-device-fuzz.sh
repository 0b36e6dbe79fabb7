#!/usr/bin/env bash
# The synth link's input path under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer,
# for a bounded time (DEVICE_FUZZ_SECONDS, 60 by default). Any finding fails the step; the input
# that caused it is left in the fuzz build folder.
set -euo pipefail
dir="$BUILD_DIR-fuzz"
seconds="${DEVICE_FUZZ_SECONDS:-60}"

# Warnings are held to -Werror by the main build; clang's own set is not made fatal here.
env -u CI cmake -S "$SOURCE_DIR" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DWITH_ASAN=ON -DTARVELL_FUZZ=ON -DTARVELL_SANITIZER_SUBSET=ON \
    -DTARVELL_BUILD_APP=OFF -DTARVELL_BUILD_BENCH=OFF
cmake --build "$dir" -j "$JOBS" --target device_input_fuzz

corpus="$dir/device-input-corpus"
mkdir -p "$corpus"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$dir"
"$dir/tests/device/device_input_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -print_final_stats=1 "$corpus" "$SOURCE_DIR/tests/device/fuzz-seeds"
