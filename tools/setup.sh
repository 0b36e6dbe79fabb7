#!/usr/bin/env bash
# Installs every Debian package the project needs (the lists in tools/apt/). Safe to run again:
# apt-get only installs what is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

mapfile -t packages < <(cat "$here"/apt/*.txt | sed -e 's/#.*//' -e 's/[[:space:]]*$//' | grep -v '^$' | sort -u)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "${p%%:*}" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ -x "$here/apt/prepare.sh" ]; then
    "${as_root[@]}" "$here/apt/prepare.sh"
fi

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
