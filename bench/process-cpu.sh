#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU a running process used over a span, from /proc/PID/stat (user + system clock ticks), as a
# percentage of one core: process-cpu.sh PID SECONDS. For comparing the on-screen display's cost
# on X11 and on Wayland in the same run, quiet and with a drive busy.
set -euo pipefail
pid=$1
seconds=$2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f\n", 100 * t / hz / s }'
