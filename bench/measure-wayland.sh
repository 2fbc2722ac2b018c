#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole desktop's CPU on Wayland, for the program and for GKrellM, beside the sampling
# floor, all over the same span, first with the watched drives quiet, then with all of them
# busy. The program runs natively in a headless sway with waybar (its tray only) as tray host:
# every new icon goes as a signal through the session bus to waybar, which fetches the picture
# and redraws its bar, and sway composites it; so the program's desktop is sway, waybar and the
# session dbus-daemon. GKrellM (GTK 2, X11) runs as it comes, at its own rate, in a second
# headless sway of its own through Xwayland: its desktop is that sway and Xwayland. Three
# watched drives: the root drive and two loop-mounted ext4 images. Root only; the sessions run
# as the unprivileged user glintora-rig (made when missing), as sway refuses root.
#
# usage: bench/measure-wayland.sh [BUILD_DIR] [SECONDS]
#   BUILD_DIR  a Release build of the program (default: build-release)
#   SECONDS    length of each measurement (default: 30)
# Goal, quiet and busy: the program with sway, waybar and the bus at RefreshSpeed 25 costs no
# more than GKrellM with its sway and Xwayland at its default rate. SAMPLING_FLOOR_SRC names
# sampling-floor.c (default: ../shared/tools/sampling-floor.c next to the repository).
# Everything the script starts, makes or mounts is undone on exit, also on failure.
# shellcheck disable=SC2317 # wait_for calls its conditions by name
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-release}
[[ $build = /* ]] || build=$repo/$build
span=${2:-30}
interval=25
floor_src=${SAMPLING_FLOOR_SRC:-$repo/../shared/tools/sampling-floor.c}
program=$build/src/app/glintora
user=glintora-rig

source "$repo/bench/lib.sh"
[[ $(id -u) = 0 ]] || die "needs root (loop devices, mounts, the sessions' user)"
[[ -x $program ]] || die "no program at $program (build it in Release first)"
[[ -f $floor_src ]] || die "no sampling-floor.c at $floor_src (set SAMPLING_FLOOR_SRC)"
if ! { command -v sway && command -v waybar && command -v Xwayland && command -v gkrellm &&
    command -v dbus-daemon && dpkg -s qt6-wayland; } > /dev/null 2>&1; then
    apt-get -o DPkg::Lock::Timeout=600 install -y -q sway waybar xwayland gkrellm qt6-wayland \
        dbus > /dev/null
fi
for tool in setpriv losetup mkfs.ext4 python3 cc; do
    command -v "$tool" > /dev/null || die "needs $tool"
done
id -u "$user" > /dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
uid=$(id -u "$user") gid=$(id -g "$user")

# The scratch folder is on the root drive, so that the writer there really writes to it. The
# user passes through it; only the sessions' own folders are the user's.
bench_begin glintora-wayland
chmod 755 "$work"
build_floor
watched_drives

# "${as_user[@]}" VAR=VALUE... COMMAND...: runs COMMAND as the user with only that
# environment. setpriv and env replace themselves: the PID is the command's.
as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups --
         env -i PATH=/usr/local/bin:/usr/bin:/bin USER="$user")

# wait_for SECONDS WHAT LOG COMMAND...: until COMMAND succeeds, or dies saying what did not
# come, after the end of LOG (a file name in $dir, or -): the folder goes with the clean-up.
wait_for() {
    local seconds=$1 what=$2 log=$3
    shift 3
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    [[ $log = - ]] || tail -n 20 "$dir/$log" >&2
    die "$what"
}

# has PATTERN: whether a file matches.
has() { compgen -G "$1" > /dev/null; }

# session NAME: a home and a runtime folder of the user's own in $work/NAME. Sets dir and
# session_env (to start the user's programs with).
session() {
    dir=$work/$1
    mkdir -p "$dir/home" "$dir/run"
    chown "$uid:$gid" "$dir/home" "$dir/run"
    chmod 700 "$dir/home" "$dir/run"
    session_env=(HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run"
                 DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/run/bus")
}

# start_sway [CONFIG LINE...]: a headless sway in the session; adds its sockets to session_env
# and sets sway_pid.
start_sway() {
    printf '%s\n' "output HEADLESS-1 resolution 1024x768 bg #303030 solid_color" "$@" \
        > "$dir/sway.conf"
    start "${as_user[@]}" "${session_env[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 sway -c "$dir/sway.conf" > "$dir/sway.log" 2>&1
    sway_pid=${pids[-1]}
    wait_for 15 "sway made no Wayland socket" sway.log has "$dir/run/wayland-?"
    wait_for 15 "sway made no IPC socket" sway.log has "$dir/run/sway-ipc.*.sock"
    local sockets=("$dir"/run/wayland-? "$dir"/run/sway-ipc.*.sock)
    session_env+=(WAYLAND_DISPLAY="$(basename "${sockets[0]}")" SWAYSOCK="${sockets[1]}")
}

# The session bus's names and the tray items registered with waybar's watcher.
bus_names() {
    "${as_user[@]}" "${session_env[@]}" dbus-send --session --print-reply \
        --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames
}
tray_items() {
    "${as_user[@]}" "${session_env[@]}" dbus-send --session --print-reply \
        --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems | grep -c 'string "' || true
}
watcher_up() { bus_names | grep -q '"org.kde.StatusNotifierWatcher"'; }
has_tray_items() { (($(tray_items) > 0)); }

# The program's session: the bus, sway, waybar with only the tray on its bar.
session glintora-session
start "${as_user[@]}" "${session_env[@]}" dbus-daemon --session --nofork \
    --address="unix:path=$dir/run/bus" > "$dir/dbus.log" 2>&1
bus_pid=${pids[-1]}
wait_for 15 "no session bus" dbus.log test -S "$dir/run/bus"
start_sway
cat > "$dir/waybar.json" << 'EOF'
{"layer": "top", "position": "top", "height": 32,
 "modules-left": [], "modules-center": [], "modules-right": ["tray"],
 "tray": {"icon-size": 24, "spacing": 6}}
EOF
printf '%s\n' '* { border: none; border-radius: 0; min-height: 0; }' \
    'window#waybar { background: #1d1f21; }' > "$dir/waybar.css"
start "${as_user[@]}" "${session_env[@]}" waybar -c "$dir/waybar.json" -s "$dir/waybar.css" \
    > "$dir/waybar.log" 2>&1
waybar_pid=${pids[-1]}
wait_for 15 "waybar's tray took no StatusNotifierWatcher" waybar.log watcher_up

# The program, hidden, with a home of its own in the session's: the three drives, every 25 ms.
home=$dir/home
program_env=("${session_env[@]}" XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland
             XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/share" GLINTORA_HOME="$home/data")
# shellcheck disable=SC2119 # no further settings
(export "${program_env[@]}" && write_settings)
chown -R "$uid:$gid" "$home"
start "${as_user[@]}" "${program_env[@]}" "$program" /min > "$dir/glintora.log" 2>&1
program_pid=${pids[-1]}
wait_for 30 "the program registered no tray item with waybar" glintora.log has_tray_items
sleep 2 # every drive's item
items=$(tray_items)
glintora_names=(glintora "glintora's sway" waybar dbus-daemon)
glintora_pids=("$program_pid" "$sway_pid" "$waybar_pid" "$bus_pid")

# GKrellM's session: sway with Xwayland, no bar and no bus (GKrellM uses none). sway hands
# the X display to what it starts.
session gkrellm-session
start_sway "exec printenv DISPLAY > $dir/run/display"
wait_for 15 "sway gave no X display" sway.log test -s "$dir/run/display"
start "${as_user[@]}" "${session_env[@]}" DISPLAY="$(cat "$dir/run/display")" gkrellm \
    > "$dir/gkrellm.log" 2>&1
gkrellm_pid=${pids[-1]}
gkrellm_mapped() {
    "${as_user[@]}" "${session_env[@]}" swaymsg -t get_tree --raw | python3 -c '
import json, sys
def views(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
sys.exit(not any(v.get("visible") and (v.get("window_properties") or {}).get("class", "").lower()
                 == "gkrellm" for v in views(json.load(sys.stdin))))'
}
wait_for 30 "GKrellM's window was not mapped" gkrellm.log gkrellm_mapped
# Xwayland is started by sway on the first X client, in sway's session.
xwayland_pid=$(ps -e -o pid=,sid=,comm= |
    awk -v s="$sway_pid" '$2 == s && $3 == "Xwayland" { print $1 }')
[[ -n $xwayland_pid ]] || die "no Xwayland in GKrellM's session"
gkrellm_names=(gkrellm "gkrellm's sway" "gkrellm's Xwayland")
gkrellm_pids=("$gkrellm_pid" "$sway_pid" "$xwayland_pid")
sleep 5 # start-up is not part of the measurement

# What the session bus started on request (the accessibility bus that GTK and Qt ask for, and
# its registry) is the program's desktop too.
while read -r pid name; do
    glintora_names+=("$name") glintora_pids+=("$pid")
done < <(ps -e -o pid=,sid=,args= | awk -v s="$bus_pid" '$2 == s && $1 != s {
    n = split($3, path, "/"); print $1, path[n] == "dbus-daemon" ? "accessibility bus" : path[n] }')
names=("${glintora_names[@]}" "${gkrellm_names[@]}")
watched=("${glintora_pids[@]}" "${gkrellm_pids[@]}")
groups=()
for _ in "${glintora_pids[@]}"; do groups+=(glintora); done
for _ in "${gkrellm_pids[@]}"; do groups+=(gkrellm); done

# report FLOOR CPU...: one line per process, then each desktop's total and the goal.
report() {
    cpu_table "$@"
    awk -v line="$*" -v groups="${groups[*]}" 'BEGIN {
        n = split(line, v, " "); split(groups, group, " ")
        for (i = 2; i <= n; i++)
            total[group[i - 1]] += v[i]
        g = total["glintora"]; k = total["gkrellm"]
        printf "  with the desktop: glintora %.2f s (%.2fx), gkrellm %.2f s (%.2fx): %s\n",
               g, g / v[1], k, k / v[1], ticks(g) <= ticks(k) ? "met" : "MISSED"
        exit ticks(g) <= ticks(k) ? 0 : 1 }
        # Whole clock ticks (0.01 s): sums of the figures compare as they are printed.
        function ticks(seconds) { return int(seconds * 100 + 0.5) }'
}

echo "Every $interval ms for $span s, three drives (/ and two loop drives), headless sway" \
    "(pixman), $items tray items in waybar."
echo "quiet (load average $(load_average)), CPU seconds and ratio to the floor:"
status=0
line=$(measure)
read -ra figures <<< "$line"
report "${figures[@]}" || status=1
start_writers
echo "busy (load average $(load_average)), CPU seconds and ratio to the floor:"
line=$(measure)
read -ra figures <<< "$line"
report "${figures[@]}" || status=1
exit $status
