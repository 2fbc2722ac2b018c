#!/bin/bash
# CPU (user + system) of the real program against the sampling floor, both running at the
# same time for the same span, first with the watched drives quiet, then with all of them busy.
# Three watched drives: the root drive and two loop-mounted ext4 images. Root only.
#
# usage: bench/measure-cpu.sh [BUILD_DIR] [SECONDS] [tray|osd]
#   BUILD_DIR  a Release build of the program (default: build-release)
#   SECONDS    length of each measurement (default: 60)
#   osd        the on-screen display on as well, at zoom 4; between the quiet and the busy
#              measurement, strace counts what the program writes to the X server for 10 s
#              (informative: the root drive is rarely quiet that long)
# SAMPLING_FLOOR_SRC names sampling-floor.c (default: ../shared/tools/sampling-floor.c next
# to the repository). Everything the script starts or mounts is undone on exit, also on failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-release}
[[ $build = /* ]] || build=$repo/$build
span=${2:-60}
mode=${3:-tray}
[[ $mode = tray || $mode = osd ]] || { echo "measure-cpu: mode is tray or osd, not $mode" >&2; exit 1; }
interval=25
floor_src=${SAMPLING_FLOOR_SRC:-$repo/../shared/tools/sampling-floor.c}
program=$build/src/app/glintora

source "$repo/bench/lib.sh"
[[ $(id -u) = 0 ]] || die "needs root (loop devices and mounts)"
[[ -x $program ]] || die "no program at $program (build it in Release first)"
[[ -f $floor_src ]] || die "no sampling-floor.c at $floor_src (set SAMPLING_FLOOR_SRC)"
for tool in Xvfb trayer losetup mkfs.ext4 python3 cc; do
    command -v "$tool" > /dev/null || die "needs $tool"
done

# The scratch folder is on the root drive, so that the writer there really writes to it.
bench_begin glintora-cpu

cc -O2 -o "$work/sampling-floor" "$floor_src"

# The virtual display with its tray host, and two loop drives.
start_desktop
for label in GLCPU1 GLCPU2; do
    loop_drive "$label" 128M
done

# A home of its own for the program: the three drives watched, refresh every 25 ms.
program_home
computer='\\'$(hostname)
drives=""
for mnt in / "$work/GLCPU1" "$work/GLCPU2"; do
    letter=$(letter_of "$mnt")
    [[ -n $letter ]] || die "glintora --list does not show $mnt"
    drives+="$computer>$letter>0|"
done
mkdir -p "$XDG_CONFIG_HOME/glintora"
cat > "$XDG_CONFIG_HOME/glintora/glintora.ini" << EOF
[Preferences]
Drives=$(printf '%s' "$drives" | sed 's/\\/\\\\/g')
RefreshSpeed=$interval
FlashScrollLock=0
$([[ $mode = osd ]] && printf 'OSD=1\nOSDSize=4\nOSDTransparency=80\n')

[TipsSystem]
glintora_RestoringtheGlintoradialog=1
EOF

start "$program" /min
program_pid=${pids[-1]}
sleep 5 # start-up and docking are not part of the measurement

# CPU seconds of a running process, from /proc/PID/stat (utime + stime).
cpu_of() {
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat"
}

# Runs the floor and watches the program over the same span; prints both CPU times.
measure() {
    kill -0 "$program_pid" 2> /dev/null || die "the program is not running"
    local before after floor
    before=$(cpu_of "$program_pid")
    floor=$(python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print(r.ru_utime + r.ru_stime)' "$work/sampling-floor" "$interval" "$span" / "$work/GLCPU1" "$work/GLCPU2")
    after=$(cpu_of "$program_pid")
    echo "$floor $(awk -v a="$after" -v b="$before" 'BEGIN { print a - b }')"
}

report() { # name goal floor program
    awk -v n="$1" -v g="$2" -v f="$3" -v p="$4" 'BEGIN {
        r = p / f
        printf "%-6s floor %6.2f s  program %6.2f s  ratio %5.2f  (goal <= %g: %s)\n",
               n, f, p, r, g, r <= g ? "met" : "MISSED"
        exit r <= g ? 0 : 1 }'
}

# Goals (ratio to the floor, quiet and busy): the tray alone, and with the display at zoom 4.
if [[ $mode = osd ]]; then quiet_goal=2 busy_goal=3; else quiet_goal=1 busy_goal=1.5; fi

echo "Sampling every $interval ms for $span s, three drives (/ and two loop drives), $mode."
result=$(measure)
read -r quiet_floor quiet_program <<< "$result"
status=0
report quiet "$quiet_goal" "$quiet_floor" "$quiet_program" || status=1

# Requests the program sends to the X server while the drives are quiet: its only UNIX
# socket is the X connection (there is no session bus here).
if [[ $mode = osd ]] && command -v strace > /dev/null; then
    timeout -s INT 10 strace -f -qq -yy -e trace=write,writev,sendmsg,sendto -p "$program_pid" \
        -o "$work/x-writes" 2> /dev/null || true
    echo "X writes in 10 s (quiet drives, root included): $(grep -c 'UNIX' "$work/x-writes" || true)"
fi

# Busy: writers past the page cache on every watched drive.
for folder in "$work/GLCPU1" "$work/GLCPU2" "$work"; do
    start bash -c "while :; do dd if=/dev/zero of='$folder/busy.bin' bs=64k count=800 \
        oflag=direct status=none; done"
done
sleep 2
result=$(measure)
read -r busy_floor busy_program <<< "$result"
report busy "$busy_goal" "$busy_floor" "$busy_program" || status=1
exit $status
