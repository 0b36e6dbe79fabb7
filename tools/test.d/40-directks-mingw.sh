#!/usr/bin/env bash
# Compiles the kernel-streaming layer with mingw-w64 for both Windows builds against the real
# Windows headers (structure sizes and offsets are pinned there by static_asserts) and links a
# small program over it, so that every platform name it uses resolves.
set -euo pipefail
out="$BUILD_DIR/directks-mingw"
rm -rf "$out"
mkdir -p "$out"

includes=(-I"$SOURCE_DIR")

sources=("$SOURCE_DIR"/hidi/directks/*.cpp)
for arch in x86_64 i686; do
    cxx="$arch-w64-mingw32-g++-posix"
    mkdir -p "$out/$arch"
    objects=()
    for source in "${sources[@]}"; do
        object="$out/$arch/$(basename "${source%.cpp}").o"
        "$cxx" -std=c++17 -O1 -Wall -Wextra -Werror "${includes[@]}" -c "$source" -o "$object"
        objects+=("$object")
    done
    "$cxx" -std=c++17 -Wall -Wextra -Werror "${includes[@]}" \
        "$SOURCE_DIR/tests/hidi/mingw/DirectKsLinkCheck.cpp" "${objects[@]}" \
        -o "$out/$arch/DirectKsLinkCheck.exe" -static -lsetupapi -ladvapi32 -lksguid
    echo "directks: $arch build compiled and linked"
done
