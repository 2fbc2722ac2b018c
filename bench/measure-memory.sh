#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory of the real program at a hidden start beside GKrellM's, and the program's again after
# its dialog was shown and hidden. Root only (loop drives).
#
# usage: bench/measure-memory.sh [BUILD_DIR] [MAPPINGS]
#   BUILD_DIR  a Release build of the program (default: build-release)
#   MAPPINGS   how many of the program's largest mappings to list (default: 12)
# The program starts hidden (/min) in Xvfb with trayer, watching three drives (the root drive
# and two loop-mounted ext4 images) every 25 ms; GKrellM starts as it comes on a display of its
# own. Both are read 10 s after their start: PSS, RSS and the private dirty pages (what the
# process wrote: heap, stacks, relocations; no other process can share them) from
# /proc/PID/smaps_rollup, the threads from /proc/PID/status. Library code that no other
# process on the machine maps counts whole in PSS. A second start of the program then brings its
# dialog up; the program is read once more 5 s later, and again 10 s after the dialog was hidden.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-release}
[[ $build = /* ]] || build=$repo/$build
top=${2:-12}
program=$build/src/app/glintora

source "$repo/bench/lib.sh"
[[ $(id -u) = 0 ]] || die "needs root (loop devices and mounts)"
[[ -x $program ]] || die "no program at $program (build it in Release first)"
command -v gkrellm > /dev/null || apt-get -o DPkg::Lock::Timeout=600 install -y -q gkrellm > /dev/null
for tool in Xvfb trayer losetup mkfs.ext4 xdotool; do
    command -v "$tool" > /dev/null || die "needs $tool"
done

bench_begin glintora-memory
start_desktop
for label in GLMEM1 GLMEM2; do
    loop_drive "$label" 128M
done

program_home
computer='\\'$(hostname)
drives=""
for mnt in / "$work/GLMEM1" "$work/GLMEM2"; do
    letter=$(letter_of "$mnt")
    [[ -n $letter ]] || die "glintora --list does not show $mnt"
    drives+="$computer>$letter>0|"
done
mkdir -p "$XDG_CONFIG_HOME/glintora"
cat > "$XDG_CONFIG_HOME/glintora/glintora.ini" << EOF
[Preferences]
Drives=$(printf '%s' "$drives" | sed 's/\\/\\\\/g')
RefreshSpeed=25
FlashScrollLock=0

[TipsSystem]
glintora_RestoringtheGlintoradialog=1
EOF

start "$program" /min
program_pid=${pids[-1]}
start_display > "$work/gkrellm-display"
mkdir -p "$work/gkrellm-home"
start env HOME="$work/gkrellm-home" DISPLAY="$(cat "$work/gkrellm-display")" gkrellm
gkrellm_pid=${pids[-1]}
sleep 10

# memory NAME PID: one line, in MB (10^6 bytes) as the goal is stated; the PSS in kB goes to
# $work/pss-NAME.
memory() {
    kill -0 "$2" 2> /dev/null || die "$1 is not running"
    awk -v name="$1" -v threads="$(awk '/^Threads:/ { print $2 }' "/proc/$2/status")" \
        -v out="$work/pss-$1" '
        /^Pss:/ { pss = $2 } /^Rss:/ { rss = $2 } /^Private_Dirty:/ { own = $2 }
        END { printf "  %-34s PSS %6.1f MB  RSS %6.1f MB  private dirty %5.1f MB  %2d threads\n",
                     name, pss * 1.024 / 1000, rss * 1.024 / 1000, own * 1.024 / 1000, threads
              print pss > out }' "/proc/$2/smaps_rollup"
}

# The largest mappings by PSS, anonymous ones together, files by name.
mappings() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anonymous]" }
         /^Pss:/ { pss[name] += $2 }
         END { for (n in pss) printf "    %8d kB  %s\n", pss[n], n }' "/proc/$1/smaps" |
        sort -rn | head -n "$top"
}

echo "Hidden start (/min, three watched drives, 10 s after start), load average $(load_average):"
memory glintora "$program_pid"
memory gkrellm "$gkrellm_pid"
glintora_pss=$(cat "$work/pss-glintora") gkrellm_pss=$(cat "$work/pss-gkrellm")
echo "  glintora's largest mappings:"
mappings "$program_pid"

# A second start brings the dialog up.
"$program" /min
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Glintora [^T]' > /dev/null 2>&1 && break
    sleep 0.2
done
xdotool search --onlyvisible --name '^Glintora [^T]' > /dev/null 2>&1 || die "the dialog did not show"
sleep 5
echo "With the dialog shown (5 s after):"
memory glintora "$program_pid"

# Escape puts the dialog away as its Hide button does; there is no window manager to give it
# the focus, so the script does.
dialog=$(xdotool search --onlyvisible --name '^Glintora [^T]' | head -n1)
xdotool windowfocus --sync "$dialog" key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Glintora [^T]' > /dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name '^Glintora [^T]' > /dev/null 2>&1 && die "the dialog did not hide"
sleep 10
echo "With the dialog hidden again (10 s after):"
memory glintora "$program_pid"

awk -v g="$glintora_pss" -v k="$gkrellm_pss" 'BEGIN {
    printf "goal: hidden-start PSS <= GKrellM'\''s: %.2fx, %s\n", g / k, g <= k ? "met" : "MISSED"
    exit g <= k ? 0 : 1 }'
