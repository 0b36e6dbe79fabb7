#!/usr/bin/env bash
# Builds one libFuzzer program of the tree in the shared fuzz build ($BUILD_DIR-fuzz: clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, the sanitizer subset of the areas) and runs it
# for a bounded time on its corpus there and the given seed folders. Any finding fails; the
# input that caused it is left in the fuzz build folder.
#
#   fuzz-run.sh <target> <seconds> <max input length> [seed folders...]
set -euo pipefail
target="$1"
seconds="$2"
max_len="$3"
shift 3

dir="$BUILD_DIR-fuzz"
# Warnings are held to -Werror by the main build; clang's own set is not made fatal here.
env -u CI cmake -S "$SOURCE_DIR" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DWITH_ASAN=ON -DTARVELL_FUZZ=ON -DTARVELL_SANITIZER_SUBSET=ON \
    -DTARVELL_BUILD_APP=OFF -DTARVELL_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$JOBS" --target "$target"

program="$(find "$dir/tests" -type f -name "$target" -perm -u+x -print -quit)"
[ -n "$program" ] || { echo "fuzz: $target was not built" >&2; exit 1; }

corpus="$dir/$target-corpus"
mkdir -p "$corpus"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$dir"
"$program" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$dir/$target-" "$corpus" "$@"
echo "fuzz: $target ran ${seconds}s without a finding"
