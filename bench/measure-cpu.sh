#!/bin/bash
# CPU (user + system) of the real program against the sampling floor, both running at the
# same time for the same span, first with the watched drives quiet, then with all of them busy.
# Three watched drives: the root drive and two loop-mounted ext4 images. Root only.
#
# usage: bench/measure-cpu.sh [BUILD_DIR] [SECONDS]
#   BUILD_DIR  a Release build of the program (default: build-release)
#   SECONDS    length of each measurement (default: 60)
# SAMPLING_FLOOR_SRC names sampling-floor.c (default: ../shared/tools/sampling-floor.c next
# to the repository). Everything the script starts or mounts is undone on exit, also on failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-release}
[[ $build = /* ]] || build=$repo/$build
span=${2:-60}
interval=25
floor_src=${SAMPLING_FLOOR_SRC:-$repo/../shared/tools/sampling-floor.c}
program=$build/src/app/glintora

die() { echo "measure-cpu: $*" >&2; exit 1; }
[[ $(id -u) = 0 ]] || die "needs root (loop devices and mounts)"
[[ -x $program ]] || die "no program at $program (build it in Release first)"
[[ -f $floor_src ]] || die "no sampling-floor.c at $floor_src (set SAMPLING_FLOOR_SRC)"
for tool in Xvfb trayer losetup mkfs.ext4 python3 cc; do
    command -v "$tool" > /dev/null || die "needs $tool"
done

# The scratch folder is on the root drive, so that the writer there really writes to it.
work=$(mktemp -d /var/tmp/glintora-cpu-XXXXXX)
pids=()       # process groups started here, each led by the recorded process
devices=()
mounts=()

cleanup() {
    set +e
    # Last started first: the program ends before its display does.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -TERM -- "-${pids[i]}" 2> /dev/null
        for _ in $(seq 50); do kill -0 "${pids[i]}" 2> /dev/null || break; sleep 0.1; done
        kill -KILL -- "-${pids[i]}" 2> /dev/null
    done
    for mnt in "${mounts[@]}"; do
        for _ in $(seq 20); do umount "$mnt" 2> /dev/null && break; sleep 0.5; done
    done
    for dev in "${devices[@]}"; do losetup -d "$dev"; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Starts a command in a process group of its own and records it for the clean-up.
start() {
    setsid "$@" &
    pids+=("$!")
}

cc -O2 -o "$work/sampling-floor" "$floor_src"

# The virtual display with its tray host.
start Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> /dev/null
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || die "Xvfb gave no display"
export DISPLAY=:$(head -n1 "$work/display")
start trayer --edge top --align right --widthtype request --height 24 --transparent false
sleep 1

# Two loop drives.
for label in GLCPU1 GLCPU2; do
    truncate -s 128M "$work/$label.img"
    dev=$(losetup --find --show "$work/$label.img")
    devices+=("$dev")
    mkfs.ext4 -q -L "$label" "$dev"
    mkdir -p "$work/$label"
    mount "$dev" "$work/$label"
    mounts+=("$work/$label")
done

# A home of its own for the program: the three drives watched, refresh every 25 ms.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share XDG_RUNTIME_DIR=$work
export GLINTORA_HOME=$work/data QT_QPA_PLATFORM=xcb
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
chmod 700 "$work"
letter_of() { "$program" --list | awk -F'\t' -v m="$1" '$6 == m { print $1 }'; }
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

echo "Sampling every $interval ms for $span s, three drives (/ and two loop drives)."
result=$(measure)
read -r quiet_floor quiet_program <<< "$result"
status=0
report quiet 1 "$quiet_floor" "$quiet_program" || status=1

# Busy: writers past the page cache on every watched drive.
for folder in "$work/GLCPU1" "$work/GLCPU2" "$work"; do
    start bash -c "while :; do dd if=/dev/zero of='$folder/busy.bin' bs=64k count=800 \
        oflag=direct status=none; done"
done
sleep 2
result=$(measure)
read -r busy_floor busy_program <<< "$result"
report busy 1.5 "$busy_floor" "$busy_program" || status=1
exit $status
