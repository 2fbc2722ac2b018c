#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds and starts Glintora. Without a display it starts a virtual
# one with a tray host and writes a screenshot of it every few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
exe=$PWD/build/src/app/glintora

if [ -n "${DISPLAY:-}" ]; then
    exec "$exe" "$@"
fi

shots=${GLINTORA_SCREENSHOTS:-$PWD/artifacts}
mkdir -p "$shots"
pids=()
runtime=
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ -n "$runtime" ]; then rm -rf "$runtime"; fi
}
trap cleanup EXIT INT TERM

# Without a session there is no runtime folder (Qt would complain and fall back to one in
# /tmp): this run gets a private one of its own.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$(mktemp -d "${TMPDIR:-/tmp}/glintora-runtime.XXXXXX")
    chmod 0700 "$runtime"
    export XDG_RUNTIME_DIR=$runtime
fi

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null)
pids+=($!)
read -r number <&3
export DISPLAY=:$number
trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false --tint 0xc0c0c0 >/dev/null 2>&1 &
pids+=($!)
sleep 1
"$exe" "$@" &
app=$!
pids+=($app)
echo "Glintora runs on the virtual display $DISPLAY (tray at the top right)."
echo "A screenshot of the screen is written to $shots/screen.png every 3 seconds; Ctrl+C ends it."
while kill -0 "$app" 2>/dev/null; do
    import -display "$DISPLAY" -window root "$shots/screen.png.tmp.png" 2>/dev/null &&
        mv "$shots/screen.png.tmp.png" "$shots/screen.png"
    sleep 3
done
wait "$app"
