#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU (user + system) of the real program beside its peers and the sampling floor, all running
# at the same time over the same span, first with the watched drives quiet, then with all of
# them busy. Three watched drives: the root drive and two loop-mounted ext4 images. Root only.
#
# usage: bench/measure-cpu.sh [BUILD_DIR] [SECONDS] [tray|osd] [LOOP_DEVICES]
#   BUILD_DIR     a Release build of the program (default: build-release)
#   SECONDS       length of each measurement (default: 30)
#   osd           the on-screen display on as well, at zoom 4; between the quiet and the busy
#                 measurement, strace counts what the program writes to the X server for 10 s
#   LOOP_DEVICES  that many unattached loop devices made before and removed after (default 0):
#                 the floor reads the whole table, which grows with them
# Peers, at the same time: conky (conky-cli, console output to /dev/null, the same rate and
# drives) and GKrellM (its default rate, on a display of its own). The desktop's own CPU is
# counted beside each: the program's X server and tray host (trayer), GKrellM's X server.
# PEERS=0 leaves the peers out. SAMPLING_FLOOR_SRC names sampling-floor.c (default:
# ../shared/tools/sampling-floor.c next to the repository). Everything the script starts,
# makes or mounts is undone on exit, also on failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-release}
[[ $build = /* ]] || build=$repo/$build
span=${2:-30}
mode=${3:-tray}
loop_count=${4:-0}
peers=${PEERS:-1}
[[ $mode = tray || $mode = osd ]] || { echo "measure-cpu: mode is tray or osd, not $mode" >&2; exit 1; }
interval=25
floor_src=${SAMPLING_FLOOR_SRC:-$repo/../shared/tools/sampling-floor.c}
program=$build/src/app/glintora

source "$repo/bench/lib.sh"
[[ $(id -u) = 0 ]] || die "needs root (loop devices and mounts)"
[[ -x $program ]] || die "no program at $program (build it in Release first)"
[[ -f $floor_src ]] || die "no sampling-floor.c at $floor_src (set SAMPLING_FLOOR_SRC)"
if [[ $peers = 1 ]] && ! { command -v conky && command -v gkrellm; } > /dev/null; then
    apt-get -o DPkg::Lock::Timeout=600 install -y -q conky-cli gkrellm > /dev/null
fi
for tool in Xvfb trayer losetup mkfs.ext4 python3 cc; do
    command -v "$tool" > /dev/null || die "needs $tool"
done

# The scratch folder is on the root drive, so that the writer there really writes to it.
bench_begin glintora-cpu

build_floor

# The virtual display with its tray host, and two loop drives.
start_desktop
watched_drives
((loop_count == 0)) || add_loop_devices "$loop_count"

# A home of its own for the program: the three drives watched, refresh every 25 ms.
program_home
if [[ $mode = osd ]]; then write_settings OSD=1 OSDSize=4 OSDTransparency=80; else write_settings; fi

start "$program" /min
names=(glintora) watched=("${pids[-1]}")
names+=("glintora's X server" "glintora's tray host") watched+=("$xserver_pid" "$trayhost_pid")

if [[ $peers = 1 ]]; then
    # conky on the console at the same rate, reading the same drives' rates and free space.
    text=""
    for mnt in "${mount_points[@]}"; do
        device=$(findmnt -no SOURCE --target "$mnt")
        text+="\${diskio_read $device} \${diskio_write $device} \${fs_free $mnt} "
    done
    cat > "$work/conky.conf" << EOF
conky.config = { out_to_console = true, out_to_x = false, out_to_stderr = false,
                 update_interval = $(awk -v i=$interval 'BEGIN { print i / 1000 }'),
                 total_run_times = 0, background = false, use_spacer = 'none' }
conky.text = [[$text]]
EOF
    start bash -c "exec conky -c '$work/conky.conf' > /dev/null 2>&1"
    names+=(conky) watched+=("${pids[-1]}")

    # GKrellM as it comes (its own rate, 10 a second), on a display of its own so that its X
    # server's work is its own.
    start_display > "$work/gkrellm-display"
    gkrellm_xserver=${pids[-1]}
    mkdir -p "$work/gkrellm-home"
    start env HOME="$work/gkrellm-home" DISPLAY="$(cat "$work/gkrellm-display")" gkrellm
    names+=(gkrellm "gkrellm's X server") watched+=("${pids[-1]}" "$gkrellm_xserver")
fi
sleep 5 # start-up and docking are not part of the measurement

# report SPAN GOAL FLOOR CPU...: one line per process, and the desktop's totals.
report() {
    local span_name=$1 goal=$2
    shift 2
    local line="$*"
    cpu_table "$@"
    awk -v span="$span_name" -v goal="$goal" -v line="$line" -v names="$(IFS='|'; echo "${names[*]}")" \
        -v peers="$peers" 'BEGIN {
        n = split(line, v, " "); split(names, name, "|")
        floor = v[1]
        for (i = 2; i <= n; i++)
            cpu[name[i - 1]] = v[i]
        own = cpu["glintora"] / floor
        met = own <= goal
        printf "  goal glintora <= %gx the floor: %s\n", goal, met ? "met" : "MISSED"
        if (peers == 1) {
            g = cpu["glintora"] + cpu["glintora'\''s X server"] + cpu["glintora'\''s tray host"]
            k = cpu["gkrellm"] + cpu["gkrellm'\''s X server"]
            printf "  with the desktop: glintora %.2f s (%.2fx), gkrellm %.2f s (%.2fx): %s\n",
                   g, g / floor, k, k / floor, ticks(g) <= ticks(k) ? "met" : "MISSED"
            met = met && ticks(g) <= ticks(k)
        }
        exit met ? 0 : 1 }
        # Whole clock ticks (0.01 s): sums of the figures compare as they are printed.
        function ticks(seconds) { return int(seconds * 100 + 0.5) }'
}

# Goals (ratio to the floor, quiet and busy): the tray alone, and with the display at zoom 4;
# with many devices the program reads only its own, while the floor reads the whole table.
if [[ $mode = osd ]]; then quiet_goal=2 busy_goal=3; else quiet_goal=1 busy_goal=1.5; fi
((loop_count == 0)) || quiet_goal=0.5

echo "Every $interval ms for $span s, three drives (/ and two loop drives), $mode," \
    "$(grep -c . /proc/diskstats) block devices."
echo "quiet (load average $(load_average)), CPU seconds and ratio to the floor:"
status=0
report quiet "$quiet_goal" $(measure) || status=1

# Requests the program sends to the X server while the drives are quiet: its only UNIX
# socket is the X connection (there is no session bus here).
if [[ $mode = osd ]] && command -v strace > /dev/null; then
    timeout -s INT 10 strace -f -qq -yy -e trace=write,writev,sendmsg,sendto -p "${watched[0]}" \
        -o "$work/x-writes" 2> /dev/null || true
    echo "X writes in 10 s (quiet drives, root included): $(grep -c 'UNIX' "$work/x-writes" || true)"
fi
((loop_count == 0)) || exit $status

# Busy: writers past the page cache on every watched drive.
start_writers
echo "busy (load average $(load_average)), CPU seconds and ratio to the floor:"
report busy "$busy_goal" $(measure) || status=1
exit $status
