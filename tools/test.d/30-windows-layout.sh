#!/usr/bin/env bash
# Compiles the structure-layout file against the real Windows headers, 64-bit and 32-bit, so the
# stand-in's declarations and the platform's own cannot disagree. (The native build compiles the
# same file against the stand-in.)
set -euo pipefail
for compiler in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
    echo "$compiler: platform/WindowsLayout.cpp"
    "$compiler" -std=c++17 -fsyntax-only -Wall -Wextra -Werror -I"$SOURCE_DIR" \
        "$SOURCE_DIR/platform/WindowsLayout.cpp"
done
