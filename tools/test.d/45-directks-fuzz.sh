#!/usr/bin/env bash
# The reading of data-range replies under libFuzzer for a bounded time (DIRECTKS_FUZZ_SECONDS,
# 30 by default); any finding fails the step.
set -euo pipefail
seeds="$BUILD_DIR-fuzz/directks-seeds"
mkdir -p "$seeds"

# A seed: a reply of two 96-byte music ranges, the second with a private sub-format.
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
guid() { # identifier text as its bytes in memory
    local h="${1//-/}"
    local order=(6 4 2 0 10 8 14 12 16 18 20 22 24 26 28 30)
    for i in "${order[@]}"; do printf "\\x${h:$i:2}"; done
}
range() { # sub-format
    le32 96; le32 0; le32 0; le32 0
    guid E725D360-62CC-11CF-A5D6-28DB04C10000; guid "$1"; guid 00000000-0000-0000-0000-000000000000
    guid 86C92E60-62E8-11CF-A5D6-28DB04C10000; le32 16; le32 128; le32 65535; le32 0
}
{ le32 200; le32 2; range 1D262760-E957-11CF-A5D6-28DB04C10000; range 7B80F763-4FDB-4168-9E5E-24B8F695ACBB; } \
    >"$seeds/two-ranges"

"$SOURCE_DIR/tools/fuzz-run.sh" directks_data_range_fuzz "${DIRECTKS_FUZZ_SECONDS:-30}" 4096 "$seeds"
