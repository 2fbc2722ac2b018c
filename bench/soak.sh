#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program left running: RefreshSpeed 5 with three watched loop drives that are
# written to for 5 s and left alone for 5 s in turn, and a fourth loop drive mounted and
# unmounted every 10 s (each change brings a full refresh). Every 10 s it samples the
# program's resident memory, open descriptors and visible message boxes; at the end it ends
# the program with SIGTERM and reads the error log. Prints a table and checks the goals of
# bench/README.md. Root only (loop devices and mounts).
#
# usage: bench/soak.sh [BUILD_DIR] [MINUTES]
#   BUILD_DIR  a build of the program (default: build); a sanitizer build works too, and
#              its reports are counted
#   MINUTES    length of the run (default: 30)
# Everything the script starts or mounts is undone on exit, also on failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
[[ $build = /* ]] || build=$repo/$build
minutes=${2:-30}
sample=10
program=$build/src/app/glintora

source "$repo/bench/lib.sh"
[[ $(id -u) = 0 ]] || die "needs root (loop devices and mounts)"
[[ -x $program ]] || die "no program at $program"
for tool in Xvfb trayer xdotool losetup mkfs.ext4; do
    command -v "$tool" > /dev/null || die "needs $tool"
done

bench_begin glintora-soak
start_desktop
for label in GLSOAK1 GLSOAK2 GLSOAK3 GLSOAK4; do
    loop_drive "$label" 64M
done

program_home
export ASAN_OPTIONS=detect_leaks=1:log_path=$work/sanitizer
export UBSAN_OPTIONS=print_stacktrace=1:log_path=$work/sanitizer
export LSAN_OPTIONS=suppressions=$repo/tests/lsan.supp
computer='\\'$(hostname)
drives=""
for label in GLSOAK1 GLSOAK2 GLSOAK3; do
    letter=$(letter_of "$work/$label")
    [[ -n $letter ]] || die "glintora --list does not show $work/$label"
    drives+="$computer>$letter>0|"
done
# The fourth drive has its letter now, so listing it later changes nothing else.
[[ -n $(letter_of "$work/GLSOAK4") ]] || die "glintora --list does not show $work/GLSOAK4"
mkdir -p "$XDG_CONFIG_HOME/glintora"
cat > "$XDG_CONFIG_HOME/glintora/glintora.ini" << EOF
[Preferences]
Drives=$(printf '%s' "$drives" | sed 's/\\/\\\\/g')
RefreshSpeed=5
FlashScrollLock=0
AutoStart=0

[TipsSystem]
glintora_RestoringtheGlintoradialog=1
EOF

end=$(($(date +%s) + minutes * 60))
start "$program" /min /log=both
program_pid=${pids[-1]}

# Writers: 5 s of writes past the page cache, 5 s of quiet, until the end.
for label in GLSOAK1 GLSOAK2 GLSOAK3; do
    start bash -c "while (( \$(date +%s) < $end )); do
        stop=\$((\$(date +%s) + 5))
        while (( \$(date +%s) < stop )); do
            dd if=/dev/zero of='$work/$label/busy.bin' bs=64k count=160 oflag=direct status=none
        done
        sleep 5
    done"
done
# The fourth drive comes and goes every 10 s.
start bash -c "while (( \$(date +%s) < $end )); do
    sleep 10; umount '$work/GLSOAK4'
    sleep 10; mount '${devices[3]}' '$work/GLSOAK4'
done"

rss_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
fds_of() { ls "/proc/$1/fd" | wc -l; }
boxes() { { xdotool search --onlyvisible --name '^Glintora$' 2> /dev/null || true; } | wc -l; }
refreshes() { grep -c "SWbemRefresher' successfully" "$GLINTORA_HOME/errorLog.txt" 2> /dev/null || true; }

echo "Soak of $program for $minutes min: RefreshSpeed 5, three watched loop drives written"
echo "5 s on / 5 s off, a fourth mounted and unmounted every 10 s."
printf '%8s %10s %6s %6s %10s\n' seconds "RSS KiB" fds boxes bindings
began=$(date +%s)
samples=()
max_boxes=0
while (($(date +%s) < end)); do
    sleep "$sample"
    kill -0 "$program_pid" 2> /dev/null || die "the program ended during the run"
    t=$(($(date +%s) - began))
    rss=$(rss_of "$program_pid")
    fds=$(fds_of "$program_pid")
    b=$(boxes)
    if ((b > max_boxes)); then max_boxes=$b; fi
    printf '%8d %10d %6d %6d %10d\n' "$t" "$rss" "$fds" "$b" "$(refreshes)"
    samples+=("$t $rss $fds")
done

kill -TERM "$program_pid"
status=timeout
for _ in $(seq 100); do
    kill -0 "$program_pid" 2> /dev/null || { wait "$program_pid" && status=0 || status=$?; break; }
    sleep 0.1
done

# Growth after the first minute: the last sample against the first one past 60 s; the
# largest value seen after the first minute as well, so a rise that fell back still shows.
read -r base_rss base_fds last_rss last_fds max_rss max_fds < <(printf '%s\n' "${samples[@]}" |
    awk '$1 >= 60 { if (!n++) { br = $2; bf = $3 } lr = $2; lf = $3
                    if ($2 > mr) mr = $2; if ($3 > mf) mf = $3 }
         END { print br, bf, lr, lf, mr, mf }')
errors=$(grep -c $'\tERR: ' "$GLINTORA_HOME/errorLog.txt" 2> /dev/null || true)
reports=$(cat "$work"/sanitizer.* 2> /dev/null | grep -c 'ERROR: \|runtime error' || true)
echo
echo "after the first minute: RSS ${base_rss} -> ${last_rss} KiB (highest ${max_rss}),"
echo "  descriptors ${base_fds} -> ${last_fds} (highest ${max_fds})"
echo "bindings (start-up and full refreshes): $(refreshes)"
echo "message boxes seen: $max_boxes; error-log entries: ${errors:-0}; sanitizer reports: $reports"
echo "exit status after SIGTERM: $status"
grep $'\tERR: ' "$GLINTORA_HOME/errorLog.txt" 2> /dev/null | head -20 || true
cat "$work"/sanitizer.* 2> /dev/null | head -60 || true

ok=1
# A sanitizer build holds freed memory back on purpose (its quarantine): memory is a goal of
# the plain build only.
if nm -D "$program" 2> /dev/null | grep -q __asan_init; then
    echo "sanitizer build: its resident memory is not a goal"
else
    ((last_rss - base_rss < 1024)) || { echo "goal missed: RSS grew by $((last_rss - base_rss)) KiB"; ok=0; }
fi
((last_fds - base_fds <= 0)) || { echo "goal missed: $((last_fds - base_fds)) more descriptors"; ok=0; }
((max_boxes == 0)) || { echo "goal missed: a message box showed"; ok=0; }
((${errors:-0} == 0)) || { echo "goal missed: error entries"; ok=0; }
((reports == 0)) || { echo "goal missed: sanitizer reports"; ok=0; }
[[ $status = 0 ]] || { echo "goal missed: exit status $status"; ok=0; }
if ((ok)); then echo "all goals met"; else exit 1; fi
