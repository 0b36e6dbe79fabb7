#!/usr/bin/env bash
# Checks a Windows binary as the machine it is installed on would see it:
#
#   check-binary.sh <objdump> <binary> <format> <system folder> [<export>@<ordinal>...]
#
# <format> is objdump's name of the file format (pei-x86-64, pei-i386). Every DLL it imports
# must be one of the system's own, that is present in <system folder> of a fresh wine prefix
# (system32 for 64-bit, syswow64 for 32-bit programs), and none may be a run-time library of
# the compiler, which a Windows machine would not have. With exports given, the export table
# must hold exactly those names, undecorated, at those ordinals.
set -euo pipefail
objdump="$1"
binary="$2"
format="$3"
system="$4"
shift 4

fail() { echo "$(basename "$binary"): $*" >&2; exit 1; }

[ -f "$binary" ] || fail "missing"
[ -d "$system" ] || fail "no system folder $system"
"$objdump" -f "$binary" | grep -q "file format $format\$" || fail "is not of format $format"

dump="$("$objdump" -p "$binary")"

imports=()
while read -r name; do
    imports+=("$name")
    case "${name,,}" in
        libstdc++*|libgcc*|libwinpthread*|zlib*|libpng*|libjpeg*)
            fail "imports the run-time library $name" ;;
    esac
    [ -n "$(find "$system" -maxdepth 1 -iname "$name" -print -quit)" ] \
        || fail "imports $name, which is not a system DLL"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
[ "${#imports[@]}" -gt 0 ] || fail "imports nothing, which no Windows binary does"

if [ "$#" -gt 0 ]; then
    base="$(sed -n 's/^Ordinal Base[[:space:]]*//p' <<<"$dump" | head -n 1)"
    [ -n "$base" ] || fail "has no export table"
    # "[   0] HIDICreate" lines of the name table; the ordinal is the index plus the base.
    actual="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" \
        | sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\][[:space:]]*\([^[:space:]]*\).*/\1 \2/p' \
        | while read -r index name; do echo "$name@$((index + base))"; done | sort)"
    expected="$(printf '%s\n' "$@" | sort)"
    [ "$actual" = "$expected" ] || fail "exports $(echo $actual), not $(echo $expected)"
fi

echo "$(basename "$binary"): $format, imports only system DLLs (${imports[*]})${1:+, exports $*}"
