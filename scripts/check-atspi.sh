#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the dialog on a virtual display with the accessibility bridge on (QT_ACCESSIBILITY=1)
# under its own D-Bus session and AT-SPI bus, and reads it with scripts/atspi-tree.py: every
# control of each tab must have a name. Everything started here is ended here.
# Usage: check-atspi.sh [build folder] [tab...]   (default: build, both tabs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
shift || true
tabs=("$@")
[ ${#tabs[@]} -gt 0 ] || tabs=(Drives Options)
exe=$build/src/app/glintora

if [ -z "${GLINTORA_ATSPI_SESSION:-}" ]; then
    # A private session bus that ends with this script and all it started.
    exec env GLINTORA_ATSPI_SESSION=1 dbus-run-session -- "$0" "$build" "${tabs[@]}"
fi

work=$(mktemp -d)
chmod 0700 "$work"
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null)
pids+=($!)
read -r number <&3
export DISPLAY=:$number
export XDG_RUNTIME_DIR=$work HOME=$work/home XDG_CONFIG_HOME=$work/config \
    XDG_DATA_HOME=$work/data GLINTORA_PLATFORM=fake QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$HOME"
/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
sleep 1
"$exe" &
pids+=($!)
status=0
for tab in "${tabs[@]}"; do
    echo "== the $tab tab, as the AT-SPI bus shows it"
    /usr/bin/python3 scripts/atspi-tree.py "$tab" || status=1
done
exit $status
