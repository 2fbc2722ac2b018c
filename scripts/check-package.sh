#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree given (default: build) and runs lintian on it;
# an error or a warning fails. Prints lintian's whole report, informational tags included.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
command -v lintian >/dev/null || { echo "check-package: lintian missing (scripts/install-deps.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(ls "$work"/glintora_*.deb)
report=$(lintian --display-info --pedantic --tag-display-limit 0 "$deb" || true)
echo "lintian $(lintian --version | sed 's/^Lintian v//') on $(basename "$deb"):"
echo "${report:-(nothing to report)}"
if echo "$report" | grep -qE '^[EW]: '; then
    echo "check-package: lintian reports errors or warnings" >&2
    exit 1
fi
