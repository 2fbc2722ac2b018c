# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shared by the scripts of bench/ that run the real program on loop drives in a virtual
# display. Source it, then call bench_begin; everything started or mounted through these
# functions is undone on exit, also on failure.

die() { echo "$(basename "$0" .sh): $*" >&2; exit 1; }

# bench_begin NAME: the scratch folder $work under /var/tmp (on the root drive) and the clean-up.
bench_begin() {
    work=$(mktemp -d "/var/tmp/$1-XXXXXX")
    pids=() # process groups started here, each led by the recorded process
    devices=()
    mounts=()
    trap bench_cleanup EXIT
    trap 'exit 130' INT TERM
}

bench_cleanup() {
    set +e
    # Last started first: the program ends before its display does.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -TERM -- "-${pids[i]}" 2> /dev/null
        for _ in $(seq 50); do kill -0 "${pids[i]}" 2> /dev/null || break; sleep 0.1; done
        kill -KILL -- "-${pids[i]}" 2> /dev/null
    done
    for mnt in "${mounts[@]}"; do
        for _ in $(seq 20); do
            mountpoint -q "$mnt" || break
            umount "$mnt" 2> /dev/null && break
            sleep 0.5
        done
    done
    for dev in "${devices[@]}"; do losetup -d "$dev"; done
    remove_loop_devices
    rm -rf "$work"
}

# Starts a command in a process group of its own and records it for the clean-up.
start() {
    setsid "$@" &
    pids+=("$!")
}

# A virtual display of its own: prints its name (":N"); the server's pid is ${pids[-1]}.
start_display() {
    local file
    file=$(mktemp "$work/display-XXXXXX")
    start Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$file" 2> /dev/null
    for _ in $(seq 100); do [[ -s $file ]] && break; sleep 0.1; done
    [[ -s $file ]] || die "Xvfb gave no display"
    echo ":$(head -n1 "$file")"
}

# Xvfb with the trayer tray host; sets DISPLAY, xserver_pid and trayhost_pid.
start_desktop() {
    # Not in a subshell: the clean-up must know the server.
    start_display > "$work/display-name"
    xserver_pid=${pids[-1]}
    export DISPLAY=$(cat "$work/display-name")
    start trayer --edge top --align right --widthtype request --height 24 --transparent false
    trayhost_pid=${pids[-1]}
    sleep 1
}

# CPU seconds (user + system) a running process has used, from /proc/PID/stat.
cpu_of() {
    awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat"
}

# The load average over the last minute, five minutes and fifteen minutes.
load_average() { cut -d' ' -f1-3 /proc/loadavg; }

# add_loop_devices COUNT: that many unattached loop devices (numbers from 4000 up, none that
# already exist), removed again on exit. They appear in /proc/diskstats like any block device.
add_loop_devices() {
    python3 - "$1" > "$work/added-loops" << 'PY'
import errno, fcntl, os, sys
LOOP_CTL_ADD, LOOP_CTL_REMOVE = 0x4C80, 0x4C81
fd = os.open("/dev/loop-control", os.O_RDWR)
made, number = 0, 4000
while made < int(sys.argv[1]) and number < 4000 + 2 * int(sys.argv[1]):
    try:
        fcntl.ioctl(fd, LOOP_CTL_ADD, number)
        print(number, flush=True)
        made += 1
    except OSError as e:
        if e.errno != errno.EEXIST:
            raise
    number += 1
PY
}

remove_loop_devices() {
    [[ -s $work/added-loops ]] || return 0
    python3 - "$work/added-loops" << 'PY'
import fcntl, os, sys
fd = os.open("/dev/loop-control", os.O_RDWR)
for line in open(sys.argv[1]):
    try:
        fcntl.ioctl(fd, 0x4C81, int(line))
    except OSError:
        pass
PY
    rm -f "$work/added-loops"
}

# loop_drive LABEL SIZE: an ext4 image on a loop device, mounted at $work/LABEL.
loop_drive() {
    truncate -s "$2" "$work/$1.img"
    local dev
    dev=$(losetup --find --show "$work/$1.img")
    devices+=("$dev")
    mkfs.ext4 -q -L "$1" "$dev"
    mkdir -p "$work/$1"
    mount "$dev" "$work/$1"
    mounts+=("$work/$1")
}

# A home of the program's own in $work, with no session bus.
program_home() {
    export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share XDG_RUNTIME_DIR=$work
    export GLINTORA_HOME=$work/data QT_QPA_PLATFORM=xcb
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
    chmod 700 "$work"
}

# The letter the program gives the drive mounted at $1.
letter_of() { "$program" --list | awk -F'\t' -v m="$1" '$6 == m { print $1 }'; }

# The sampling floor, built from $floor_src into $work.
build_floor() { cc -O2 -o "$work/sampling-floor" "$floor_src"; }

# The three watched drives: the root drive and two loop-mounted ext4 images; sets mount_points.
watched_drives() {
    for label in GLCPU1 GLCPU2; do
        loop_drive "$label" 128M
    done
    mount_points=(/ "$work/GLCPU1" "$work/GLCPU2")
}

# write_settings [LINE...]: the program's settings in $XDG_CONFIG_HOME, watching the drives of
# mount_points every $interval ms with the Scroll Lock light and the first tip off, and any
# further lines of [Preferences].
write_settings() {
    local computer drives="" letter mnt
    computer='\\'$(hostname)
    for mnt in "${mount_points[@]}"; do
        letter=$(letter_of "$mnt")
        [[ -n $letter ]] || die "glintora --list does not show $mnt"
        drives+="$computer>$letter>0|"
    done
    mkdir -p "$XDG_CONFIG_HOME/glintora"
    {
        echo "[Preferences]"
        echo "Drives=$(printf '%s' "$drives" | sed 's/\\/\\\\/g')"
        echo "RefreshSpeed=$interval"
        echo "FlashScrollLock=0"
        [[ $# -eq 0 ]] || printf '%s\n' "$@"
        echo
        echo "[TipsSystem]"
        echo "glintora_RestoringtheGlintoradialog=1"
    } > "$XDG_CONFIG_HOME/glintora/glintora.ini"
}

# Busy drives: a writer past the page cache on every watched drive, the root drive's in $work.
start_writers() {
    local folder
    for folder in "$work/GLCPU1" "$work/GLCPU2" "$work"; do
        start bash -c "while :; do dd if=/dev/zero of='$folder/busy.bin' bs=64k count=800 \
            oflag=direct status=none; done"
    done
    sleep 2
}

# Runs the floor and reads every process of `watched` over the same span; prints the floor's
# CPU seconds, then each watched process's, in the order of `watched`.
measure() {
    local pid
    for pid in "${watched[@]}"; do
        kill -0 "$pid" 2> /dev/null || die "process $pid ended early"
    done
    python3 - "$work/sampling-floor" "$interval" "$span" "${mount_points[@]}" -- "${watched[@]}" << 'PY'
import os, resource, subprocess, sys
split = sys.argv.index("--")
floor, pids = sys.argv[1:split], sys.argv[split + 1:]
hz = os.sysconf("SC_CLK_TCK")
def cpu(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / hz
# The children's times so far are not the floor's: a launcher that ran before python (as a
# version manager's shim does) leaves its reaped children's times to it.
def children():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime
before, floor_before = [cpu(p) for p in pids], children()
subprocess.run(floor, check=True, stdout=subprocess.DEVNULL)
after = [cpu(p) for p in pids]
print(children() - floor_before, *[a - b for a, b in zip(after, before)])
PY
}

# cpu_table FLOOR CPU...: the floor's line, then one per process of `names` (in the order of
# `watched`): CPU seconds over the span and ratio to the floor.
cpu_table() {
    awk -v line="$*" -v names="$(IFS='|'; echo "${names[*]}")" 'BEGIN {
        n = split(line, v, " "); split(names, name, "|")
        printf "  %-22s %6.2f s  %5.2fx\n", "floor", v[1], 1
        for (i = 2; i <= n; i++)
            printf "  %-22s %6.2f s  %5.2fx\n", name[i - 1], v[i], v[i] / v[1] }'
}
