#!/usr/bin/env bash
# The suites labelled "sanitize" (devices, protocol, kernel streaming, ports, and the screen:
# widgets, control groups, pages, tabs, strip and root, alone and on the simulated synthesizer)
# again, under AddressSanitizer with UndefinedBehaviorSanitizer and under ThreadSanitizer.
set -euo pipefail
for san in ASAN TSAN; do
    dir="$BUILD_DIR-$(echo "$san" | tr 'A-Z' 'a-z')"
    # Line tables are all that a sanitizer report needs; full debug information would make the
    # framework's modules, built here twice more, take much longer.
    cmake -S "$SOURCE_DIR" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
        -DWITH_$san=ON -DTARVELL_SANITIZER_SUBSET=ON -DTARVELL_BUILD_APP=OFF -DTARVELL_BUILD_BENCH=OFF
    if ! grep -q "all_tests" <(cmake --build "$dir" --target help); then
        echo "No suites are labelled for the sanitizers yet."
        continue
    fi
    cmake --build "$dir" -j "$JOBS" --target all_tests
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$JOBS" -L sanitize)
done
