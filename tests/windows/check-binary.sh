#!/usr/bin/env bash
# Checks a Windows binary as the machine it is installed on would see it:
#
#   check-binary.sh <objdump> <binary> <file name> <format> <system folder> [<export>@<ordinal>...]
#
# The binary must carry the deliverable's file name and be of objdump's file format <format>
# (pei-x86-64, pei-i386). Every DLL it imports must be one of the system's own, that is present
# in <system folder> of a fresh wine prefix (system32 for 64-bit, syswow64 for 32-bit programs),
# and none may be a run-time library of the compiler, which a Windows machine would not have.
# With exports given, the export table must hold exactly those names, undecorated, at those
# ordinals.
set -euo pipefail
objdump="$1"
binary="$2"
name="$3"
format="$4"
system="$5"
shift 5

fail() { echo "$(basename "$binary"): $*" >&2; exit 1; }

[ -f "$binary" ] || fail "missing"
[ "$(basename "$binary")" = "$name" ] || fail "is not named $name"
[ -d "$system" ] || fail "no system folder $system"
"$objdump" -f "$binary" | grep -q "file format $format\$" || fail "is not of format $format"

dump="$("$objdump" -p "$binary")"

imports=()
while read -r dll; do
    imports+=("$dll")
    case "${dll,,}" in
        libstdc++*|libgcc*|libwinpthread*|zlib*|libpng*|libjpeg*)
            fail "imports the run-time library $dll" ;;
    esac
    [ -n "$(find "$system" -maxdepth 1 -iname "$dll" -print -quit)" ] \
        || fail "imports $dll, which is not a system DLL"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
[ "${#imports[@]}" -gt 0 ] || fail "imports nothing, which no Windows binary does"

if [ "$#" -gt 0 ]; then
    base="$(sed -n 's/^Ordinal Base[[:space:]]*//p' <<<"$dump" | head -n 1)"
    [ -n "$base" ] || fail "has no export table"
    # "[   0] HIDICreate" lines of the name table; the ordinal is the index plus the base.
    actual="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" \
        | sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\][[:space:]]*\([^[:space:]]*\).*/\1 \2/p' \
        | while read -r index export; do echo "$export@$((index + base))"; done | sort)"
    expected="$(printf '%s\n' "$@" | sort)"
    [ "$actual" = "$expected" ] || fail "exports $(echo $actual), not $(echo $expected)"
fi

echo "$(basename "$binary"): $format, imports only system DLLs (${imports[*]})${1:+, exports $*}"
