#!/usr/bin/env bash
# Compares two folders of captures pixel for pixel (ImageMagick's absolute error count): for a
# change that must keep what the screen shows, run the screenshot tests before and after and
# compare the two build/screenshots/ folders. Prints one line per picture that differs or is
# missing on one side, then a summary; exits 1 when any picture differs.
#     tools/compare-captures.sh BEFORE_DIR AFTER_DIR
set -euo pipefail
before="${1:?usage: compare-captures.sh BEFORE_DIR AFTER_DIR}"
after="${2:?usage: compare-captures.sh BEFORE_DIR AFTER_DIR}"

same=0
differ=0
for a in "$before"/*.png; do
    name="$(basename "$a")"
    b="$after/$name"
    if [ ! -e "$b" ]; then
        echo "only before: $name"
        continue
    fi
    # compare prints the count on standard error and exits 1 when pictures differ.
    count="$(compare -metric AE "$a" "$b" null: 2>&1 || true)"
    if [ "$count" = "0" ]; then
        same=$((same + 1))
    else
        echo "differs: $name ($count pixels)"
        differ=$((differ + 1))
    fi
done
for b in "$after"/*.png; do
    [ -e "$before/$(basename "$b")" ] || echo "only after: $(basename "$b")"
done
echo "$same pictures identical, $differ differ"
[ "$differ" -eq 0 ]
