#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file includes a folder above its own:
#   base <- platform <- core <- drives, monitor, leds, indicators, prefs <- shell <- ui <- app
# or when folders of one rank include each other round a cycle (a -> b -> a, or longer):
# such folders could only be built, tested and read together. On failure it prints the
# table of includes too. With --table it prints only that table: how often each folder
# includes each other folder, the platform's implementations by their own folders
# (platform/x11, platform/wayland, ...).
set -euo pipefail
cd "$(dirname "$0")/../src"

rank() {
    case "$1" in
    base) echo 0 ;;
    platform) echo 1 ;;
    core) echo 2 ;;
    drives | monitor | leds | indicators | prefs) echo 3 ;;
    shell) echo 4 ;;
    ui) echo 5 ;;
    app) echo 6 ;;
    *) echo -1 ;;
    esac
}

# "from to file" for every include of one of our folders in another folder.
edges() {
    find . -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
        from=$(echo "$file" | cut -d/ -f2)
        { grep -oE '^#include "[a-z]+/' "$file" || true; } | sed -E 's|#include "([a-z]+)/|\1|' |
            while read -r to; do
                if [ "$to" != "$from" ]; then echo "$from $to $file"; fi
            done
    done
}

# "from to" with platform/ split into its implementation folders.
detailedEdges() {
    find . -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
        from=$(echo "$file" | cut -d/ -f2)
        if [ "$from" = platform ] && [ "$(echo "$file" | tr -cd / | wc -c)" -ge 3 ]; then
            from=platform/$(echo "$file" | cut -d/ -f3)
        fi
        { grep -oE '^#include "[a-z]+/([a-z0-9]+/)?' "$file" || true; } |
            sed -E 's|#include "||; s|/$||; /^platform\//!s|/.*||' |
            while read -r to; do
                if [ "$to" != "$from" ]; then echo "$from $to"; fi
            done
    done
}

table() {
    detailedEdges | awk '{print $1 " -> " $2}' | sort | uniq -c
}

# Every same-rank folder that reaches itself through includes, with the path round.
sameRankCycles() {
    while read -r from to _; do
        if [ "$(rank "$from")" -ge 0 ] && [ "$(rank "$from")" = "$(rank "$to")" ]; then
            echo "$from $to"
        fi
    done <<<"$1" | sort -u | awk '
        { next_[$1] = next_[$1] " " $2; nodes[$1]; nodes[$2] }
        function walk(start, at, path, seen,    n, i, parts) {
            n = split(next_[at], parts, " ")
            for (i = 1; i <= n; i++) {
                if (parts[i] == start) { print path " -> " start; found = 1; return }
                if (!(parts[i] in seen) && !found) {
                    seen[parts[i]] = 1
                    walk(start, parts[i], path " -> " parts[i], seen)
                }
            }
        }
        END {
            for (s in nodes) {
                found = 0
                delete seen
                walk(s, s, s, seen)
            }
        }' | sort
}

all=$(edges)
if [ "${1:-}" = "--table" ]; then
    table
    exit 0
fi

status=0
while read -r from to file; do
    [ -n "$from" ] || continue
    rf=$(rank "$from")
    rt=$(rank "$to")
    if [ "$rf" -lt 0 ] || [ "$rt" -lt 0 ]; then
        echo "unknown folder: $file includes $to/" >&2
        status=1
    elif [ "$rt" -gt "$rf" ]; then
        echo "upward include: $file ($from) includes $to/" >&2
        status=1
    fi
done <<<"$all"
cycles=$(sameRankCycles "$all")
if [ -n "$cycles" ]; then
    while read -r cycle; do
        echo "include cycle within one rank: $cycle" >&2
    done <<<"$cycles"
    status=1
fi
if [ $status -ne 0 ]; then
    echo "includes between folders:" >&2
    table >&2
    exit $status
fi
echo "layers: every include points down, no folders of one rank include each other round"
exit 0
