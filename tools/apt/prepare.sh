#!/usr/bin/env bash
# Run as root by tools/setup.sh before it updates the package lists: the 32-bit wine that runs
# the 32-bit port library's tests comes from Debian's i386 architecture.
set -euo pipefail
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    # The lists of the new architecture must be fetched even when setup.sh finds nothing missing.
    apt-get update -qq
fi
