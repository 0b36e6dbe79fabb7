#!/usr/bin/env bash
# Cross-builds, for one mingw-w64 target, the libraries that the Windows build needs and that
# Debian only ships for the build machine: libpng and libjpeg-turbo (from Debian's own source
# packages; JUCE's image loaders use them because Debian's JUCE leaves out its bundled copies) and
# GoogleTest (from the googletest package's sources) for the test programs run under wine. zlib is
# Debian's own Windows build (libz-mingw-w64-dev) and is only checked for.
#
#   build.sh <x86_64|i686> <prefix> <toolchain file> [images] [gtest]
#
# Everything is built once into <prefix>; a stamp per part remembers the script and the source
# versions it was built from. The source packages are fetched with a private deb-src list and
# private package lists in <prefix>/../apt, so the machine's own apt set-up is left as it is.
set -euo pipefail
shopt -s inherit_errexit

arch="$1"
mkdir -p "$2"
prefix="$(cd "$2" && pwd)"
toolchain="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
shift 3
parts=("$@")

triple="$arch-w64-mingw32"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="$(dirname "$prefix")"
jobs="${JOBS:-$(nproc)}"
script_hash="$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)"

mkdir -p "$prefix" "$cache/src" "$cache/work"

if [ ! -f "/usr/$triple/lib/libz.a" ] || [ ! -f "/usr/$triple/include/zlib.h" ]; then
    echo "windeps: zlib for $triple is missing (install libz-mingw-w64-dev)" >&2
    exit 1
fi

# --- Debian source packages, through a private list --------------------------------------------
apt_dir="$cache/apt"
apt_options=()
apt_ready=""

prepare_apt() {
    [ -n "$apt_ready" ] && return
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
    : >"$apt_dir/sources.list"
    # The machine's own archives, as source archives.
    : >"$apt_dir/sources.list.d/tarvell-src.sources"
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -e 's/^Types:.*/Types: deb-src/' "$file" >>"$apt_dir/sources.list.d/tarvell-src.sources"
        echo >>"$apt_dir/sources.list.d/tarvell-src.sources"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n -e 's/^deb \(.*\)/deb-src \1/p' "$file" >>"$apt_dir/sources.list.d/tarvell-src.list"
    done
    apt_options=(
        -o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache::pkgcache="
        -o "Dir::Cache::srcpkgcache="
        -o "APT::Sandbox::User=root"
    )
    apt-get "${apt_options[@]}" -qq update
    apt_ready=yes
}

# The versions of source package $1 that the archives list, newest first.
listed_versions() {
    apt-cache "${apt_options[@]}" showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -rV -u
}

# Prints the folder of the unpacked source package $1, fetching it first when needed. The newest
# version that the archives list is taken; when its files cannot be fetched (an archive may list
# a version that its mirror does not serve), the next older one.
source_package() {
    local name="$1" version folder download
    prepare_apt
    for version in $(listed_versions "$name"); do
        folder="$cache/src/$name-$version"
        if [ -f "$folder/.unpacked" ]; then
            echo "$folder"
            return
        fi
        download="$cache/src/download-$name"
        rm -rf "$folder" "$download"
        mkdir -p "$download"
        if (cd "$download" && apt-get "${apt_options[@]}" -qq source "$name=$version" \
            >"$download.log" 2>&1); then
            mv "$(find "$download" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$folder"
            rm -rf "$download"
            touch "$folder/.unpacked"
            echo "$folder"
            return
        fi
        echo "windeps: $name $version could not be fetched, trying an older version" >&2
    done
    echo "windeps: no source package $name could be fetched" >&2
    cat "$download.log" >&2 2>/dev/null || true
    exit 1
}

# A part is built again only when this script changed; a clean build folder fetches the newest
# sources.
built() {
    [ -f "$prefix/.stamp-$1" ] && [ "$(head -n 1 "$prefix/.stamp-$1")" = "$script_hash" ]
}

cmake_build() {
    local source="$1" build="$2"
    shift 2
    rm -rf "$build"
    cmake -S "$source" -B "$build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" \
        "$@" >"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -n 50 "$build.log" >&2; exit 1; }
    cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 50 "$build.log" >&2; exit 1; }
}

# Where the versions built into <prefix> are written, one source package a line: name, version
# built, newest version listed.
versions_file="$prefix/source-versions.txt"

# Notes in the versions file that source package $1 was built from folder $2.
record_version() {
    local name="$1" folder="$2" version newest
    version="${folder#"$cache/src/$name-"}"
    newest="$(listed_versions "$name" | head -n 1)"
    printf '%s %s %s\n' "$name" "$version" "$newest" >>"$versions_file.new"
}

build_images() {
    local png jpeg
    built images && return
    # Once here, so that the subshells below and the version notes share the private lists.
    prepare_apt
    png="$(source_package libpng1.6)"
    jpeg="$(source_package libjpeg-turbo)"
    : >"$versions_file.new"
    record_version libpng1.6 "$png"
    record_version libjpeg-turbo "$jpeg"

    echo "windeps: building $(basename "$png") and $(basename "$jpeg") for $triple"
    cmake_build "$png" "$cache/work/$arch-libpng" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_INCLUDE_DIR="/usr/$triple/include" -DZLIB_LIBRARY="/usr/$triple/lib/libz.a"

    # Without the SIMD parts no assembler is needed.
    cmake_build "$jpeg" "$cache/work/$arch-libjpeg-turbo" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include" \
        -DCMAKE_INSTALL_BINDIR="$prefix/bin" -DCMAKE_INSTALL_DATAROOTDIR="$prefix/share"
    # JUCE's loader includes the library's internal header too.
    cp "$jpeg/jpegint.h" "$prefix/include/"
    # The generated configuration leaves `boolean` undeclared when <rpcndr.h> came first, as it
    # does inside JUCE's namespace on Windows: declare it unconditionally.
    sed -i -e '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#ifndef __RPCNDR_H__/d;/^#endif/d}' \
        "$prefix/include/jconfig.h"

    mv "$versions_file.new" "$versions_file"
    printf '%s\n%s\n%s\n' "$script_hash" "$(basename "$png")" "$(basename "$jpeg")" \
        >"$prefix/.stamp-images"
}

build_gtest() {
    local source=/usr/src/googletest
    built gtest && return
    [ -f "$source/CMakeLists.txt" ] || { echo "windeps: googletest sources missing" >&2; exit 1; }

    echo "windeps: building GoogleTest for $triple"
    cmake_build "$source" "$cache/work/$arch-googletest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
        -DCMAKE_INSTALL_LIBDIR=lib
    printf '%s\ngoogletest %s\n' "$script_hash" "$(dpkg-query -W -f='${Version}' googletest)" \
        >"$prefix/.stamp-gtest"
}

for part in "${parts[@]}"; do
    case "$part" in
        images) build_images ;;
        gtest) build_gtest ;;
        *) echo "windeps: unknown part $part" >&2; exit 1 ;;
    esac
done

# Said last, where it is seen, and kept beside the versions for the end of the Windows step: a
# library built from an older source than the newest listed (its files could not be fetched), in
# this run or the one that built it.
if [ -f "$versions_file" ]; then
    while read -r name version newest; do
        [ "$version" = "$newest" ] && continue
        echo "windeps: NOTE: $name $version was built for $triple, not the newest listed" \
            "version $newest, whose files could not be fetched (README, \"Windows deliverables\"," \
            "says how to get it)"
    done <"$versions_file" >"$prefix/source-notes.txt"
    cat "$prefix/source-notes.txt" >&2
fi
