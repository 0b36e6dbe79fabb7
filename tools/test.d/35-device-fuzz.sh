#!/usr/bin/env bash
# The synth link's input path under libFuzzer for a bounded time (DEVICE_FUZZ_SECONDS, 60 by
# default); any finding fails the step.
set -euo pipefail
"$SOURCE_DIR/tools/fuzz-run.sh" device_input_fuzz "${DEVICE_FUZZ_SECONDS:-60}" 8192 \
    "$SOURCE_DIR/tests/device/fuzz-seeds"
