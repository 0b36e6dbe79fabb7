#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the repository's .clang-format, listing each one.
# With --fix it rewrites them in place instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fix=0
[ "${1:-}" = "--fix" ] && fix=1

# New files count before they are added, so a fix before the first commit catches them too.
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' '*.c' '*.cc' '*.hpp')
bad=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
        bad+=("$f")
    fi
done

if [ "${#bad[@]}" -eq 0 ]; then
    echo "Format: all ${#files[@]} C++ files follow .clang-format."
    exit 0
fi
if [ "$fix" -eq 1 ]; then
    clang-format -i "${bad[@]}"
    echo "Format: rewrote ${#bad[@]} files."
    exit 0
fi
echo "Format: these files differ from .clang-format (run tools/check-format.sh --fix):"
printf '  %s\n' "${bad[@]}"
exit 1
