#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What watching another computer asks of it: bytes on the wire per answer and the exporter's
# own CPU, with Debian's prometheus-node-exporter on the loopback address watched by the real
# program at RefreshSpeed 25, beside a second exporter asked for its whole page, uncompressed,
# every 250 ms (what the program asked before it filtered and accepted gzip). Both over the
# same span. Root only (it installs the exporter when missing).
#
# usage: bench/measure-remote.sh [BUILD_DIR] [SECONDS]
#   BUILD_DIR  a Release build of the program (default: build-release)
#   SECONDS    length of the measurement (default: 60)
# Each exporter sits behind a small counting relay on 127.0.0.1 that counts the requests and
# the bytes of the answers (head and body, as on the wire). Everything the script starts is
# ended on exit, also on failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-release}
[[ $build = /* ]] || build=$repo/$build
span=${2:-60}
program=$build/src/app/glintora
exporter=/usr/bin/prometheus-node-exporter

source "$repo/bench/lib.sh"
[[ $(id -u) = 0 ]] || die "needs root"
[[ -x $program ]] || die "no program at $program (build it in Release first)"
[[ -x $exporter ]] || apt-get -o DPkg::Lock::Timeout=600 install -y -q prometheus-node-exporter > /dev/null
for tool in Xvfb trayer python3; do
    command -v "$tool" > /dev/null || die "needs $tool"
done

bench_begin glintora-remote

# Free loopback ports: two exporters and their relays.
read -r port_a port_b relay_a relay_b < <(python3 -c '
import socket
socks = [socket.socket() for _ in range(4)]
for s in socks: s.bind(("127.0.0.1", 0))
print(*[s.getsockname()[1] for s in socks])')

# The relay: forwards one listening port to another on 127.0.0.1 and writes, every 0.2 s,
# "requests answer-bytes" to its file.
cat > "$work/relay.py" << 'PY'
import asyncio, sys
listen, target, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
count = {"requests": 0, "bytes": 0}
async def pipe(reader, writer, key):
    while data := await reader.read(65536):
        if key == "requests":
            count[key] += data.count(b"GET ")
        else:
            count[key] += len(data)
        writer.write(data)
        await writer.drain()
    writer.close()
async def serve(reader, writer):
    up_reader, up_writer = await asyncio.open_connection("127.0.0.1", target)
    await asyncio.gather(pipe(reader, up_writer, "requests"), pipe(up_reader, writer, "bytes"),
                         return_exceptions=True)
async def report():
    while True:
        with open(out + ".new", "w") as f:
            f.write(f"{count['requests']} {count['bytes']}\n")
        import os; os.replace(out + ".new", out)
        await asyncio.sleep(0.2)
async def main():
    server = await asyncio.start_server(serve, "127.0.0.1", listen)
    await asyncio.gather(server.serve_forever(), report())
asyncio.run(main())
PY

# Its log (collectors that fail here, such as systemd's without a system bus) goes to a file.
start bash -c "exec '$exporter' --web.listen-address=127.0.0.1:$port_a 2> '$work/exporter-a.log'"
exporter_a=${pids[-1]}
start bash -c "exec '$exporter' --web.listen-address=127.0.0.1:$port_b 2> '$work/exporter-b.log'"
exporter_b=${pids[-1]}
start python3 "$work/relay.py" "$relay_a" "$port_a" "$work/relay-a"
start python3 "$work/relay.py" "$relay_b" "$port_b" "$work/relay-b"
sleep 1

# The whole page, as asked before: every 250 ms, one connection kept open, no compression.
cat > "$work/whole.py" << 'PY'
import http.client, sys, time
connection = http.client.HTTPConnection("127.0.0.1", int(sys.argv[1]), timeout=2)
while True:
    started = time.monotonic()
    connection.request("GET", "/metrics", headers={"Accept-Encoding": "identity"})
    connection.getresponse().read()
    time.sleep(max(0, 0.25 - (time.monotonic() - started)))
PY
start python3 "$work/whole.py" "$relay_b"

start_desktop
program_home
mkdir -p "$XDG_CONFIG_HOME/glintora"
cat > "$XDG_CONFIG_HOME/glintora/glintora.ini" << EOF
[Preferences]
Drives=\\\\\\\\127.0.0.1:$relay_a>C>0|
RefreshSpeed=25
FlashScrollLock=0

[TipsSystem]
glintora_RestoringtheGlintoradialog=1
EOF
start "$program" /min
program_pid=${pids[-1]}
sleep 5

snapshot() {
    echo "$(cpu_of "$exporter_a") $(cat "$work/relay-a") $(cpu_of "$exporter_b") $(cat "$work/relay-b")"
}
kill -0 "$program_pid" 2> /dev/null || die "the program is not running"
echo "Watching Debian's node exporter at RefreshSpeed 25 for $span s, load average $(load_average):"
before=$(snapshot)
sleep "$span"
after=$(snapshot)
kill -0 "$program_pid" 2> /dev/null || die "the program ended"

awk -v b="$before" -v a="$after" -v span="$span" 'BEGIN {
    split(b, x, " "); split(a, y, " ")
    for (i = 1; i <= 6; i++) d[i] = y[i] - x[i]
    if (d[2] == 0) { print "the program asked nothing"; exit 1 }
    glintora_kb = d[3] / d[2] / 1000; whole_kb = d[6] / d[5] / 1000
    glintora_cpu = 100 * d[1] / span; whole_cpu = 100 * d[4] / span
    printf "  %-38s %4d answers  %6.1f KB each  exporter CPU %5.2f %% of a core\n",
           "glintora (filtered, gzip)", d[2], glintora_kb, glintora_cpu
    printf "  %-38s %4d answers  %6.1f KB each  exporter CPU %5.2f %% of a core\n",
           "whole page, uncompressed, every 250 ms", d[5], whole_kb, whole_cpu
    printf "  against the whole page: %.1f%% of the bytes, %.0f%% of the CPU\n",
           100 * glintora_kb / whole_kb, 100 * glintora_cpu / whole_cpu
    met = glintora_kb <= 4 && glintora_cpu <= 1.5
    printf "goal: <= 4 KB per answer and <= 1.5 %% of a core: %s\n", met ? "met" : "MISSED"
    exit met ? 0 : 1 }'
