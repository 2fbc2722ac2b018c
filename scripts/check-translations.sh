#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a translation is unfinished, or when the .ts sources no longer hold exactly the
# texts the code marks for translation (lupdate would change them): run
# `cmake --build build --target glintora_lupdate`, translate what is new, and commit.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
[ -x "$lupdate" ] || { echo "check-translations: $lupdate missing (qt6-l10n-tools)" >&2; exit 1; }

status=0
for ts in translations/*.ts; do
    if grep -n 'type="unfinished"\|type="vanished"\|type="obsolete"' "$ts"; then
        echo "check-translations: $ts has entries that are not finished" >&2
        status=1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp translations/*.ts "$work"/
"$lupdate" -silent -locations none -no-obsolete src -ts "$work"/*.ts
for ts in translations/*.ts; do
    if ! diff -u "$ts" "$work/$(basename "$ts")"; then
        echo "check-translations: $ts is not up to date with the code" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "translations: every text is translated and up to date"
exit $status
