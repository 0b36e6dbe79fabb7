#!/usr/bin/env bash
# The co-installer's readers of registry values and INF text under libFuzzer for a bounded time
# (COINSTALLER_FUZZ_SECONDS, 30 by default); any finding fails the step.
set -euo pipefail
"$SOURCE_DIR/tools/fuzz-run.sh" coinstaller_list_fuzz "${COINSTALLER_FUZZ_SECONDS:-30}" 4096 \
    "$SOURCE_DIR/tests/coinstaller/fuzz-seeds"
