#!/usr/bin/env bash
# The co-installer as Windows loads it: its sources built with x86_64 mingw-w64 against the
# platform's own headers into QuorlanUsbMidiCoinstaller.dll with its version resource, then the
# file's exports, imports and version checked.
set -euo pipefail
out="$BUILD_DIR/coinstaller-mingw"
dll="$out/QuorlanUsbMidiCoinstaller.dll"
src="$SOURCE_DIR/coinstaller"
mkdir -p "$out"

x86_64-w64-mingw32-windres "$src/QuorlanUsbMidiCoinstaller.rc" -O coff -o "$out/version.o"
x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -Wall -Wextra -Werror -shared -static \
    -I"$SOURCE_DIR" "$src"/*.cpp "$src/QuorlanUsbMidiCoinstaller.def" "$out/version.o" \
    -lsetupapi -o "$dll"

fail() { echo "co-installer DLL: $*" >&2; exit 1; }

x86_64-w64-mingw32-objdump -f "$dll" | grep -q 'file format pei-x86-64' || fail "not a 64-bit DLL"

dump="$(x86_64-w64-mingw32-objdump -p "$dll")"
exports="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | tail -n +2 | grep -o '\] [A-Za-z_]*' | cut -c3- | sort | tr '\n' ' ')"
[ "$exports" = "ClassCoInstaller_Entry ClassCoInstaller_Register ClassCoInstaller_Unregister ClassCoInstaller_UnregisterOld " ] \
    || fail "exports are: $exports"

# Only system libraries may be imported; a stray C++ run-time DLL would not be on the machine.
while read -r name; do
    case "${name,,}" in
        advapi32.dll|kernel32.dll|msvcrt.dll|setupapi.dll) ;;
        *) fail "imports $name" ;;
    esac
done < <(grep -o 'DLL Name: .*' <<<"$dump" | cut -c11-)

strings_in_file="$(strings -el "$dll")"
for text in "Quorlan USB Midi Driver Co-Installer" "2.28.1.3" "2.28.1" "QuorlanUsbMidiCoinstaller.dll"; do
    grep -qxF "$text" <<<"$strings_in_file" || fail "version resource lacks \"$text\""
done

# The fixed version record: signature, layout 1.0, file version 2.28.1.3, product version 2.28.1.0.
od -An -tx1 -v "$dll" | tr -d ' \n' | grep -q 'bd04effe000001001c00020003000100''1c00020000000100' \
    || fail "fixed file version is not 2.28.1.3 / 2.28.1.0"

echo "QuorlanUsbMidiCoinstaller.dll: 64-bit, four exports, system imports only, version 2.28.1.3"
